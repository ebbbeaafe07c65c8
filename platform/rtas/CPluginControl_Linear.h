#pragma once
// A continuous control linear from min to max, shown with an SI prefix.
#include <vector>

#include "platform/rtas/CPluginControl_Continuous.h"

struct SIPrefix
{
  double mScale;       // 1, 1e3, 1e6, ...
  const char* mPrefix; // "", "k", "M", ...
};

class CPluginControl_Linear : public CPluginControl_Continuous
{
public:
  // prefixes: the display's SI prefix table; showPrefix: use it in texts.
  CPluginControl_Linear(OSType id, const char* name, double minVal, double maxVal, double step, double defaultVal,
                        bool automatable, const std::vector<SIPrefix>& prefixes, bool showPrefix);

  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetDefault() const { return mDefault; }
  const std::vector<SIPrefix>& GetPrefixes() const { return mPrefixes; }

  // A value clamped to the range as a 32-bit value (NaN gives min), and back.
  int32_t ConvertContinuousToControl(double value) const override;
  double ConvertControlToContinuous(int32_t value) const override;
  int32_t GetDefaultValue() const override { return ConvertContinuousToControl(mDefault); }
  void GetValueString(int32_t value, char* out, int outSize) const override;

private:
  double mMin, mMax, mStep, mDefault;
  std::vector<SIPrefix> mPrefixes;
  bool mShowPrefix;
};
