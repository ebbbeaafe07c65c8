#pragma once
// The points of one parameter within a processing block (host-owned).
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
namespace Vst
{
using ParamID = uint32;
using ParamValue = double;

class IParamValueQueue : public FUnknown
{
public:
  virtual ParamID PLUGIN_API getParameterId() = 0;
  virtual int32 PLUGIN_API getPointCount() = 0;
  virtual tresult PLUGIN_API getPoint(int32 index, int32* sampleOffset, ParamValue* value) = 0;
  virtual tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32* index) = 0;

  static constexpr Uid iid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
};
static_assert(sizeof(IParamValueQueue) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
