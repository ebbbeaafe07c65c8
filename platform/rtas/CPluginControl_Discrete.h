#pragma once
// A control of whole numbers from min to max, spread evenly over the 32-bit range.
#include "platform/rtas/CPluginControl.h"

class CPluginControl_Discrete : public CPluginControl
{
public:
  CPluginControl_Discrete(OSType id, const char* name, int minVal, int maxVal, int defaultVal, bool automatable);

  int GetMin() const { return mMin; }
  int GetMax() const { return mMax; }
  int GetDefault() const { return mDefault; }
  // A whole number (clamped to the range) as a 32-bit value, and back.
  int32_t ConvertDiscreteToControl(int value) const;
  int ConvertControlToDiscrete(int32_t value) const;
  // The current value as a whole number.
  int GetDiscrete() const { return ConvertControlToDiscrete(GetValue()); }

  int32_t GetDefaultValue() const override { return ConvertDiscreteToControl(mDefault); }
  void GetValueString(int32_t value, char* out, int outSize) const override;

private:
  int mMin, mMax, mDefault;
};
