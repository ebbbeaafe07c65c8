#pragma once
// First-order filter y = a0 x + a1 x1 + b1 y1 on interleaved stereo frames.
#include "platform/dspfilters/StereoVector.h"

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
  Kernel Begin() const;
  void End(Kernel kernel); // by value: the caller's kernel stays in registers

  void Reset();

private:
  double mX1[2] = {0.0, 0.0};
  double mY1[2] = {0.0, 0.0};
  double mA0 = 0.0;
  double mA1 = 0.0;
  double mB1 = 0.0;
};
