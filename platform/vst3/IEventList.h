#pragma once
// Note events of a processing block. The event record stays incomplete:
// this plug-in reads no events, and a short declaration would overflow.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
namespace Vst
{
struct Event;

class IEventList : public FUnknown
{
public:
  virtual int32 PLUGIN_API getEventCount() = 0;
  virtual tresult PLUGIN_API getEvent(int32 index, Event* e) = 0;
  virtual tresult PLUGIN_API addEvent(Event* e) = 0;

  static constexpr Uid iid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
};
static_assert(sizeof(IEventList) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
