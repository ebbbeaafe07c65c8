/*
 * Measures each block's RMS or peak level and, only when it beats the running maximum, sets the
 * gain that brings it to the target (boost capped at kMaxBoostDb). That gain is then smoothed
 * sample by sample, rising slowly and falling fast.
 */
#include "dsp/AutoGainDetector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// Samples beyond +120 dBFS are taken as +120 dBFS so the sum of squares stays finite.
constexpr double kMaxSample = 1e6;
}

void AutoGainDetector::Reset(int sampleRate, double targetDb)
{
  SetSampleRate(sampleRate);
  mTargetDb = targetDb;
  mMode = 1.0;
  mMaxDb = -60.0;
  mOutput = 0.0;
}

void AutoGainDetector::SetSampleRate(int rate)
{
  assert(rate > 0);
  mSampleRate = rate;
  mRiseCoef = std::exp(-1.0 / rate);
  mFallCoef = std::exp(-1.0 / (rate * 0.01));
}

double AutoGainDetector::Process(int nSamples, const double* samples)
{
  assert(nSamples >= 1);
  double peak = 0.0;
  double sum = 0.0;
  for (int i = 0; i < nSamples; ++i) {
    double x = std::fabs(samples[i]);
    // The negated test also catches NaN: large finite samples clamp to kMaxSample, while NaN and
    // infinities become 0.
    if (!(x <= kMaxSample))
      x = std::isfinite(samples[i]) ? kMaxSample : 0.0;
    peak = std::max(peak, x);
    sum += x * x;
  }
  const double level = mMode == 1.0 ? std::fabs(std::sqrt(sum / nSamples)) : peak;
  // A silent block gives -inf dB, which never raises the maximum.
  const double levelDb = std::log(level) * 8.685889638065037;
  if (levelDb > mMaxDb) {
    mMaxDb = levelDb;
    const double correctionDb = std::min(mTargetDb - levelDb, kMaxBoostDb);
    // 0.1151292546497 is ln 10 / 20 (dB to linear). Example: target -18 dB, level -30 dB gives 12
    // dB, a gain of about 3.98.
    mGain = std::exp(correctionDb * 0.1151292546497);
  }
  const double v = std::fabs(mGain);
  double out = mOutput;
  for (int i = 0; i < nSamples; ++i) {
    const double c = v > out ? mRiseCoef : mFallCoef;
    out = (1.0 - c) * v + c * out;
  }
  mOutput = out;
  return mOutput;
}

double AutoGainDetector::GetOutputDb() const
{
  const double db = std::log(std::fabs(mOutput)) * 8.685889638065037;
  // A zero output gives log(0) = -inf, which falls to kFloorDb.
  return db > kFloorDb ? db : kFloorDb;
}
