#pragma once
// The adapter class the effect derives from and the editor class it creates,
// both chosen per deliverable at compile time (orv_add_effect_library in
// effect/CMakeLists.txt sets the macros):
//   ORV_ADAPTER_HEADER / ORV_ADAPTER_CLASS  e.g. "adapters/vst3/IPlugVST3.h" / IPlugVST3
//   ORV_EDITOR_HEADER  / ORV_EDITOR_CLASS   e.g. "graphics/win/IGraphicsWin.h" / IGraphicsWin
// Without them the effect is headless: IPlugHeadless and IGraphicsHeadless.
// The adapter header declares IPlugInstanceInfo and the constructor described
// in effect/IPlugHeadless.h.
#ifndef ORV_ADAPTER_HEADER
#define ORV_ADAPTER_HEADER "effect/IPlugHeadless.h"
#undef ORV_ADAPTER_CLASS
#define ORV_ADAPTER_CLASS IPlugHeadless
#endif
#include ORV_ADAPTER_HEADER

#ifndef ORV_EDITOR_HEADER
#define ORV_EDITOR_HEADER "graphics/headless/IGraphicsHeadless.h"
#undef ORV_EDITOR_CLASS
#define ORV_EDITOR_CLASS IGraphicsHeadless
#endif
