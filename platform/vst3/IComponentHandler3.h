#pragma once
// The host's context menu for a parameter.
#include "platform/vst3/IContextMenu.h"
#include "platform/vst3/IParamValueQueue.h"

namespace Steinberg
{
class IPlugView;

namespace Vst
{
class IComponentHandler3 : public FUnknown
{
public:
  // paramID may be null; the menu comes with one reference.
  virtual IContextMenu* PLUGIN_API createContextMenu(IPlugView* plugView, const ParamID* paramID) = 0;

  static constexpr Uid iid = MakeUid(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);
};
static_assert(sizeof(IComponentHandler3) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
