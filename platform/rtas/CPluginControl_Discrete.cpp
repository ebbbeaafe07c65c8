/*
 * Maps whole numbers min..max evenly onto the 32-bit range, each step a 1/(max-min) share of it,
 * and shows a value as decimal text. A max below min is raised to min, and the value starts at the
 * default.
 */
#include "platform/rtas/CPluginControl_Discrete.h"

#include <cmath>
#include <cstdio>

CPluginControl_Discrete::CPluginControl_Discrete(OSType id, const char* name, int minVal, int maxVal, int defaultVal,
                                                 bool automatable)
  : CPluginControl(id, name, automatable), mMin(minVal), mMax(maxVal < minVal ? minVal : maxVal),
    mDefault(defaultVal)
{
  // Runs during construction, so this class's GetDefaultValue is the one called, even for a
  // subclass.
  SetValue(GetDefaultValue());
}

int32_t CPluginControl_Discrete::ConvertDiscreteToControl(int value) const
{
  // A one-value range would divide by zero; it maps to the bottom of the range.
  if (mMax == mMin) return FractionToControl(0.0);
  const double v = value < mMin ? mMin : (value > mMax ? mMax : value);
  // Example: min 0, max 4 and value 2 give the fraction 0.5, hence 0.
  return FractionToControl((v - mMin) / ((double) mMax - mMin));
}

int CPluginControl_Discrete::ConvertControlToDiscrete(int32_t value) const
{
  const double steps = (double) mMax - mMin;
  // Rounds to the nearest step; with a one-value range steps is 0, so every value gives min.
  return mMin + (int) std::lround(ControlToFraction(value) * steps);
}

void CPluginControl_Discrete::GetValueString(int32_t value, char* out, int outSize) const
{
  if (out && outSize > 0) std::snprintf(out, (size_t) outSize, "%d", ConvertControlToDiscrete(value));
}
