#pragma once
// Messaging between a component and its controller. Messages stay opaque:
// this plug-in is both and reads none.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
namespace Vst
{
class IMessage;

class IConnectionPoint : public FUnknown
{
public:
  virtual tresult PLUGIN_API connect(IConnectionPoint* other) = 0;
  virtual tresult PLUGIN_API disconnect(IConnectionPoint* other) = 0;
  virtual tresult PLUGIN_API notify(IMessage* message) = 0;

  static constexpr Uid iid = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
};
static_assert(sizeof(IConnectionPoint) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
