#pragma once
// Initialisation and termination of a plug-in object.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
class IPluginBase : public FUnknown
{
public:
  // context: the host's object (IHostApplication), borrowed for the call.
  virtual tresult PLUGIN_API initialize(FUnknown* context) = 0;
  virtual tresult PLUGIN_API terminate() = 0;

  static constexpr Uid iid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};
static_assert(sizeof(IPluginBase) == sizeof(void*), "an interface is one pointer");
}  // namespace Steinberg
