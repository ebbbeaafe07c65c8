#pragma once
// Common part of the VCA compressor and the expander: a mean-square follower
// feeding an attack/release follower, with the timing and level settings
// both models map the same way.
#include "dsp/AudioCompressor.h"
#include "dsp/AudioSaturator.h"

class RmsDetectorModel : public AudioCompressor, public AudioSaturator
{
public:
  RmsDetectorModel();

  using AudioCompressor::Process;
  void SetSampleRate(int rate) override;
  void UpdateParameter(CompressorParamId id) override;

protected:
  static constexpr double kRmsTime = 0.0825; // s

  AudioSaturator& Saturator() override { return *this; }

  // Runs the mean-square and attack/release followers over nFrames
  // sidechain frames and writes the envelope of every frame.
  void FollowSidechain(const double* sidechain, int nFrames, double* envelopes);

  double mAttackMs = 1.0;
  double mReleaseMs = 100.0;
  double mRatioValue = 1.0;
  double mThresholdLevel = 1.0;
  double mEnvelope = 0.0;
  int mRate = 44100;
  double mAttackCoef = 0.0;
  double mReleaseCoef = 0.0;
  double mRmsLevel = 0.0;
  int mRmsRate = 44100;
  double mRmsRiseCoef = 0.0;
  double mRmsFallCoef = 0.0;
};
