#include "dsp/AudioSaturator.h"

#include "dsp/TanhBlock.h"

#include <cassert>
#include <cmath>

namespace {

// e^(-2 pi f / fs), with f / fs formed in single precision.
double Pole(double frequency, int rate)
{
  const double ratio = static_cast<double>(static_cast<float>(frequency) / static_cast<float>(rate));
  return std::pow(2.718281828459045, -6.283185307179586 * ratio);
}

} // namespace

AudioSaturator::AudioSaturator()
{
  Init();
}

void AudioSaturator::Init()
{
  assert(mSampleRate > 0);
  const double dc = Pole(10.0, mSampleRate);
  mDCBlocker.SetCoefficients((1.0 + dc) * 0.5, -(1.0 + dc) * 0.5, dc);
  const double lp = Pole(6000.0, mSampleRate);
  mLowPass.SetCoefficients(1.0 - lp, 0.0, lp);
  const double hp = Pole(1000.0, mSampleRate);
  mHighPass.SetCoefficients((1.0 + hp) * 0.5, -(1.0 + hp) * 0.5, hp);
  mHissLevel = 4.656612873077393e-10;
  mHissA = kHissSeedA;
  mHissB = kHissSeedB;
}

void AudioSaturator::SetDrive(double drive)
{
  assert(drive > 0.0);
  mDrive = drive;
  mInvDrive = 1.0 / drive;
}

void AudioSaturator::Process(double* frames, int nFrames, double asymmetry)
{
  using Dsp::StereoVector;
  const int n = 2 * nFrames;
  const double drive = mDrive;
  if (asymmetry == 0.0) {
    for (int i = 0; i < n; ++i)
      frames[i] = frames[i] * drive;
  } else {
    for (int i = 0; i < n; ++i)
      frames[i] = (frames[i] * frames[i] * drive * asymmetry + frames[i]) * drive;
  }
  TanhBlock(frames, n);

  const StereoVector invDrive(mInvDrive);
  FirstOrderFilter::Kernel dc = mDCBlocker.Begin();
  if (mHissOn) {
    std::uint32_t a = mHissA, b = mHissB;
    const double level = mHissLevel;
    for (int i = 0; i < nFrames; ++i) {
      const double left = HissStep(a, b, level);
      const double right = HissStep(a, b, level);
      dc.Step(StereoVector::Load(frames + 2 * i) * invDrive + StereoVector(left, right)).Store(frames + 2 * i);
    }
    mHissA = a;
    mHissB = b;
  } else {
    for (int i = 0; i < nFrames; ++i)
      dc.Step(StereoVector::Load(frames + 2 * i) * invDrive).Store(frames + 2 * i);
  }
  mDCBlocker.End(dc);
}

void AudioSaturator::MixBandPass(double* frames, int nFrames)
{
  using Dsp::StereoVector;
  const StereoVector half(0.5);
  FirstOrderFilter::Kernel lp = mLowPass.Begin();
  FirstOrderFilter::Kernel hp = mHighPass.Begin();
  for (int i = 0; i < nFrames; ++i) {
    const StereoVector x = StereoVector::Load(frames + 2 * i);
    (x + hp.Step(lp.Step(x)) * half).Store(frames + 2 * i);
  }
  mLowPass.End(lp);
  mHighPass.End(hp);
}
