#pragma once
// Soft saturation with an optional low hiss and a 10 Hz DC blocker, plus the
// parallel 1-6 kHz emphasis some models run before it. Works on interleaved
// stereo frames at the model's processing rate (base rate x oversampling).
#include "dsp/FirstOrderFilter.h"

#include <cstdint>

class AudioSaturator
{
public:
  AudioSaturator();

  // Derives the filter coefficients from the rate and restarts the hiss
  // generator; the filter memory is kept.
  void Init();

  // Saturation, hiss and DC blocking in place. asymmetry adds an even-order
  // term (0 or a small positive value).
  void Process(double* frames, int nFrames, double asymmetry);

  // Adds half of the 1-6 kHz band of the frames to them, in place.
  void MixBandPass(double* frames, int nFrames);

  // MixBandPass, then Process, in one pass over the frames.
  void MixBandPassAndProcess(double* frames, int nFrames, double asymmetry);

  // Processing rate in Hz; takes effect at the next Init().
  void SetRate(int rate) { mSampleRate = rate; }
  int GetRate() const { return mSampleRate; }

  // Linear drive factor, 10^(-36/20) to 1; the output is scaled back by 1 / drive.
  void SetDrive(double drive);
  double GetDrive() const { return mDrive; }

  void SetHiss(bool on) { mHissOn = on; }
  bool GetHiss() const { return mHissOn; }

protected:
  static constexpr std::uint32_t kHissSeedA = 0x67452301u;
  static constexpr std::uint32_t kHissSeedB = 0xEFCDAB89u;

  // One step of the hiss generator on state words a and b: a value of peak
  // 1e-5 (-100 dBFS) when scaled by level (2^-31).
  static double HissStep(std::uint32_t& a, std::uint32_t& b, double level)
  {
    const std::uint32_t old = b;
    a ^= old;
    b = a + old;
    return level * 1e-5 * static_cast<double>(static_cast<std::int32_t>(old));
  }
  double NextHiss() { return HissStep(mHissA, mHissB, mHissLevel); }

  void RunPass(double* frames, int nFrames, double asymmetry, bool band);

  FirstOrderFilter mDCBlocker;
  int mSampleRate = 44100;
  double mDrive = 1.0;
  double mInvDrive = 1.0;
  FirstOrderFilter mHighPass;
  FirstOrderFilter mLowPass;
  std::uint32_t mHissA = kHissSeedA;
  std::uint32_t mHissB = kHissSeedB;
  double mHissLevel = 4.656612873077393e-10; // 2^-31
  bool mHissOn = false;
};
