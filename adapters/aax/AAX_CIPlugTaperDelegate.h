#pragma once
// Taper of the framework's shaped parameters: normalized n maps to
// min + n^shape * (max - min), the parameter's own mapping without step
// rounding (integral T rounds to the nearest whole number). n is clamped to
// [0, 1] (NaN counts as 0), and a range without width maps everything to min.
#include <cmath>
#include <type_traits>
#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T>
class AAX_CIPlugTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CIPlugTaperDelegate(double minValue, double maxValue, double shape)
    : mMin(minValue), mMax(maxValue), mShape(shape > 0.0 ? shape : 1.0)
  {
  }
  AAX_CIPlugTaperDelegate* Copy() const override { return new AAX_CIPlugTaperDelegate(*this); }
  T MaxValue() const override { return T(mMax); }
  T MinValue() const override { return T(mMin); }
  T Clamp(T value) const override { return T(ClampReal((double) value)); }
  T ToReal(double normalized) const override
  {
    if (!(normalized >= 0.0)) normalized = 0.0;
    if (normalized > 1.0) normalized = 1.0;
    double v = ClampReal(mMin + std::pow(normalized, mShape) * (mMax - mMin));
    if (std::is_integral<T>::value) v = std::floor(v + 0.5);
    return T(v);
  }
  double ToNormalized(T value) const override
  {
    if (!(mMax > mMin)) return 0.0;
    return std::pow((ClampReal((double) value) - mMin) / (mMax - mMin), 1.0 / mShape);
  }

private:
  double ClampReal(double v) const { return v > mMax ? mMax : (v >= mMin ? v : mMin); }

  double mMin, mMax, mShape;
};
