/*
 * Implements value clamping and text conversion for a parameter. Text goes through toPlain and
 * toNormalized, so a derived parameter with another scale formats and parses in its own units.
 */
#include "platform/vst3/Parameter.h"

#include <cmath>

#include "platform/vst3/VstString.h"

namespace Steinberg
{
namespace Vst
{
Parameter::Parameter(const char8* title, ParamID id, const char8* units, ParamValue defaultNormalized,
                     int32 stepCount, int32 flags, UnitID unitId)
{
  mInfo.id = id;
  Utf8ToString16(mInfo.title, 128, title);
  Utf8ToString16(mInfo.units, 128, units);
  mInfo.stepCount = stepCount;
  mInfo.flags = flags;
  mInfo.unitId = unitId;
  setDefaultNormalized(defaultNormalized);
}

void Parameter::setDefaultNormalized(ParamValue value)
{
  // An infinite or NaN default becomes 0 before clamping, and a default of 1.5 publishes 1.0 and
  // sets the current value to it.
  if (!std::isfinite(value)) value = 0.0;
  mInfo.defaultNormalizedValue = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  mValue = mInfo.defaultNormalizedValue;
}

bool Parameter::setNormalized(ParamValue value)
{
  // Unlike the default, NaN is refused here and the old value is kept, while infinities clamp, so
  // +inf gives 1.0.
  if (std::isnan(value)) return false;
  mValue = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  return true;
}

void Parameter::toString(ParamValue valueNormalized, String128 string) const
{
  char8 text[64];
  FormatNumber(text, sizeof(text), toPlain(valueNormalized), mPrecision);
  Utf8ToString16(string, 128, text);
}

bool Parameter::fromString(const TChar* string, ParamValue* valueNormalized) const
{
  char8 text[512];
  String16ToUtf8(text, sizeof(text), string, 128);
  double plain = 0.0;
  if (!valueNormalized || !ParseNumber(text, &plain)) return false;
  *valueNormalized = toNormalized(plain);
  return true;
}
}  // namespace Vst
}  // namespace Steinberg
