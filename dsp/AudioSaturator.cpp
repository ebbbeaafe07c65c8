#include "dsp/AudioSaturator.h"

#include "dsp/FastTanh.h"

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
  const StereoVector drive(mDrive), invDrive(mInvDrive), asym(asymmetry);
  FirstOrderFilter::Memory dc = mDCBlocker.Load();
  for (int i = 0; i < nFrames; ++i) {
    const StereoVector x = StereoVector::Load(frames + 2 * i);
    const StereoVector u = asymmetry == 0.0 ? x * drive : (x * x * drive * asym + x) * drive;
    StereoVector y = FastTanh(u) * invDrive;
    if (mHissOn) {
      const double left = NextHiss();
      const double right = NextHiss();
      y = y + StereoVector(left, right);
    }
    mDCBlocker.Step(y, dc).Store(frames + 2 * i);
  }
  mDCBlocker.Save(dc);
}

void AudioSaturator::MixBandPass(double* frames, int nFrames)
{
  using Dsp::StereoVector;
  const StereoVector half(0.5);
  FirstOrderFilter::Memory lp = mLowPass.Load();
  FirstOrderFilter::Memory hp = mHighPass.Load();
  for (int i = 0; i < nFrames; ++i) {
    const StereoVector x = StereoVector::Load(frames + 2 * i);
    const StereoVector band = mHighPass.Step(mLowPass.Step(x, lp), hp);
    (x + band * half).Store(frames + 2 * i);
  }
  mLowPass.Save(lp);
  mHighPass.Save(hp);
}
