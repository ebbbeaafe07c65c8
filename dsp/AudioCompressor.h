#pragma once
// Base of the dynamics models: the frame around a model's gain computer.
// A block goes through an optional oversampling path (zero-order hold and
// Chebyshev type II anti-imaging / anti-alias filters), the gain computer,
// the dry/wet mix at the processing rate and decimation; the block's lowest
// gain is reported afterwards. Frames are interleaved stereo doubles.
#include "dsp/AudioSaturator.h"
#include "platform/dspfilters/ChebyIILowPass.h"

#include <vector>

enum CompressorParamId
{
  kCompAttack = 0,
  kCompRelease = 1,
  kCompRatio = 2,
  kCompThreshold = 3
};

class AudioCompressor
{
public:
  static constexpr int kMaxOversampling = 4;
  static constexpr int kDefaultMaxBlockSize = 512;

  AudioCompressor();
  virtual ~AudioCompressor() = default;
  AudioCompressor(const AudioCompressor&) = delete;
  AudioCompressor& operator=(const AudioCompressor&) = delete;

  // Lowest gain factor of the last Process call (1.0 = no reduction).
  virtual double GetGainReduction() { return mMinGain; }
  // Base sample rate in Hz. Clears the detector and anti-alias filter state
  // and re-derives every rate-dependent coefficient.
  virtual void SetSampleRate(int rate) { mSampleRate = rate; }
  // Control positions 0..1.
  virtual void SetAttack(double attack);
  virtual void SetRelease(double release);
  virtual void SetRatio(double ratio);
  // Threshold depth 0..1: -(threshold in dB) / 60.
  virtual void SetThreshold(double threshold);
  // Wet share 0..1.
  virtual void SetMix(double mix) { mMix = mix; }
  // 1, 2 or 4: below 2 selects 1, 3 selects 2, above 4 selects 4.
  virtual void SetOversampling(int factor);
  virtual void SetExternalSidechain(bool external) { mExternalSidechain = external; }
  // Set by a caller whose sidechain samples are always finite and of
  // moderate size (for example limited to +-kMaxInput before its own
  // filters): Process then skips its own check of the sidechain. Off by
  // default.
  void SetSidechainChecked(bool checked) { mSidechainChecked = checked; }
  // Set by a caller that passes frames already limited to +-kMaxInput with
  // non-finite samples replaced by 0: Process skips its own check of them.
  // Off by default.
  void SetInputChecked(bool checked) { mInputChecked = checked; }
  virtual void ResetFilters();
  virtual void UpdateParameter(CompressorParamId id) = 0;
  // The model's gain computer, in place on nFrames frames at the processing rate.
  virtual void ProcessCore(double* frames, double* sidechain, int nFrames) = 0;
  virtual void UpdateRate();

  // Sizes the scratch buffers for blocks of up to maxFrames frames (outside
  // the audio path).
  void SetMaxBlockSize(int maxFrames);
  int GetMaxBlockSize() const { return mMaxBlockSize; }

  // One block of at most the prepared size: frames (nFrames stereo frames)
  // is processed in place; the sidechain has the same length and may be
  // overwritten. Allocates nothing.
  void Process(double* frames, int nFrames, double* sidechain);

  int GetSampleRate() const { return mSampleRate; }
  int GetOversampling() const { return mOversampling; }
  double GetMix() const { return mMix; }

protected:
  // Largest sample magnitude let into the model (+120 dBFS): keeps squares
  // and followers finite.
  static constexpr double kMaxInput = 1e6;

  // The saturation stage of the model object.
  virtual AudioSaturator& Saturator() = 0;

  // A prepared buffer of one value per frame at the processing rate, for
  // the gain computers' per-frame detector values.
  double* DetectorScratch() { return mDetector.data(); }

  // Zero-order hold to mOversampling x nFrames frames, then each signal's
  // anti-imaging filter (the signal and its sidechain side by side).
  void Upsample(const double* in, double* out, const double* sidechainIn, double* sidechainOut, int nFrames);
  void Downsample(double* in, double* out, int nOversampledFrames);

  int mSampleRate = 44100;
  double mAttack = 0.0;
  double mRelease = 0.0;
  double mRatio = 0.0;
  double mThreshold = 0.0;
  double mMix = 1.0;
  double mGain = 1.0;
  double mMinGain = 1.0;
  int mOversampling = 1;
  bool mExternalSidechain = false;
  bool mSidechainChecked = false;
  bool mInputChecked = false;
  Dsp::ChebyIILowPass<6, 2> mUpsampleFilter;
  Dsp::ChebyIILowPass<6, 2> mSidechainUpsampleFilter;
  Dsp::ChebyIILowPass<6, 2> mDownsampleFilter;

private:
  void DesignFilters();

  int mMaxBlockSize = 0;
  std::vector<double> mUpsampled;          // kMaxOversampling x max block, stereo
  std::vector<double> mSidechainUpsampled; // same size
  std::vector<double> mDry;                // same size
  std::vector<double> mDetector;           // kMaxOversampling x max block, one value per frame
};

// Snaps a follower or envelope state in the denormal range to zero.
inline double FlushDenormal(double state)
{
  return (state < 1e-30 && state > -1e-30) ? 0.0 : state;
}
