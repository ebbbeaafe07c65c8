#pragma once
// Feedback compressor: mid-band emphasis and asymmetric saturation, the
// detector reads the model's own output (or the external sidechain), and the
// gain found for one frame is applied to the next.
#include "dsp/AudioCompressor.h"
#include "dsp/AudioSaturator.h"

class VintageFETCompressor : public AudioCompressor, public AudioSaturator
{
public:
  static constexpr double kMinGain = 0.0316228; // -30 dB

  VintageFETCompressor();

  using AudioCompressor::Process;
  void SetSampleRate(int rate) override;
  void UpdateParameter(CompressorParamId id) override;
  void ProcessCore(double* frames, double* sidechain, int nFrames) override;

protected:
  AudioSaturator& Saturator() override { return *this; }

  double mAttackMs = 0.02;
  double mReleaseMs = 50.0;
  double mRatioValue = 1.0;
  double mSensitivity = 0.001;
  double mMakeup = 1.0; // from the ratio and threshold
  double mEnvelope = 0.0;
  int mRate = 44100;
  double mAttackCoef = 0.0;
  double mReleaseCoef = 0.0;
};
