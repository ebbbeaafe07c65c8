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

  // The same step for one frame held in a vector, with the memory in locals:
  // hot loops load the memory once, run Step, and save it.
  struct Memory
  {
    Dsp::StereoVector x1, y1;
  };
  Memory Load() const { return Memory{Dsp::StereoVector(mX1[0], mX1[1]), Dsp::StereoVector(mY1[0], mY1[1])}; }
  void Save(const Memory& m);
  Dsp::StereoVector Step(Dsp::StereoVector in, Memory& m) const
  {
    const Dsp::StereoVector x = in + Dsp::StereoVector(kAntiDenormal);
    const Dsp::StereoVector y = Dsp::StereoVector(mA0) * x + Dsp::StereoVector(mA1) * m.x1 + Dsp::StereoVector(mB1) * m.y1;
    m.x1 = x;
    m.y1 = y;
    return y;
  }

  void Reset();

private:
  double mX1[2] = {0.0, 0.0};
  double mY1[2] = {0.0, 0.0};
  double mA0 = 0.0;
  double mA1 = 0.0;
  double mB1 = 0.0;
};
