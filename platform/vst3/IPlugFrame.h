#pragma once
// The host's frame around a view: resize requests.
#include "platform/vst3/IPlugView.h"

namespace Steinberg
{
class IPlugFrame : public FUnknown
{
public:
  virtual tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) = 0;

  static constexpr Uid iid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
};
static_assert(sizeof(IPlugFrame) == sizeof(void*), "an interface is one pointer");
}  // namespace Steinberg
