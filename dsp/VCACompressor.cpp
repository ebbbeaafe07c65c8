/*
 * Runs the VCA model on a block: saturation, then the RMS envelope of the sidechain, then the gain
 * law per frame with make-up, keeping the block's lowest gain and the last frame's gain.
 */
#include "dsp/VCACompressor.h"

#include "dsp/GainLoop.h"
#include "dsp/Kernels.h"
#include "dsp/MakeupGain.h"

void VCACompressor::UpdateParameter(CompressorParamId id)
{
  RmsDetectorModel::UpdateParameter(id);
  // Only ratio and threshold feed the make-up, so only they recompute it.
  if (id == kCompRatio || id == kCompThreshold)
    mMakeup = MakeupGain::Factor(mRatio, mRatioValue, mThreshold, 0.78);
}

void VCACompressor::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::Process(frames, nFrames, 0.0);
  double* envelopes = DetectorScratch();
  FollowSidechain(sidechain, nFrames, envelopes);

  // The level above the threshold is divided by the ratio.
  const double inverseRatio = 1.0 / mRatioValue;
  mMinGain = VcaGains(frames, envelopes, nFrames, mThresholdLevel, inverseRatio, kMinGain, mMakeup);
  if (nFrames > 0) {
    using Dsp::StereoVector;
    const VcaGainLaw<StereoVector> law{StereoVector(mThresholdLevel), StereoVector(inverseRatio), StereoVector(kMinGain)};
    // VcaGains' result goes to mMinGain, so the last frame's gain is found again through the same
    // law on one lane; with nFrames 0 mGain keeps its previous value.
    mGain = law(StereoVector(envelopes[nFrames - 1])).Left();
  }
}
