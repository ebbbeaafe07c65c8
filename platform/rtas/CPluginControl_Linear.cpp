/*
 * Maps a real min..max linearly onto the 32-bit range and formats values with two decimals and an
 * optional SI prefix from the table given at construction. The step is stored but these
 * conversions do not use it.
 */
#include "platform/rtas/CPluginControl_Linear.h"

#include <cmath>
#include <cstdio>

CPluginControl_Linear::CPluginControl_Linear(OSType id, const char* name, double minVal, double maxVal, double step,
                                             double defaultVal, bool automatable,
                                             const std::vector<SIPrefix>& prefixes, bool showPrefix)
  : CPluginControl_Continuous(id, name, automatable), mMin(minVal), mMax(maxVal < minVal ? minVal : maxVal),
    mStep(step), mDefault(defaultVal), mPrefixes(prefixes), mShowPrefix(showPrefix)
{
  // Runs during construction, so this class's GetDefaultValue is the one called; an out-of-range
  // default is clamped by the conversion.
  SetValue(GetDefaultValue());
}

int32_t CPluginControl_Linear::ConvertContinuousToControl(double value) const
{
  // An empty or inverted range and NaN both give the bottom; values outside min..max are clamped
  // by FractionToControl.
  if (!(mMax > mMin) || std::isnan(value)) return FractionToControl(0.0);
  // Example: min 20, max 20020 and value 10020 give the fraction 0.5, hence 0.
  return FractionToControl((value - mMin) / (mMax - mMin));
}

double CPluginControl_Linear::ConvertControlToContinuous(int32_t value) const
{
  // The fraction is always within 0..1, so the result stays within min..max.
  return mMin + ControlToFraction(value) * (mMax - mMin);
}

void CPluginControl_Linear::GetValueString(int32_t value, char* out, int outSize) const
{
  if (!out || outSize <= 0) return;
  double v = ConvertControlToContinuous(value);
  const char* prefix = "";
  // Each entry whose scale the magnitude reaches replaces the previous choice, so the last match
  // in table order wins; example: 2500 with scales 1 and 1e3 prints "2.50k".
  if (mShowPrefix)
    for (const SIPrefix& p : mPrefixes)
      if (p.mScale > 0.0 && std::fabs(v) >= p.mScale)
      {
        prefix = p.mPrefix;
        // Divides the unscaled value again, so earlier matches do not compound.
        v = ConvertControlToContinuous(value) / p.mScale;
      }
  std::snprintf(out, (size_t) outSize, "%.2f%s", v, prefix);
}
