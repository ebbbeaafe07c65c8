/*
 * Sets up a saturation stage. Init derives the filter coefficients from the sample rate and
 * restarts the hiss generator. Each pass copies drive, hiss and filter state into a SaturatorPass,
 * lets Saturate work on the frames and stores the state back.
 */
#include "dsp/AudioSaturator.h"

#include "dsp/Kernels.h"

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
  // Depends on mSampleRate, so it must run again after the rate changes. The 10 Hz and 1000 Hz
  // filters take the same coefficient pattern from their poles.
  const double dc = Pole(10.0, mSampleRate);
  mDCBlocker.SetCoefficients((1.0 + dc) * 0.5, -(1.0 + dc) * 0.5, dc);
  const double lp = Pole(6000.0, mSampleRate);
  mLowPass.SetCoefficients(1.0 - lp, 0.0, lp);
  const double hp = Pole(1000.0, mSampleRate);
  mHighPass.SetCoefficients((1.0 + hp) * 0.5, -(1.0 + hp) * 0.5, hp);
  mHissLevel = 4.656612873077393e-10;
  // Fixed seeds make the hiss the same after every Init.
  mHissA = kHissSeedA;
  mHissB = kHissSeedB;
}

void AudioSaturator::SetDrive(double drive)
{
  assert(drive > 0.0);
  mDrive = drive;
  // Lets a pass multiply by the inverse instead of dividing.
  mInvDrive = 1.0 / drive;
}

void AudioSaturator::Process(double* frames, int nFrames, double asymmetry)
{
  RunPass(frames, nFrames, asymmetry, false);
}

void AudioSaturator::MixBandPassAndProcess(double* frames, int nFrames, double asymmetry)
{
  RunPass(frames, nFrames, asymmetry, true);
}

void AudioSaturator::RunPass(double* frames, int nFrames, double asymmetry, bool band)
{
  SaturatorPass pass;
  pass.drive = mDrive;
  pass.invDrive = mInvDrive;
  pass.asymmetry = asymmetry;
  pass.band = band;
  pass.hiss = mHissOn;
  pass.hissA = mHissA;
  pass.hissB = mHissB;
  pass.hissLevel = mHissLevel;
  pass.dcBlocker = mDCBlocker.Begin();
  // The band filters are taken and stored back only for a band pass, so Process leaves their state
  // untouched.
  if (band) {
    pass.lowPass = mLowPass.Begin();
    pass.highPass = mHighPass.Begin();
  }
  Saturate(frames, nFrames, pass);
  mHissA = pass.hissA;
  mHissB = pass.hissB;
  mDCBlocker.End(pass.dcBlocker);
  if (band) {
    mLowPass.End(pass.lowPass);
    mHighPass.End(pass.highPass);
  }
}

void AudioSaturator::MixBandPass(double* frames, int nFrames)
{
  using Dsp::StereoVector;
  const StereoVector half(0.5);
  FirstOrderFilter::Kernel lp = mLowPass.Begin();
  FirstOrderFilter::Kernel hp = mHighPass.Begin();
  // Each frame becomes x + 0.5 x highPass(lowPass(x)), with both channels handled at once.
  for (int i = 0; i < nFrames; ++i) {
    const StereoVector x = StereoVector::Load(frames + 2 * i);
    (x + hp.Step(lp.Step(x)) * half).Store(frames + 2 * i);
  }
  mLowPass.End(lp);
  mHighPass.End(hp);
}
