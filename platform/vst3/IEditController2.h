#pragma once
// Knob mode, help and about box of a controller.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
namespace Vst
{
using KnobMode = int32;

enum KnobModes
{
  kCircularMode = 0,
  kRelativCircularMode = 1,
  kLinearMode = 2,
};

class IEditController2 : public FUnknown
{
public:
  virtual tresult PLUGIN_API setKnobMode(KnobMode mode) = 0;
  virtual tresult PLUGIN_API openHelp(TBool onlyCheck) = 0;
  virtual tresult PLUGIN_API openAboutBox(TBool onlyCheck) = 0;

  static constexpr Uid iid = MakeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
};
static_assert(sizeof(IEditController2) == sizeof(void*), "an interface is one pointer");
}  // namespace Vst
}  // namespace Steinberg
