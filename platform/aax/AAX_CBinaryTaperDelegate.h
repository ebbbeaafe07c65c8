/*
 * Maps on/off values to the host's normalized range, true to 1.0 and false to 0.0, and back again
 * with a 0.5 threshold.
 */
#pragma once
// Taper of an on/off parameter: normalized values from 0.5 up are true.
#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
  AAX_CBinaryTaperDelegate* Copy() const override { return new AAX_CBinaryTaperDelegate(*this); }
  T MaxValue() const override { return T(true); }
  T MinValue() const override { return T(false); }
  // Values pass through unchanged; ToNormalized treats any non-false value as true.
  T Clamp(T value) const override { return value; }
  // Example: 0.49 gives false and 0.5 gives true; NaN fails the comparison and gives false.
  T ToReal(double normalized) const override { return T(normalized >= 0.5); }
  double ToNormalized(T value) const override { return value ? 1.0 : 0.0; }
};
