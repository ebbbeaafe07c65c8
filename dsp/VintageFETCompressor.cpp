#include "dsp/VintageFETCompressor.h"

#include "dsp/FastTanh.h"
#include "dsp/Follow.h"
#include "dsp/MakeupGain.h"

#include <algorithm>
#include <cmath>

VintageFETCompressor::VintageFETCompressor()
{
  SetSampleRate(AudioCompressor::mSampleRate);
  UpdateParameter(kCompRatio);
  UpdateParameter(kCompThreshold);
}

void VintageFETCompressor::SetSampleRate(int rate)
{
  const int fs = rate * mOversampling;
  AudioCompressor::mSampleRate = rate;
  AudioSaturator::SetRate(fs);
  mEnvelope = 0.0;
  mRate = fs;
  ResetFilters();
  AudioSaturator::Init();
  // Times stay the same in seconds at the new rate.
  UpdateParameter(kCompAttack);
  UpdateParameter(kCompRelease);
}

void VintageFETCompressor::UpdateParameter(CompressorParamId id)
{
  switch (id) {
    case kCompAttack:
      mAttackMs = 0.02 + 0.78 * mAttack;
      mAttackCoef = std::exp(-1.0 / (mAttackMs * 1.5 / 1000.0 * mRate));
      break;
    case kCompRelease:
      mReleaseMs = 50.0 + 1150.0 * mRelease;
      mReleaseCoef = std::exp(-1.0 / (mReleaseMs * 1.3 / 1000.0 * mRate));
      break;
    case kCompRatio:
      mRatioValue = 1.0 + 19.0 * mRatio;
      break;
    case kCompThreshold:
      mSensitivity = std::exp((1.0 - mThreshold) * -60.0 * MakeupGain::kDbToLog);
      break;
  }
}

void VintageFETCompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::MixBandPass(frames, nFrames);
  AudioSaturator::Process(frames, nFrames, 0.01);
  const double depth = mSensitivity * mRatio * 400.0;
  const double makeup = MakeupGain::Factor(mRatio, mRatioValue, mThreshold, 1.3);
  const double attack = mAttackCoef;
  const double release = mReleaseCoef;
  double env = mEnvelope;
  double gain = mGain;
  double minGain = 1.0;
  for (int i = 0; i < nFrames; ++i) {
    const double left = frames[2 * i] * (gain * makeup);
    const double right = frames[2 * i + 1] * (gain * makeup);
    frames[2 * i] = left;
    frames[2 * i + 1] = right;
    const double d = mExternalSidechain ? (sidechain[2 * i] + sidechain[2 * i + 1]) * 0.5 : left + right;
    env = Follow(env, std::fabs(d), attack, release);
    const double x = env * depth;
    gain = std::max(1.0 - FastTanh(2.0 * x * x), kMinGain);
    minGain = std::min(minGain, gain);
  }
  mEnvelope = FlushDenormal(env);
  mGain = gain;
  mMinGain = minGain;
}
