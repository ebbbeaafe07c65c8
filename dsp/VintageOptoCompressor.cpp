/*
 * Sets up and runs the OPTO model. SetSampleRate designs the sidechain high shelf and the fixed
 * fast and slow envelope coefficients at the oversampled rate. UpdateParameter reacts only to the
 * threshold. ProcessCore shelves the sidechain, runs both envelopes into a drive buffer, shapes it
 * with TanhBlock and derives the gains from it. Both envelopes are carried from block to block.
 */
#include "dsp/VintageOptoCompressor.h"

#include "dsp/Kernels.h"
#include "dsp/TanhBlock.h"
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
  // Example of the cap: at fs 1800 the corner is min(1000, 882) = 882 Hz.
  mSidechainShelf.setup(fs, std::min(kShelfCornerHz, kMaxDesignFraction * fs), 6.0, 0.5);
  // Both envelopes restart from zero, because their old values belong to the previous rate.
  mFastEnvelope = 0.0;
  mFastRate = fs;
  mSlowEnvelope = 0.0;
  mSlowRate = fs;
  // Times stay the same in seconds at the new rate.
  mFastAttackCoef = std::pow(0.01, 1.0 / (mFastRate * kFastAttackMs * 0.001));
  mSlowAttackCoef = std::pow(0.01, 1.0 / (mSlowRate * kSlowAttackMs * 0.001));
  mFastReleaseCoef = std::pow(0.01, 1.0 / (mFastRate * kFastReleaseMs * 0.001));
  mSlowReleaseCoef = std::pow(0.01, 1.0 / (mSlowRate * kSlowReleaseMs * 0.001));
}

// Attack, release and ratio change nothing here.
void VintageOptoCompressor::UpdateParameter(CompressorParamId id)
{
  if (id == kCompThreshold) {
    mSensitivity = std::exp((1.0 - mThreshold) * -60.0 * MakeupGain::kDbToLog);
    // The ratio is fixed at 20 for the make-up gain.
    mMakeup = MakeupGain::Factor(1.0, 20.0, mThreshold, 1.3);
  }
}

void VintageOptoCompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::MixBandPassAndProcess(frames, nFrames, 0.01);
  mSidechainShelf.process(nFrames, sidechain);
  // The OPTO model ignores the ratio, so its depth depends on the threshold alone.
  const double depth = mSensitivity * 200.0;

  // The envelopes, frame by frame; then the gain law on the whole block.
  double* drive = DetectorScratch();
  double state[2] = {mFastEnvelope, mSlowEnvelope};
  const double coefficients[4] = {mFastAttackCoef, mFastReleaseCoef, mSlowAttackCoef, mSlowReleaseCoef};
  // OptoDetector reads the fast and slow envelopes from state, updates them there and fills drive
  // frame by frame.
  OptoDetector(sidechain, nFrames, drive, state, coefficients, depth);
  mFastEnvelope = FlushDenormal(state[0]);
  mSlowEnvelope = FlushDenormal(state[1]);
  // The drive is shaped in place by tanh before OptoGains and the last-frame gain read it.
  TanhBlock(drive, nFrames);

  mMinGain = OptoGains(frames, drive, nFrames, kMinGain, mMakeup);
  if (nFrames > 0)
    mGain = std::max(1.0 - drive[nFrames - 1], kMinGain);
}
