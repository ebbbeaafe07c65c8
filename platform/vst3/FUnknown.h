#pragma once
// Root of every interface: identity queries and the reference count.
// Interfaces hold no data and declare their methods in slot order.
#include "platform/vst3/VstTypes.h"

namespace Steinberg
{
class FUnknown
{
public:
  // Stores the interface asked for (with a reference added) or null.
  virtual tresult PLUGIN_API queryInterface(const TUID iid, void** obj) = 0;
  // Both return the new count; release destroys the object at 0.
  virtual uint32 PLUGIN_API addRef() = 0;
  virtual uint32 PLUGIN_API release() = 0;

  static constexpr Uid iid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};
static_assert(sizeof(FUnknown) == sizeof(void*), "an interface is one pointer");
}  // namespace Steinberg
