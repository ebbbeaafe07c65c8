/*
 * Host-side callback for a controller: it reports edits to a parameter and asks the host to
 * re-query parts of the plug-in, with each restart reason a separate bit.
 */
#pragma once
// The host's side of the controller: edit gestures and restart requests.
#include "platform/vst3/IParamValueQueue.h"

namespace Steinberg
{
namespace Vst
{
enum RestartFlags
{
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
};

class IComponentHandler : public FUnknown
{
public:
  virtual tresult PLUGIN_API beginEdit(ParamID id) = 0;
  virtual tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult PLUGIN_API endEdit(ParamID id) = 0;
  // flags is an or of RestartFlags, so kParamValuesChanged | kLatencyChanged gives 4 | 8 = 12 and
  // asks for both in one call.
  virtual tresult PLUGIN_API restartComponent(int32 flags) = 0;

  static constexpr Uid iid = MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
};
static_assert(sizeof(IComponentHandler) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
