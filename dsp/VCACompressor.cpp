#include "dsp/VCACompressor.h"

#include "dsp/MakeupGain.h"

#include <algorithm>

void VCACompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  using Dsp::StereoVector;
  AudioSaturator::Process(frames, nFrames, 0.0);
  double* envelopes = DetectorScratch();
  FollowSidechain(sidechain, nFrames, envelopes);

  // The level above the threshold is divided by the ratio.
  const double makeup = MakeupGain::Factor(mRatio, mRatioValue, mThreshold, 0.78);
  const StereoVector threshold(mThresholdLevel), inverseRatio(1.0 / mRatioValue);
  const StereoVector zero(0.0), floor(kMinGain), m(makeup);
  auto gainFor = [&](StereoVector env) {
    const StereoVector over = Max(env - threshold, zero);
    return Max((over * inverseRatio + threshold) / (threshold + over), floor);
  };
  // Two frames at a time.
  StereoVector lowest(1.0);
  int i = 0;
  for (; i + 2 <= nFrames; i += 2) {
    const StereoVector g = gainFor(StereoVector::Load(envelopes + i));
    lowest = Min(lowest, g);
    const StereoVector gm = g * m;
    (StereoVector::Load(frames + 2 * i) * gm.BroadcastLeft()).Store(frames + 2 * i);
    (StereoVector::Load(frames + 2 * i + 2) * gm.BroadcastRight()).Store(frames + 2 * i + 2);
  }
  for (; i < nFrames; ++i) {
    const StereoVector g = gainFor(StereoVector(envelopes[i]));
    lowest = Min(lowest, g);
    (StereoVector::Load(frames + 2 * i) * (g * m)).Store(frames + 2 * i);
  }
  if (nFrames > 0)
    mGain = gainFor(StereoVector(envelopes[nFrames - 1])).Left();
  mMinGain = std::min(lowest.Left(), lowest.Right());
}
