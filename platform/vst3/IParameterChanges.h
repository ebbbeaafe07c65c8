#pragma once
// The parameter queues of one processing block (host-owned; a queue pointer
// is valid during the call only and carries no added reference).
#include "platform/vst3/IParamValueQueue.h"

namespace Steinberg
{
namespace Vst
{
class IParameterChanges : public FUnknown
{
public:
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual IParamValueQueue* PLUGIN_API getParameterData(int32 index) = 0;
  virtual IParamValueQueue* PLUGIN_API addParameterData(const ParamID* id, int32* index) = 0;

  static constexpr Uid iid = MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
};
static_assert(sizeof(IParameterChanges) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
