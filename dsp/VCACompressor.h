#pragma once
// Feed-forward compressor: RMS detector, hard knee in the linear domain
// (the level above the threshold is divided by the ratio), automatic make-up.
#include "dsp/RmsDetectorModel.h"

class VCACompressor : public RmsDetectorModel
{
public:
  static constexpr double kMinGain = 0.0316228; // -30 dB

  void UpdateParameter(CompressorParamId id) override;
  void ProcessCore(double* frames, double* sidechain, int nFrames) override;

protected:
  double mMakeup = 1.0; // from the ratio and threshold
};
