/*
 * Maps normalized values in [0, 1] to real values between a minimum and a maximum along a straight
 * line, and back, clamping real results to that range.
 */
#pragma once
// Linear taper over [min, max]. Integral values round to the nearest whole
// number; realPrecision, when above 0, rounds other values to 1/realPrecision.
#include <cmath>
#include <type_traits>
#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CLinearTaperDelegate(T minValue, T maxValue, int realPrecision = 0)
    : mMin(minValue), mMax(maxValue), mPrecision(realPrecision)
  {
  }
  AAX_CLinearTaperDelegate* Copy() const override { return new AAX_CLinearTaperDelegate(*this); }
  T MaxValue() const override { return mMax; }
  T MinValue() const override { return mMin; }
  T Clamp(T value) const override { return value > mMax ? mMax : (value < mMin ? mMin : value); }
  T ToReal(double normalized) const override
  {
    // Written as !(>= 0) so that NaN also becomes 0.
    if (!(normalized >= 0.0)) normalized = 0.0;
    if (normalized > 1.0) normalized = 1.0;
    // Example: min -24, max 24, normalized 0.2551 gives -11.7552; with realPrecision 10,
    // floor(-117.552 + 0.5) / 10 gives -11.8.
    double v = (double) mMin + normalized * ((double) mMax - (double) mMin);
    if (std::is_integral<T>::value)
      v = std::floor(v + 0.5);
    else if (mPrecision > 0)
      v = std::floor(v * mPrecision + 0.5) / mPrecision;
    // Clamping after rounding keeps edge results inside the range; for integral T, half values
    // round up, so 2.5 gives 3 and -2.5 gives -2.
    return Clamp(T(v));
  }
  double ToNormalized(T value) const override
  {
    // A zero-width range maps every value to 0 instead of dividing by zero.
    if (mMax == mMin) return 0.0;
    return ((double) Clamp(value) - (double) mMin) / ((double) mMax - (double) mMin);
  }

private:
  T mMin, mMax;
  int mPrecision;
};
