/*
 * Tests AudioSaturator through a probe subclass that makes its protected filters and hiss
 * generator public. It checks the one-pole coefficients at several rates, the hiss sequence and
 * its restart on Init, the waveshaping curve, the near-transparent lowest drive, silence with and
 * without hiss, DC removal, and the band-pass mix's response.
 */
#include "dsp/AudioSaturator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;

// The using declarations raise these protected members to public access so the tests can read
// them.
struct SaturatorProbe : AudioSaturator
{
  using AudioSaturator::mDCBlocker;
  using AudioSaturator::mHighPass;
  using AudioSaturator::mHissA;
  using AudioSaturator::mHissB;
  using AudioSaturator::mLowPass;
  using AudioSaturator::NextHiss;
};

double Pole(double f, int rate)
{
  // The frequency ratio is rounded to float before exp; matching to 1e-15 holds only if the
  // saturator rounds the same way.
  return std::exp(-2.0 * kPi * static_cast<double>(static_cast<float>(f) / static_cast<float>(rate)));
}

TEST(AudioSaturator, FilterCoefficientsFollowTheRate)
{
  for (int rate : {44100, 48000, 96000, 192000}) {
    SCOPED_TRACE(rate);
    SaturatorProbe s;
    s.SetRate(rate);
    s.Init();
    // Poles for the 10 Hz DC blocker, the 6 kHz low pass and the 1 kHz high pass.
    const double dc = Pole(10.0, rate), lp = Pole(6000.0, rate), hp = Pole(1000.0, rate);
    EXPECT_NEAR(s.mDCBlocker.B1(), dc, 1e-15);
    // High-pass form: a0 = (1 + p) / 2 and a1 = −a0, so a constant input gives zero.
    EXPECT_NEAR(s.mDCBlocker.A0(), (1 + dc) / 2, 1e-15);
    EXPECT_NEAR(s.mDCBlocker.A1(), -(1 + dc) / 2, 1e-15);
    EXPECT_NEAR(s.mLowPass.B1(), lp, 1e-15);
    EXPECT_NEAR(s.mLowPass.A0(), 1 - lp, 1e-15);
    EXPECT_EQ(s.mLowPass.A1(), 0.0);
    EXPECT_NEAR(s.mHighPass.B1(), hp, 1e-15);
    EXPECT_NEAR(s.mHighPass.A0(), (1 + hp) / 2, 1e-15);
    EXPECT_NEAR(s.mHighPass.A1(), -(1 + hp) / 2, 1e-15);
  }
}

// The first values of the generator, from A = 0x67452301, B = 0xEFCDAB89:
// b = B; A ^= b; B = A + b; value = b (signed) * 2^-31 * 1e-5.
TEST(AudioSaturator, HissSequenceRestartsOnEveryInit)
{
  const std::int32_t expected[] = {-271733879, 2018915345, 1765077162, 52378845};
  SaturatorProbe s;
  // The second round checks that SetRate followed by Init restarts the sequence from its first
  // value.
  for (int round = 0; round < 2; ++round) {
    for (std::int32_t b : expected)
      EXPECT_DOUBLE_EQ(s.NextHiss(), b * 4.656612873077393e-10 * 1e-5);
    s.SetRate(96000);
    s.Init();
  }
}

// First output sample with zeroed filter memory: a0 * (y + 1e-23).
TEST(AudioSaturator, CurveBeforeTheDcBlocker)
{
  struct Case
  {
    double drive, asymmetry, x, y;
  };
  // With drive d and asymmetry a, y = tanh((x + a·d·x²)·d) / d. At d = 1, a = 0 and x = 1 this
  // gives tanh(1) = 0.76159….
  const Case cases[] = {
    {1.0, 0.0, 1.0, 0.7615941559557649},
    {1.0, 0.0, -0.5, std::tanh(-0.5)},
    {1.0, 0.01, 0.8, std::tanh(0.8 * 0.8 * 0.01 + 0.8)},
    {1.0, 0.01, -0.8, std::tanh(0.8 * 0.8 * 0.01 - 0.8)}, // the even term bends both half-waves the same way
    {0.5, 0.01, 0.9, std::tanh((0.9 * 0.9 * 0.5 * 0.01 + 0.9) * 0.5) / 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drive << " " << c.asymmetry << " " << c.x);
    SaturatorProbe s;
    s.SetDrive(c.drive);
    double frame[2] = {c.x, c.x};
    s.Process(frame, 1, c.asymmetry);
    EXPECT_NEAR(frame[0], s.mDCBlocker.A0() * c.y, 1e-15);
    EXPECT_EQ(frame[0], frame[1]);
  }
}

