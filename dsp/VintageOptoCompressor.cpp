#include "dsp/VintageOptoCompressor.h"

#include "dsp/FastTanh.h"
#include "dsp/MakeupGain.h"

#include <algorithm>
#include <cmath>

VintageOptoCompressor::VintageOptoCompressor()
{
  SetSampleRate(AudioCompressor::mSampleRate);
  UpdateParameter(kCompThreshold);
}

void VintageOptoCompressor::SetSampleRate(int rate)
{
  const int fs = rate * mOversampling;
  AudioCompressor::mSampleRate = rate;
  AudioSaturator::SetRate(fs);
  ResetFilters();
  AudioSaturator::Init();
  mSidechainShelf.setup(fs, 1000.0, 6.0, 0.5);
  mFastEnvelope = 0.0;
  mFastRate = fs;
  mSlowEnvelope = 0.0;
  mSlowRate = fs;
  // Times stay the same in seconds at the new rate.
  UpdateParameter(kCompAttack);
}

void VintageOptoCompressor::UpdateParameter(CompressorParamId id)
{
  if (id == kCompThreshold)
    mSensitivity = std::exp((1.0 - mThreshold) * -60.0 * MakeupGain::kDbToLog);
  mFastAttackCoef = std::pow(0.01, 1.0 / (mFastRate * kFastAttackMs * 0.001));
  mSlowAttackCoef = std::pow(0.01, 1.0 / (mSlowRate * kSlowAttackMs * 0.001));
  mFastReleaseCoef = std::pow(0.01, 1.0 / (mFastRate * kFastReleaseMs * 0.001));
  mSlowReleaseCoef = std::pow(0.01, 1.0 / (mSlowRate * kSlowReleaseMs * 0.001));
}

void VintageOptoCompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::MixBandPass(frames, nFrames);
  AudioSaturator::Process(frames, nFrames, 0.01);
  mSidechainShelf.process(nFrames, sidechain);
  const double depth = mSensitivity * 200.0;
  // The ratio is fixed at 20 for the make-up gain.
  const double makeup = MakeupGain::Factor(1.0, 20.0, mThreshold, 1.3);
  double fast = mFastEnvelope;
  double slow = mSlowEnvelope;
  double gain = mGain;
  double minGain = 1.0;
  for (int i = 0; i < nFrames; ++i) {
    const double v = std::fabs((sidechain[2 * i] + sidechain[2 * i + 1]) * 0.5);
    const double cf = v > fast ? mFastAttackCoef : mFastReleaseCoef;
    fast = (1.0 - cf) * v + cf * fast;
    const double cs = v > slow ? mSlowAttackCoef : mSlowReleaseCoef;
    slow = (1.0 - cs) * v + cs * slow;
    gain = std::max(1.0 - FastTanh((0.9 * slow + 0.1 * fast) * depth), kMinGain);
    frames[2 * i] *= gain * makeup;
    frames[2 * i + 1] *= gain * makeup;
    minGain = std::min(minGain, gain);
  }
  mFastEnvelope = FlushDenormal(fast);
  mSlowEnvelope = FlushDenormal(slow);
  mGain = gain;
  mMinGain = minGain;
}
