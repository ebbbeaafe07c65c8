/*
 * Process runs the same Kernel step as the hot loops, so End's denormal snapping and non-finite
 * reset apply to it as well.
 */
#include "dsp/FirstOrderFilter.h"

void FirstOrderFilter::Process(double* frames, int nFrames)
{
  Kernel k = Begin();
  for (int i = 0; i < nFrames; ++i)
    k.Step(Dsp::StereoVector::Load(frames + 2 * i)).Store(frames + 2 * i);
  End(k);
}

void FirstOrderFilter::Reset()
{
  mX1[0] = mX1[1] = 0.0;
  mY1[0] = mY1[1] = 0.0;
}
