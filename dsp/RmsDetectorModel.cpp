#include "dsp/RmsDetectorModel.h"

#include "dsp/Follow.h"
#include "dsp/MakeupGain.h"

#include <cmath>

RmsDetectorModel::RmsDetectorModel()
{
  SetSampleRate(AudioCompressor::mSampleRate);
}

void RmsDetectorModel::SetSampleRate(int rate)
{
  const int fs = rate * mOversampling;
  mRmsLevel = 0.0;
  mRmsRate = fs;
  mRmsRiseCoef = mRmsFallCoef = std::exp(-1.0 / (mRmsRate * kRmsTime));
  mEnvelope = 0.0;
  mRate = fs;
  AudioCompressor::mSampleRate = rate;
  AudioSaturator::SetRate(fs);
  ResetFilters();
  AudioSaturator::Init();
  // Times stay the same in seconds at the new rate.
  UpdateParameter(kCompAttack);
  UpdateParameter(kCompRelease);
}

void RmsDetectorModel::UpdateParameter(CompressorParamId id)
{
  switch (id) {
    case kCompAttack:
      mAttackMs = 1.0 + 29.0 * mAttack;
      mAttackCoef = std::exp(-1.0 / (mAttackMs / 1000.0 * mRate));
      break;
    case kCompRelease:
      mReleaseMs = 100.0 + 3900.0 * mRelease;
      mReleaseCoef = std::exp(-1.0 / (mReleaseMs / 1000.0 * mRate));
      break;
    case kCompRatio:
      mRatioValue = 1.0 + 19.0 * mRatio;
      break;
    case kCompThreshold:
      mThresholdLevel = std::exp(mThreshold * -60.0 * MakeupGain::kDbToLog);
      break;
  }
}

void RmsDetectorModel::FollowSidechain(const double* sidechain, int nFrames, double* envelopes)
{
  const double rise = mRmsRiseCoef, fall = mRmsFallCoef;
  const double attack = mAttackCoef, release = mReleaseCoef;
  double rms = mRmsLevel, env = mEnvelope;
  for (int i = 0; i < nFrames; ++i) {
    const double sum = sidechain[2 * i] + sidechain[2 * i + 1];
    rms = Follow(rms, std::fabs(sum * sum), rise, fall);
    env = Follow(env, std::fabs(std::sqrt(rms) * 1.41), attack, release);
    envelopes[i] = env;
  }
  mRmsLevel = FlushDenormal(rms);
  mEnvelope = FlushDenormal(env);
}
