#pragma once
// The effect of an RTAS module, created by its process. Defined where the
// effect is compiled on the RTAS adapter (RTASEffectFactory.cpp, built into
// each module, with the library's CreateProcessGroup); null when it cannot
// be created.
class IPlugRTAS;

IPlugRTAS* CreateRTASEffect();
