#include "dsp/FirstOrderFilter.h"

#include <cmath>

void FirstOrderFilter::Process(double* frames, int nFrames)
{
  Kernel k = Begin();
  for (int i = 0; i < nFrames; ++i)
    k.Step(Dsp::StereoVector::Load(frames + 2 * i)).Store(frames + 2 * i);
  End(k);
}

FirstOrderFilter::Kernel FirstOrderFilter::Begin() const
{
  using Dsp::StereoVector;
  return Kernel{StereoVector(mA0), StereoVector(mA1), StereoVector(mB1), StereoVector(mX1[0], mX1[1]),
                StereoVector(mY1[0], mY1[1])};
}

void FirstOrderFilter::End(Kernel k)
{
  const double values[4] = {k.x1.Left(), k.x1.Right(), k.y1.Left(), k.y1.Right()};
  double* targets[4] = {&mX1[0], &mX1[1], &mY1[0], &mY1[1]};
  bool finite = true;
  for (int i = 0; i < 4; ++i) {
    // Denormal-range memory snaps to zero.
    *targets[i] = std::fabs(values[i]) < 1e-30 ? 0.0 : values[i];
    finite = finite && std::isfinite(values[i]);
  }
  if (!finite)
    Reset();
}

void FirstOrderFilter::Reset()
{
  mX1[0] = mX1[1] = 0.0;
  mY1[0] = mY1[1] = 0.0;
}
