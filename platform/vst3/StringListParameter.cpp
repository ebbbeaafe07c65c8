/*
 * Maps a list index to a normalized value spread evenly over the list's steps and back again, and
 * converts between an index and its text for display and typed entry.
 */
#include "platform/vst3/StringListParameter.h"

#include <cmath>

#include "platform/vst3/VstString.h"

namespace Steinberg
{
namespace Vst
{
StringListParameter::StringListParameter(const char8* title, ParamID id, const char8* units, int32 flags,
                                         UnitID unitId)
  : Parameter(title, id, units, 0.0, 0, flags | ParameterInfo::kIsList, unitId)
{
}

void StringListParameter::appendString(const char8* text)
{
  mStrings.emplace_back(text ? text : "");
  // After three appends stepCount is 2, and indices 0, 1 and 2 map to 0, 0.5 and 1.
  mInfo.stepCount = (int32) mStrings.size() - 1;  // one step per text after the first
}

ParamValue StringListParameter::toPlain(ParamValue valueNormalized) const
{
  if (std::isnan(valueNormalized) || mInfo.stepCount <= 0) return 0.0;
  if (valueNormalized < 0.0) valueNormalized = 0.0;
  if (valueNormalized > 1.0) valueNormalized = 1.0;
  // Rounds to the nearest index: with 2 steps, 0.3 gives floor(0.6 + 0.5) = 1.
  return std::floor(valueNormalized * mInfo.stepCount + 0.5);
}

ParamValue StringListParameter::toNormalized(ParamValue plainValue) const
{
  if (std::isnan(plainValue) || mInfo.stepCount <= 0) return 0.0;
  const ParamValue n = plainValue / mInfo.stepCount;
  return n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n);
}

void StringListParameter::toString(ParamValue valueNormalized, String128 string) const
{
  // An index past the end of the list shows as empty text.
  const size_t index = (size_t) toPlain(valueNormalized);
  Utf8ToString16(string, 128, index < mStrings.size() ? mStrings[index].c_str() : "");
}

bool StringListParameter::fromString(const TChar* string, ParamValue* valueNormalized) const
{
  char8 text[512];
  // Reads at most 128 units and compares exactly. With duplicate texts the first match wins, and a
  // match with a null output still returns false.
  String16ToUtf8(text, sizeof(text), string, 128);
  for (size_t i = 0; i < mStrings.size(); ++i)
  {
    if (mStrings[i] == text)
    {
      if (valueNormalized) *valueNormalized = toNormalized((ParamValue) i);
      return valueNormalized != nullptr;
    }
  }
  return false;
}
}  // namespace Vst
}  // namespace Steinberg
