/*
 * Runs the expander on a block: saturation, the RMS envelope of the sidechain, then the expander
 * gain law per frame, keeping the block's lowest gain and the last frame's gain.
 */
#include "dsp/expander.h"

#include "dsp/GainLoop.h"
#include "dsp/Kernels.h"

void expander::ProcessCore(double* frames, double* sidechain, int nFrames)
{
  AudioSaturator::Process(frames, nFrames, 0.0);
  double* envelopes = DetectorScratch();
  FollowSidechain(sidechain, nFrames, envelopes);

  // Unity at and above the threshold; towards 1 / R^2 below it.
  const double inverseRatio = 1.0 / mRatioValue;
  mMinGain = ExpanderGains(frames, envelopes, nFrames, mThresholdLevel, mRatioValue, inverseRatio, kMinGain);
  if (nFrames > 0) {
    using Dsp::StereoVector;
    const ExpanderGainLaw<StereoVector> law{StereoVector(mThresholdLevel), StereoVector(mRatioValue),
                                            StereoVector(inverseRatio), StereoVector(kMinGain)};
    // The last envelope goes through the same law on one lane so that mGain matches the final
    // frame; with nFrames 0 mGain keeps its previous value.
    mGain = law(StereoVector(envelopes[nFrames - 1])).Left();
  }
}
