#include "dsp/VCACompressor.h"

#include "dsp/MakeupGain.h"
#include "dsp/RmsEnvelope.h"

#include <algorithm>

void VCACompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::Process(frames, nFrames, 0.0);
  const double makeup = MakeupGain::Factor(mRatio, mRatioValue, mThreshold, 0.78);
  const double ratio = mRatioValue;
  const double threshold = mThresholdLevel;
  RmsEnvelope follower(mRmsLevel, mEnvelope, mRmsRiseCoef, mRmsFallCoef, mAttackCoef, mReleaseCoef);
  double gain = mGain;
  double minGain = 1.0;
  for (int i = 0; i < nFrames; ++i) {
    const double env = follower.Next(sidechain[2 * i], sidechain[2 * i + 1]);
    const double over = std::max(env - threshold, 0.0);
    gain = std::max((over / ratio + threshold) / (threshold + over), kMinGain);
    frames[2 * i] *= gain * makeup;
    frames[2 * i + 1] *= gain * makeup;
    minGain = std::min(minGain, gain);
  }
  mRmsLevel = FlushDenormal(follower.Rms());
  mEnvelope = FlushDenormal(follower.Envelope());
  mGain = gain;
  mMinGain = minGain;
}
