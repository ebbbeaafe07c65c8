#pragma once
// Downward expander: unity at and above the threshold, falling towards
// 1 / ratio^2 below it, never below -20 dB. Same detector as the VCA model.
#include "dsp/RmsDetectorModel.h"

class expander : public RmsDetectorModel
{
public:
  static constexpr double kMinGain = 0.1; // -20 dB

  void ProcessCore(double* frames, double* sidechain, int nFrames) override;
};
