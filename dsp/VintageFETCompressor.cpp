/*
 * Sets up and runs the FET model. The constructor and SetSampleRate derive per-sample attack and
 * release coefficients at the oversampled rate. UpdateParameter turns the normalised controls into
 * times, ratio, sensitivity and make-up. ProcessCore runs FetLoop, with envelope and gain carried
 * between blocks in a two-value state.
 */
#include "dsp/VintageFETCompressor.h"

#include "dsp/FetGainTable.h"
#include "dsp/Kernels.h"
#include "dsp/MakeupGain.h"

#include <cmath>

VintageFETCompressor::VintageFETCompressor()
{
  FetGainTable::Coefficients(); // built here rather than in the first block
  SetSampleRate(AudioCompressor::mSampleRate);
  UpdateParameter(kCompRatio);
  UpdateParameter(kCompThreshold);
}

void VintageFETCompressor::SetSampleRate(int rate)
{
  // The coefficients use the oversampled rate, e.g. 48000 x 2 = 96000, while mSampleRate keeps the
  // host rate.
  const int fs = rate * mOversampling;
  AudioCompressor::mSampleRate = rate;
  AudioSaturator::SetRate(fs);
  // The envelope restarts from zero, because its old value belongs to the previous rate and
  // filters.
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
      // Example: mAttack 0 gives 0.02 ms, scaled by 1.5 to 0.03 ms; at 96000 Hz that is 2.88
      // samples, so the coefficient is exp(-1 / 2.88), about 0.707.
      mAttackCoef = std::exp(-1.0 / (mAttackMs * 1.5 / 1000.0 * mRate));
      break;
    case kCompRelease:
      mReleaseMs = 50.0 + 1150.0 * mRelease;
      mReleaseCoef = std::exp(-1.0 / (mReleaseMs * 1.3 / 1000.0 * mRate));
      break;
    case kCompRatio:
      // A normalised ratio of 0..1 maps to 1..20, e.g. 0.5 gives 10.5.
      mRatioValue = 1.0 + 19.0 * mRatio;
      mMakeup = MakeupGain::Factor(mRatio, mRatioValue, mThreshold, 1.3);
      break;
    case kCompThreshold:
      mSensitivity = std::exp((1.0 - mThreshold) * -60.0 * MakeupGain::kDbToLog);
      mMakeup = MakeupGain::Factor(mRatio, mRatioValue, mThreshold, 1.3);
      break;
  }
}

void VintageFETCompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::MixBandPassAndProcess(frames, nFrames, 0.01);
  const double depth = mSensitivity * mRatio * 400.0;
  // FetLoop reads and updates the envelope and gain through state, and returns the block's lowest
  // gain.
  double state[2] = {mEnvelope, mGain};
  const double lowest = FetLoop(frames, sidechain, nFrames, mExternalSidechain, state, mAttackCoef, mReleaseCoef,
                                depth, mMakeup, kMinGain);
  mEnvelope = FlushDenormal(state[0]);
  mGain = state[1];
  mMinGain = lowest;
}
