/*
 * Runs one stereo block through a model. The block is clamped to the prepared size, and input and
 * sidechain are sanitised unless the caller flagged them checked. At factor 2 or 4, both are held
 * and filtered up, the model's ProcessCore works at the higher rate, the dry copy is mixed in and
 * the result is decimated back. Setters store a control value and hand its id to the model's
 * UpdateParameter. SetMaxBlockSize sizes the scratch buffers, so Process allocates none.
 */
#include "dsp/AudioCompressor.h"

#include "dsp/Kernels.h"
#include "dsp/ScopedFlushToZero.h"

#include <algorithm>
#include <cassert>
#include <cmath>

AudioCompressor::AudioCompressor()
{
  // Sizes the buffers for 512-frame blocks, so Process works before a caller sets its own block
  // size.
  SetMaxBlockSize(kDefaultMaxBlockSize);
}

void AudioCompressor::SetAttack(double attack)
{
  mAttack = attack;
  UpdateParameter(kCompAttack);
}

void AudioCompressor::SetRelease(double release)
{
  mRelease = release;
  UpdateParameter(kCompRelease);
}

void AudioCompressor::SetRatio(double ratio)
{
  mRatio = ratio;
  UpdateParameter(kCompRatio);
}

void AudioCompressor::SetThreshold(double threshold)
{
  mThreshold = threshold;
  UpdateParameter(kCompThreshold);
}

void AudioCompressor::SetOversampling(int factor)
{
  // Examples: 3 gives 2, 8 gives 4, and 0 or -1 gives 1.
  mOversampling = factor >= kMaxOversampling ? kMaxOversampling : factor >= 2 ? 2 : 1;
  DesignFilters();
  // Runs after the redesign. UpdateRate gives the saturator the base rate times the factor and
  // then re-enters SetSampleRate.
  UpdateRate();
}

void AudioCompressor::ResetFilters()
{
  mUpsampleFilter.reset();
  mSidechainUpsampleFilter.reset();
  mDownsampleFilter.reset();
  // After clearing, the filters are designed again for the current rate and factor.
  DesignFilters();
}

void AudioCompressor::UpdateRate()
{
  AudioSaturator& saturator = Saturator();
  saturator.SetRate(mSampleRate * mOversampling);
  saturator.Init();
  SetSampleRate(mSampleRate);
}

void AudioCompressor::SetMaxBlockSize(int maxFrames)
{
  assert(maxFrames >= 1);
  mMaxBlockSize = std::max(1, maxFrames);
  // At the default 512 frames this is 512 x 4 x 2 = 4096 doubles per stereo buffer, and 2048
  // detector values.
  const size_t size = static_cast<size_t>(mMaxBlockSize) * kMaxOversampling * 2;
  mUpsampled.assign(size, 0.0);
  mSidechainUpsampled.assign(size, 0.0);
  mDry.assign(size, 0.0);
  mDetector.assign(size / 2, 0.0);
}

// Anti-alias filters: stop band from the base rate's Nyquist frequency,
// 9 dB deep. Factor 1 runs no filter and designs none.
void AudioCompressor::DesignFilters()
{
  if (mOversampling < 2)
    return;
  // Cutoff as a fraction of the processing rate: (fs / 2) / (fs x f) = 1 / (2f), so 0.25 at factor
  // 2 and 0.125 at factor 4.
  const double cutoff = (mSampleRate * 0.5) / (static_cast<double>(mSampleRate) * mOversampling);
  mUpsampleFilter.setup(6, 1.0, cutoff, 9.0);
  mSidechainUpsampleFilter.setup(6, 1.0, cutoff, 9.0);
  mDownsampleFilter.setup(6, 1.0, cutoff, 9.0);
}

void AudioCompressor::Upsample(const double* in, double* out, const double* sidechainIn, double* sidechainOut,
                               int nFrames)
{
  processPairHeld(mUpsampleFilter, in, out, mSidechainUpsampleFilter, sidechainIn, sidechainOut, nFrames,
                  mOversampling);
}

void AudioCompressor::Downsample(double* in, double* out, int nOversampledFrames)
{
  const int f = mOversampling;
  mDownsampleFilter.process(nOversampledFrames, in);
  // Keeps the first of each f filtered frames: at factor 4, output frame i is frame 4i.
  for (int i = 0; i < nOversampledFrames / f; ++i) {
    out[2 * i] = in[2 * i * f];
    out[2 * i + 1] = in[2 * i * f + 1];
  }
}

namespace {

// out = wet * mix + dry * (1 - mix), in place on wet.
void Mix(double* wet, const double* dry, int nSamples, double mix)
{
  const double dryShare = 1.0 - mix;
  for (int i = 0; i < nSamples; ++i)
    wet[i] = wet[i] * mix + dry[i] * dryShare;
}

} // namespace

void AudioCompressor::Process(double* frames, int nFrames, double* sidechain)
{
  // The caller cuts its blocks to the prepared size.
  assert(nFrames <= mMaxBlockSize);
  // Still bounds the block where assert is compiled out.
  nFrames = std::min(nFrames, mMaxBlockSize);
  ScopedFlushToZero ftz;
  if (!mInputChecked)
    SanitiseSamples(frames, 2 * nFrames, kMaxInput);
  if (!mSidechainChecked)
    SanitiseSamples(sidechain, 2 * nFrames, kMaxInput);
  // With a wet share of 1 the dry share adds exactly nothing: skip the copy.
  const bool mixDry = mMix != 1.0;
  if (mOversampling >= 2) {
    const int n = mOversampling * nFrames;
    double* up = mUpsampled.data();
    Upsample(frames, up, sidechain, mSidechainUpsampled.data(), nFrames);
    // The dry copy is taken after upsampling and mixed in before decimation, so both shares pass
    // the same filters.
    if (mixDry)
      std::copy(up, up + 2 * n, mDry.data());
    ProcessCore(up, mSidechainUpsampled.data(), n);
    if (mixDry)
      Mix(up, mDry.data(), 2 * n, mMix);
    Downsample(up, frames, n);
  } else {
    if (mixDry)
      std::copy(frames, frames + 2 * nFrames, mDry.data());
    ProcessCore(frames, sidechain, nFrames);
    if (mixDry)
      Mix(frames, mDry.data(), 2 * nFrames, mMix);
  }
}
