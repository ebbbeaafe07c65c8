/*
 * Maps the normalised parameters to times in ms, follower coefficients, a ratio and a linear
 * threshold. It runs both followers through RmsDetector and carries their states between blocks in
 * members.
 */
#include "dsp/RmsDetectorModel.h"

#include "dsp/Kernels.h"
#include "dsp/MakeupGain.h"

#include <cmath>

RmsDetectorModel::RmsDetectorModel()
{
  SetSampleRate(AudioCompressor::mSampleRate);
}

void RmsDetectorModel::SetSampleRate(int rate)
{
  // Coefficients use the oversampled rate: at fs = 44100 the mean-square coefficient is exp(-1 /
  // (44100 * 0.0825)), about 0.999725.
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
      // mThreshold 0.5 gives -30 dB, a level of exp(-30 * 0.11513), about 0.0316.
      mThresholdLevel = std::exp(mThreshold * -60.0 * MakeupGain::kDbToLog);
      break;
  }
}

void RmsDetectorModel::FollowSidechain(const double* sidechain, int nFrames, double* envelopes)
{
  // The states go in and come back through this array, and denormals are flushed before they are
  // kept.
  double state[2] = {mRmsLevel, mEnvelope};
  const double coefficients[4] = {mRmsRiseCoef, mRmsFallCoef, mAttackCoef, mReleaseCoef};
  RmsDetector(sidechain, nFrames, envelopes, state, coefficients);
  mRmsLevel = FlushDenormal(state[0]);
  mEnvelope = FlushDenormal(state[1]);
}
