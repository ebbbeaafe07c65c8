/*
 * Converts between the host's normalized 0..1 value and a plain value in [mMin, mMax], either
 * linearly or snapped to stepCount equal steps, and clamps both directions so no result falls
 * outside its range.
 */
#include "platform/vst3/RangeParameter.h"

#include <cmath>

namespace Steinberg
{
namespace Vst
{
RangeParameter::RangeParameter(const char8* title, ParamID id, const char8* units, ParamValue minPlain,
                               ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount, int32 flags,
                               UnitID unitId)
  : Parameter(title, id, units, 0.0, stepCount, flags, unitId), mMin(minPlain), mMax(maxPlain)
{
  // The base constructor runs before mMin and mMax are set, so it gets 0.0 and the real default is
  // converted here; a default outside the range is clamped, so for example 12 on 0..10 becomes
  // 1.0.
  setDefaultNormalized(toNormalized(defaultPlain));
}

ParamValue RangeParameter::toPlain(ParamValue valueNormalized) const
{
  if (std::isnan(valueNormalized)) valueNormalized = 0.0;
  if (valueNormalized < 0.0) valueNormalized = 0.0;
  if (valueNormalized > 1.0) valueNormalized = 1.0;
  if (mInfo.stepCount > 0)
    return mMin + std::floor(valueNormalized * mInfo.stepCount + 0.5) * (mMax - mMin) / mInfo.stepCount;
  return mMin + valueNormalized * (mMax - mMin);
}

ParamValue RangeParameter::toNormalized(ParamValue plainValue) const
{
  // An empty or inverted range (mMax <= mMin) or a NaN input maps to 0 and avoids dividing by
  // zero.
  if (!(mMax > mMin) || std::isnan(plainValue)) return 0.0;
  const ParamValue n = (plainValue - mMin) / (mMax - mMin);
  return n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n);
}
}  // namespace Vst
}  // namespace Steinberg
