#pragma once
// One-pole smoother of a parameter's normalized value, stepped once per
// block: the value moves towards the target by the coefficient each block
// and snaps to it once within 1e-9.
#include <cmath>

struct ParamSmoother
{
  static constexpr double kSnap = 1e-9;

  double mCurrent = 0.0;  // smoothed normalized value
  double mCoef = 0.0;     // one-pole coefficient per block; 0 jumps at once
  double mTarget = 0.0;   // the parameter's normalized value

  // One block's step; true when the value moved (and must be applied).
  bool Step()
  {
    if (mCurrent == mTarget) return false;
    mCurrent = (1.0 - mCoef) * mTarget + mCoef * mCurrent;
    if (std::fabs(mCurrent - mTarget) < kSnap || !std::isfinite(mCurrent)) mCurrent = mTarget;
    return true;
  }

  void Snap() { mCurrent = mTarget; }
};
