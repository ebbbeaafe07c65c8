#pragma once
// The controller: host parameters, their conversions and the controller's
// state. Its state slots clash by name with IComponent's, so they carry
// other names here; only the slot position matters to a host.
#include <cstddef>
#include "platform/vst3/IBStream.h"
#include "platform/vst3/IComponentHandler.h"
#include "platform/vst3/IPluginBase.h"

namespace Steinberg
{
class IPlugView;

namespace Vst
{
using UnitID = int32;

struct ParameterInfo
{
  enum ParameterFlags
  {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32 stepCount;  // 0: continuous
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

class IEditController : public IPluginBase
{
public:
  virtual tresult PLUGIN_API setComponentState(IBStream* state) = 0;
  virtual tresult PLUGIN_API setControllerState(IBStream* state) = 0;  // the controller's setState
  virtual tresult PLUGIN_API getControllerState(IBStream* state) = 0;  // the controller's getState
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
  virtual tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) = 0;
  virtual ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue PLUGIN_API getParamNormalized(ParamID id) = 0;
  virtual tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) = 0;
  // A new view with one reference, or null.
  virtual IPlugView* PLUGIN_API createView(FIDString name) = 0;

  static constexpr Uid iid = MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
};

static_assert(sizeof(IEditController) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8 &&
                offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, flags) == 788,
              "ParameterInfo");
}  // namespace Vst
}  // namespace Steinberg
