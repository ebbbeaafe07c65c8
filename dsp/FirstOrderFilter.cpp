#include "dsp/FirstOrderFilter.h"

#include <cmath>

void FirstOrderFilter::Process(double* frames, int nFrames)
{
  Memory m = Load();
  for (int i = 0; i < nFrames; ++i)
    Step(Dsp::StereoVector::Load(frames + 2 * i), m).Store(frames + 2 * i);
  Save(m);
}

void FirstOrderFilter::Save(const Memory& m)
{
  const double values[4] = {m.x1.Left(), m.x1.Right(), m.y1.Left(), m.y1.Right()};
  double* targets[4] = {&mX1[0], &mX1[1], &mY1[0], &mY1[1]};
  bool finite = true;
  for (int k = 0; k < 4; ++k) {
    // Denormal-range memory snaps to zero.
    *targets[k] = std::fabs(values[k]) < 1e-30 ? 0.0 : values[k];
    finite = finite && std::isfinite(values[k]);
  }
  if (!finite)
    Reset();
}

void FirstOrderFilter::Reset()
{
  mX1[0] = mX1[1] = 0.0;
  mY1[0] = mY1[1] = 0.0;
}
