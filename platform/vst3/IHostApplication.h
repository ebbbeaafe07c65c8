#pragma once
// The host's own object, passed to initialize: its name.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
namespace Vst
{
class IHostApplication : public FUnknown
{
public:
  // name: 128 UTF-16 units, not always terminated.
  virtual tresult PLUGIN_API getName(String128 name) = 0;
  virtual tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) = 0;

  static constexpr Uid iid = MakeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};
static_assert(sizeof(IHostApplication) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
