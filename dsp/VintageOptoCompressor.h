#pragma once
// Feed-forward compressor with a high-shelved sidechain and a two-speed
// envelope of fixed timing; attack, release and ratio are not used.
#include "dsp/AudioCompressor.h"
#include "dsp/AudioSaturator.h"
#include "platform/dspfilters/CookbookHighShelf.h"

class VintageOptoCompressor : public AudioCompressor, public AudioSaturator
{
public:
  static constexpr double kMinGain = 0.0316228; // -30 dB

  VintageOptoCompressor();

  using AudioCompressor::Process;
  void SetSampleRate(int rate) override;
  void UpdateParameter(CompressorParamId id) override;
  void ProcessCore(double* frames, double* sidechain, int nFrames) override;

protected:
  // Envelope times in ms: each coefficient covers 99 % of a step in that time.
  static constexpr double kFastAttackMs = 10.0;
  static constexpr double kSlowAttackMs = 10.0;
  static constexpr double kFastReleaseMs = 60.0;
  static constexpr double kSlowReleaseMs = 1000.0;

  AudioSaturator& Saturator() override { return *this; }

  // Sidechain shelf corner; at low rates it stays below 0.49 of the rate.
  static constexpr double kShelfCornerHz = 1000.0;
  static constexpr double kMaxDesignFraction = 0.49;

  double mSensitivity = 0.001;
  double mMakeup = 1.0;
  double mFastEnvelope = 0.0;
  int mFastRate = 44100;
  double mFastAttackCoef = 0.0;
  double mFastReleaseCoef = 0.0;
  double mSlowEnvelope = 0.0;
  int mSlowRate = 44100;
  double mSlowAttackCoef = 0.0;
  double mSlowReleaseCoef = 0.0;
  Dsp::CookbookHighShelf<2> mSidechainShelf;
};