TEST(AudioSaturator, SmallestDriveIsNearlyTransparent)
{
  SaturatorProbe s;
  s.SetDrive(std::pow(10.0, -36.0 / 20.0));
  FirstOrderFilter dcOnly;
  dcOnly.SetCoefficients(s.mDCBlocker.A0(), s.mDCBlocker.A1(), s.mDCBlocker.B1());
  std::vector<double> a(2 * 4410), b;
  for (int i = 0; i < 4410; ++i)
    a[2 * i] = a[2 * i + 1] = 0.5 * std::sin(2 * kPi * 440.0 * i / 44100.0);
  b = a;
  s.Process(a.data(), 4410, 0.0);
  dcOnly.Process(b.data(), 4410);
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_NEAR(a[i], b[i], 5e-5) << i; // tanh(u) / u - 1 = -u^2 / 3 at most -2e-5
}

TEST(AudioSaturator, SilenceGivesTheDcBlockedHissOrNothing)
{
  for (bool hiss : {false, true}) {
    SCOPED_TRACE(hiss);
    // reference is a fresh probe, so its NextHiss yields the same sequence s draws from. Filling
    // expected in interleaved order gives left the first value and right the second.
    SaturatorProbe s, reference;
    s.SetHiss(hiss);
    FirstOrderFilter dc;
    dc.SetCoefficients(s.mDCBlocker.A0(), s.mDCBlocker.A1(), s.mDCBlocker.B1());
    std::vector<double> out(2 * 2000, 0.0), expected(2 * 2000);
    for (double& x : expected)
      x = hiss ? reference.NextHiss() : 0.0;
    // On silence the curve yields 0, so the output is the hiss passed through the DC blocker
    // alone.
    dc.Process(expected.data(), 2000);
    s.Process(out.data(), 2000, 0.0);
    double peak = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
      // The DC blocker may run with a fused multiply-add: rounding apart.
      ASSERT_NEAR(out[i], expected[i], 1e-19) << i;
      peak = std::max(peak, std::fabs(out[i]));
    }
    if (hiss) {
      EXPECT_LT(peak, 1.1e-5); // hiss peak 1e-5, plus the high-pass's overshoot
      EXPECT_GT(peak, 1e-6);
      EXPECT_NE(out[0], out[1]); // each channel has its own values
    } else {
      EXPECT_LT(peak, 1e-22); // the anti-denormal offsets only
    }
  }
}

TEST(AudioSaturator, DcBlockerRemovesAnOffset)
{
  SaturatorProbe s;
  // One second of a 0.1 offset at the default 44100 rate.
  std::vector<double> block(2 * 44100, 0.1);
  s.Process(block.data(), 44100, 0.01);
  EXPECT_NEAR(block[0], 0.1, 0.01);
  // A 10 Hz pole over one second is about 63 time constants, so the offset has decayed to almost
  // nothing.
  EXPECT_LT(std::fabs(block.back()), 1e-12);
}

// Input plus half of its 1-6 kHz band, against the analytic responses of the
// two one-pole filters.
TEST(AudioSaturator, MixBandPassAddsHalfTheMidBand)
{
  const int rate = 48000;
  for (double f : {50.0, 2500.0, 5000.0, 16000.0}) {
    SCOPED_TRACE(f);
    SaturatorProbe s;
    s.SetRate(rate);
    s.Init();
    const double lp = Pole(6000.0, rate), hp = Pole(1000.0, rate);
    const std::complex<double> z1 = std::polar(1.0, -2 * kPi * f / rate);
    // h = 1 + 0.5 · LP · HP, with LP = (1 − lp) / (1 − lp·z⁻¹) and HP = (1 + hp)/2 · (1 − z⁻¹) /
    // (1 − hp·z⁻¹).
    const std::complex<double> h = 1.0 + 0.5 * ((1 - lp) / (1.0 - lp * z1)) * ((1 + hp) / 2 * (1.0 - z1) / (1.0 - hp * z1));
    const int n = 48000;
    std::vector<double> x(2 * n);
    for (int i = 0; i < n; ++i)
      x[2 * i] = x[2 * i + 1] = std::sin(2 * kPi * f * i / rate);
    s.MixBandPass(x.data(), n);
    double sum = 0.0;
    // Only the second half is measured, to skip the filters' start-up. sqrt(2 × mean square) is
    // the amplitude of a sine, and for a unit input that equals |h|.
    for (int i = n / 2; i < n; ++i)
      sum += x[2 * i] * x[2 * i];
    EXPECT_NEAR(std::sqrt(2 * sum / (n / 2)), std::abs(h), 2e-3);
  }
}

} // namespace
