#pragma once
// A control of real values; the subclass says how they spread over the 32-bit range.
#include "platform/rtas/CPluginControl.h"

class CPluginControl_Continuous : public CPluginControl
{
public:
  using CPluginControl::CPluginControl;

  virtual int32_t ConvertContinuousToControl(double value) const = 0;
  virtual double ConvertControlToContinuous(int32_t value) const = 0;
  // The current value as a real number.
  double GetContinuous() const { return ConvertControlToContinuous(GetValue()); }
};
