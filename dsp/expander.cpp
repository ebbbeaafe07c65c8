#include "dsp/expander.h"

#include <algorithm>

void expander::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  using Dsp::StereoVector;
  AudioSaturator::Process(frames, nFrames, 0.0);
  double* envelopes = DetectorScratch();
  FollowSidechain(sidechain, nFrames, envelopes);

  // Unity at and above the threshold; towards 1 / R^2 below it.
  const StereoVector threshold(mThresholdLevel), ratio(mRatioValue), inverseRatio(1.0 / mRatioValue);
  const StereoVector zero(0.0), floor(kMinGain);
  auto gainFor = [&](StereoVector env) {
    const StereoVector under = Max(threshold - env, zero);
    return Max((under * inverseRatio + env) / (ratio * under + env), floor);
  };
  StereoVector lowest(1.0);
  int i = 0;
  for (; i + 2 <= nFrames; i += 2) {
    const StereoVector g = gainFor(StereoVector::Load(envelopes + i));
    lowest = Min(lowest, g);
    (StereoVector::Load(frames + 2 * i) * g.BroadcastLeft()).Store(frames + 2 * i);
    (StereoVector::Load(frames + 2 * i + 2) * g.BroadcastRight()).Store(frames + 2 * i + 2);
  }
  for (; i < nFrames; ++i) {
    const StereoVector g = gainFor(StereoVector(envelopes[i]));
    lowest = Min(lowest, g);
    (StereoVector::Load(frames + 2 * i) * g).Store(frames + 2 * i);
  }
  if (nFrames > 0)
    mGain = gainFor(StereoVector(envelopes[nFrames - 1])).Left();
  mMinGain = std::min(lowest.Left(), lowest.Right());
}
