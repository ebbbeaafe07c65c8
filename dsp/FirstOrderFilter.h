#pragma once
// First-order filter y = a0 x + a1 x1 + b1 y1 on interleaved stereo frames.
#include "platform/dspfilters/StereoVector.h"

#include <cmath>

class FirstOrderFilter
{
public:
  // Offset added to every input so the memory stays clear of denormals.
  static constexpr double kAntiDenormal = 1e-23;

  void SetCoefficients(double a0, double a1, double b1)
  {
    mA0 = a0;
    mA1 = a1;
    mB1 = b1;
  }
  double A0() const { return mA0; }
  double A1() const { return mA1; }
  double B1() const { return mB1; }

  // Filters nFrames frames in place.
  void Process(double* frames, int nFrames);

  // The filter with its coefficients and memory in locals, for hot loops
  // that run it one frame at a time: Begin(), Step() per frame, End().
  struct Kernel
  {
    Dsp::StereoVector a0, a1, b1, x1, y1;

    Dsp::StereoVector Step(Dsp::StereoVector in)
    {
      const Dsp::StereoVector x = in + Dsp::StereoVector(kAntiDenormal);
      const Dsp::StereoVector y = a0 * x + a1 * x1 + b1 * y1;
      x1 = x;
      y1 = y;
      return y;
    }
  };
  Kernel Begin() const
  {
    using Dsp::StereoVector;
    return Kernel{StereoVector(mA0), StereoVector(mA1), StereoVector(mB1), StereoVector(mX1[0], mX1[1]),
                  StereoVector(mY1[0], mY1[1])};
  }
  // Takes the memory back; denormal-range values snap to zero, and a
  // non-finite memory clears the filter.
  void End(Kernel kernel) // by value: the caller's kernel stays in registers
  {
    const double values[4] = {kernel.x1.Left(), kernel.x1.Right(), kernel.y1.Left(), kernel.y1.Right()};
    double* targets[4] = {&mX1[0], &mX1[1], &mY1[0], &mY1[1]};
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
      *targets[i] = std::fabs(values[i]) < 1e-30 ? 0.0 : values[i];
      finite = finite && std::isfinite(values[i]);
    }
    if (!finite)
      Reset();
  }

  void Reset();

private:
  double mX1[2] = {0.0, 0.0};
  double mY1[2] = {0.0, 0.0};
  double mA0 = 0.0;
  double mA1 = 0.0;
  double mB1 = 0.0;
};
