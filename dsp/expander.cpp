#include "dsp/expander.h"

#include "dsp/RmsEnvelope.h"

#include <algorithm>

void expander::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::Process(frames, nFrames, 0.0);
  const double ratio = mRatioValue;
  const double threshold = mThresholdLevel;
  RmsEnvelope follower(mRmsLevel, mEnvelope, mRmsRiseCoef, mRmsFallCoef, mAttackCoef, mReleaseCoef);
  double gain = mGain;
  double minGain = 1.0;
  for (int i = 0; i < nFrames; ++i) {
    const double env = follower.Next(sidechain[2 * i], sidechain[2 * i + 1]);
    const double under = std::max(threshold - env, 0.0);
    gain = std::max((under / ratio + env) / (ratio * under + env), kMinGain);
    frames[2 * i] *= gain;
    frames[2 * i + 1] *= gain;
    minGain = std::min(minGain, gain);
  }
  mRmsLevel = FlushDenormal(follower.Rms());
  mEnvelope = FlushDenormal(follower.Envelope());
  mGain = gain;
  mMinGain = minGain;
}
