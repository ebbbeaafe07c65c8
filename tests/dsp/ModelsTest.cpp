#include "dsp/MakeupGain.h"
#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr int kRate = 48000;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Probes that read the models' coefficients and states.
struct VCAProbe : VCACompressor
{
  using VCACompressor::mAttackCoef;
  using VCACompressor::mEnvelope;
  using VCACompressor::mHissA;
  using VCACompressor::mHissB;
  using VCACompressor::mReleaseCoef;
  using VCACompressor::mRmsLevel;
  using VCACompressor::mRmsRiseCoef;
};
struct ExpanderProbe : expander
{
  using expander::mEnvelope;
  using expander::mRmsLevel;
};
struct FETProbe : VintageFETCompressor
{
  using VintageFETCompressor::mAttackCoef;
  using VintageFETCompressor::mEnvelope;
  using VintageFETCompressor::mReleaseCoef;
};
struct OptoProbe : VintageOptoCompressor
{
  using VintageOptoCompressor::mFastAttackCoef;
  using VintageOptoCompressor::mFastEnvelope;
  using VintageOptoCompressor::mFastReleaseCoef;
  using VintageOptoCompressor::mSlowAttackCoef;
  using VintageOptoCompressor::mSlowEnvelope;
  using VintageOptoCompressor::mSlowReleaseCoef;
};

enum Model { kVCA, kFET, kOpto, kExp };

// The longest block these tests hand a model in one call.
constexpr int kMaxBlock = 4800;

std::unique_ptr<AudioCompressor> MakeModel(Model m)
{
  std::unique_ptr<AudioCompressor> c;
  switch (m) {
    case kVCA: c = std::make_unique<VCAProbe>(); break;
    case kFET: c = std::make_unique<FETProbe>(); break;
    case kOpto: c = std::make_unique<OptoProbe>(); break;
    default: c = std::make_unique<ExpanderProbe>(); break;
  }
  c->SetMaxBlockSize(kMaxBlock);
  return c;
}

// A ready model at 48 kHz with the given settings (positions 0..1).
std::unique_ptr<AudioCompressor> Prepared(Model m, double threshold, double ratio, int factor = 1)
{
  std::unique_ptr<AudioCompressor> c = MakeModel(m);
  c->SetSampleRate(kRate);
  c->SetOversampling(factor);
  c->SetAttack(0.0);
  c->SetRelease(0.0);
  c->SetRatio(ratio);
  c->SetThreshold(threshold);
  return c;
}

// Runs silence on the main input against a constant sidechain level on both
// channels until the detector has settled; returns the last block's gain.
double SettledGain(AudioCompressor& c, double sidechainLevel, double seconds = 3.0)
{
  const int block = 480;
  std::vector<double> frames(2 * block), sidechain(2 * block);
  double gain = 1.0;
  for (int done = 0; done < seconds * kRate; done += block) {
    std::fill(frames.begin(), frames.end(), 0.0);
    std::fill(sidechain.begin(), sidechain.end(), sidechainLevel);
    c.Process(frames.data(), block, sidechain.data());
    gain = c.GetGainReduction();
  }
  return gain;
}

std::vector<double> Sine(int frames, double level, double f = 440.0)
{
  std::vector<double> s(2 * frames);
  for (int i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = level * std::sin(2 * kPi * f * i / kRate);
  return s;
}

// m = sqrt(x) (T - T / R) t k with T = -60 t and R = 1 + 19 x, limited to -30,
// gives +|m| dB. OPTO: R = 20 and no sqrt(x).
TEST(MakeupGain, FollowsThresholdAndRatio)
{
  struct Case
  {
    double x, t, k, db;
  };
  const Case cases[] = {
    {1.0, 0.5, 0.78, 11.115},    // (-30 + 1.5) * 0.5 * 0.78
    {1.0, 1.0, 0.78, 30.0},      // -44.46, limited
    {0.25, 0.5, 0.78, 4.832609}, // R = 5.75: 0.5 * (-30 + 30 / 5.75) * 0.5 * 0.78
    {1.0, 0.5, 1.3, 18.525},
    {0.5, 0.2, 1.3, 1.996061},   // R = 10.5: sqrt(0.5) * (-12 + 12 / 10.5) * 0.2 * 1.3
    {0.0, 0.7, 1.3, 0.0},        // ratio at its lowest position
    {1.0, 0.0, 0.78, 0.0},       // threshold 0 dB
  };
  for (const Case& c : cases) {
    const double db = 20.0 * std::log10(MakeupGain::Factor(c.x, 1.0 + 19.0 * c.x, c.t, c.k));
    EXPECT_NEAR(db, c.db, 1e-5) << c.x << " " << c.t << " " << c.k;
  }
}

// The make-up factor follows whichever of threshold and ratio changed last:
// a model set in one order and changed afterwards gives the samples of one
// set directly.
TEST(MakeupGain, FollowsTheLastChange)
{
  for (Model model : {kVCA, kFET, kOpto}) {
    SCOPED_TRACE(model);
    auto direct = Prepared(model, 0.5, 1.0);
    auto ratioLater = Prepared(model, 0.5, 0.0), thresholdLater = Prepared(model, 0.0, 1.0);
    ratioLater->SetRatio(1.0);
    thresholdLater->SetThreshold(0.5);
    std::vector<double> expected = Sine(2000, 0.01), silence(expected.size(), 0.0);
    direct->SetExternalSidechain(true);
    direct->Process(expected.data(), 2000, std::vector<double>(silence).data());
    for (AudioCompressor* m : {ratioLater.get(), thresholdLater.get()}) {
      std::vector<double> frames = Sine(2000, 0.01);
      m->SetExternalSidechain(true);
      m->Process(frames.data(), 2000, std::vector<double>(silence).data());
      EXPECT_EQ(frames, expected);
    }
  }
}

// The models apply the make-up factor to everything they output: with no
// reduction (silent sidechain) the output is the make-up-free output of the
// same model scaled by it, sample by sample.
TEST(MakeupGain, ScalesEachModelsOutput)
{
  struct Case
  {
    Model model;
    double t, x, tRef, xRef, db;
  };
  const Case cases[] = {
    {kVCA, 0.5, 1.0, 0.5, 0.0, 11.115},
    {kVCA, 1.0, 1.0, 1.0, 0.0, 30.0},
    {kFET, 0.5, 1.0, 0.5, 0.0, 18.525},
    {kOpto, 0.5, 0.3, 0.0, 0.3, 18.525}, // (-30 + 1.5) * 0.5 * 1.3, whatever the ratio
    {kOpto, 1.0, 0.0, 0.0, 0.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.t << " " << c.x);
    auto a = Prepared(c.model, c.t, c.x), b = Prepared(c.model, c.tRef, c.xRef);
    a->SetExternalSidechain(true);
    b->SetExternalSidechain(true);
    std::vector<double> fa = Sine(2000, 0.01), fb = fa, sa(fa.size(), 0.0), sb = sa;
    a->Process(fa.data(), 2000, sa.data());
    b->Process(fb.data(), 2000, sb.data());
    EXPECT_EQ(a->GetGainReduction(), 1.0);
    for (int i = 100; i < 2000; i += 97)
      EXPECT_NEAR(fa[2 * i] / fb[2 * i], DbToGain(c.db), 1e-9 * DbToGain(c.db)) << i;
  }
}

// Settled gain for a constant sidechain level c on both channels.
// VCA: e = 1.41 * sqrt((2c)^2); g = (over / R + T) / (T + over).
TEST(StaticGainLaw, VCA)
{
  struct Case
  {
    double t, x, level, gain;
  };
  const double th30 = DbToGain(-30.0), th15 = DbToGain(-15.0);
  const Case cases[] = {
    {0.5, 1.0, 0.1, ((0.282 - th30) / 20 + th30) / 0.282},
    {0.25, 3.0 / 19.0, 0.2, ((0.564 - th15) / 4 + th15) / 0.564},
    {0.25, 1.0, 0.01, 1.0},                 // below the threshold
    {0.5, 0.0, 0.5, 1.0},                   // ratio 1
    {1.0, 1.0, 1e9, (1e6 * 2.82 / 20) / (1e6 * 2.82)}, // approaches 1 / R, above the -30 dB floor
  };
  for (const Case& c : cases) {
    auto m = Prepared(kVCA, c.t, c.x);
    EXPECT_NEAR(SettledGain(*m, c.level), c.gain, 1e-7) << c.t << " " << c.x << " " << c.level;
  }
}

// Expander: e as the VCA; g = (under / R + e) / (R under + e), at least 0.1.
TEST(StaticGainLaw, Expander)
{
  struct Case
  {
    double t, x, level, gain;
  };
  const double th30 = DbToGain(-30.0);
  const double e = 2.82 * 0.005, under = th30 - e;
  const Case cases[] = {
    {0.5, 1.0 / 19.0, 0.0, 0.25}, // silent sidechain: 1 / R^2
    {0.5, 2.0 / 19.0, 0.0, 1.0 / 9.0},
    {0.5, 1.0, 0.0, 0.1},         // 1 / 400, floored
    {0.5, 0.0, 0.0, 1.0},         // ratio 1
    {0.5, 1.0 / 19.0, 0.005, (under / 2 + e) / (2 * under + e)},
    {0.5, 1.0, 0.1, 1.0},         // above the threshold
  };
  for (const Case& c : cases) {
    auto m = Prepared(kExp, c.t, c.x);
    EXPECT_NEAR(SettledGain(*m, c.level), c.gain, 1e-7) << c.t << " " << c.x << " " << c.level;
  }
}

// FET on its external sidechain: e = c; g = 1 - tanh(2 (e D)^2), D = s x 400,
// s = 10^(-60 (1 - t) / 20); at least 0.0316228.
TEST(StaticGainLaw, FET)
{
  struct Case
  {
    double t, x, level, gain;
  };
  const double s30 = DbToGain(-30.0);
  const Case cases[] = {
    {0.5, 0.5, 0.1, 1 - std::tanh(2 * std::pow(0.1 * s30 * 200, 2))},
    {0.0, 1.0, 0.5, 1 - std::tanh(2 * std::pow(0.5 * 0.001 * 400, 2))}, // sensitivity 0.001 at 0 dB
    {1.0, 1.0, 0.1, 0.0316228},
    {0.5, 0.0, 0.9, 1.0}, // ratio at its lowest position: D = 0
  };
  for (const Case& c : cases) {
    auto m = Prepared(kFET, c.t, c.x);
    m->SetExternalSidechain(true);
    EXPECT_NEAR(SettledGain(*m, c.level), c.gain, 1e-7) << c.t << " " << c.x << " " << c.level;
  }
}

// OPTO: the shelf leaves DC alone, both envelopes settle on c;
// g = 1 - tanh(c D), D = s 200.
TEST(StaticGainLaw, Opto)
{
  struct Case
  {
    double t, level, gain;
  };
  const Case cases[] = {
    {0.5, 0.1, 1 - std::tanh(0.1 * DbToGain(-30.0) * 200)},
    {0.0, 0.5, 1 - std::tanh(0.5 * 0.001 * 200)},
    {1.0, 1.0, 0.0316228},
    {0.7, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    auto m = Prepared(kOpto, c.t, 0.0);
    EXPECT_NEAR(SettledGain(*m, c.level, 6.0), c.gain, 1e-7) << c.t << " " << c.level;
  }
}

TEST(VintageFETCompressor, DetectsItsOwnOutputUnlessTheSidechainIsExternal)
{
  const std::vector<double> input = Sine(4800, 0.3);
  auto run = [&](bool external, double sidechainLevel) {
    auto m = Prepared(kFET, 0.6, 0.8);
    m->SetExternalSidechain(external);
    std::vector<double> frames = input, sidechain = Sine(4800, sidechainLevel, 97.0);
    m->Process(frames.data(), 4800, sidechain.data());
    return frames;
  };
  EXPECT_EQ(run(false, 0.0), run(false, 0.9));
  EXPECT_NE(run(true, 0.0), run(true, 0.9));
  EXPECT_NE(run(false, 0.0), run(true, 0.0));
}

// The gain found for one frame scales the next: the first frame after
// construction passes with gain 1 whatever its level.
TEST(VintageFETCompressor, GainAppliesFromTheNextFrame)
{
  auto m = Prepared(kFET, 1.0, 1.0);
  FETProbe stages; // the same saturation stage, for the signal before the gain
  stages.SetSampleRate(kRate);
  std::vector<double> frames(2 * 8, 0.9), sidechain(2 * 8, 0.9);
  std::vector<double> reference = frames;
  stages.AudioSaturator::MixBandPass(reference.data(), 8);
  stages.AudioSaturator::Process(reference.data(), 8, 0.01);
  m->Process(frames.data(), 8, sidechain.data());
  const double makeup = DbToGain(30.0);
  EXPECT_NEAR(frames[0], reference[0] * makeup, 1e-13 * frames[0]); // g = 1 on the first frame
  EXPECT_LT(frames[2], reference[2] * makeup * 0.5);
}

TEST(VintageOptoCompressor, IgnoresAttackReleaseAndRatio)
{
  const std::vector<double> input = Sine(4800, 0.3);
  auto run = [&](double setting) {
    auto m = Prepared(kOpto, 0.6, setting);
    m->SetAttack(setting);
    m->SetRelease(setting);
    std::vector<double> frames = input, sidechain = input;
    m->Process(frames.data(), 4800, sidechain.data());
    return frames;
  };
  EXPECT_EQ(run(0.0), run(1.0));
}

// Every time constant is derived from the processing rate: after a change of
// the oversampling factor the coefficients at factor f, raised to the f-th
// power, equal those at factor 1 (the same time in seconds).
TEST(Followers, TimeConstantsStayTheSameInSeconds)
{
  VCAProbe vca;
  FETProbe fet;
  OptoProbe opto;
  for (AudioCompressor* m : std::initializer_list<AudioCompressor*>{&vca, &fet, &opto}) {
    m->SetSampleRate(kRate);
    m->SetAttack(0.3);
    m->SetRelease(0.6);
  }
  auto coefficients = [&] {
    return std::vector<double>{vca.mAttackCoef,      vca.mReleaseCoef,      vca.mRmsRiseCoef,
                               fet.mAttackCoef,      fet.mReleaseCoef,      opto.mFastAttackCoef,
                               opto.mFastReleaseCoef, opto.mSlowAttackCoef, opto.mSlowReleaseCoef};
  };
  const std::vector<double> base = coefficients();
  // The values at factor 1, from the models' time constants in seconds.
  const double expected[] = {
    std::exp(-1 / ((1 + 29 * 0.3) / 1000 * kRate)), std::exp(-1 / ((100 + 3900 * 0.6) / 1000 * kRate)),
    std::exp(-1 / (0.0825 * kRate)),                std::exp(-1 / ((0.02 + 0.78 * 0.3) * 1.5 / 1000 * kRate)),
    std::exp(-1 / ((50 + 1150 * 0.6) * 1.3 / 1000 * kRate)), std::pow(0.01, 1 / (0.010 * kRate)),
    std::pow(0.01, 1 / (0.060 * kRate)),            std::pow(0.01, 1 / (0.010 * kRate)),
    std::pow(0.01, 1 / (1.000 * kRate)),
  };
  for (size_t k = 0; k < base.size(); ++k)
    EXPECT_NEAR(base[k], expected[k], 1e-14) << k;

  for (int factor : {4, 2, 1, 2}) {
    SCOPED_TRACE(factor);
    for (AudioCompressor* m : std::initializer_list<AudioCompressor*>{&vca, &fet, &opto})
      m->SetOversampling(factor);
    const std::vector<double> now = coefficients();
    for (size_t k = 0; k < now.size(); ++k)
      EXPECT_NEAR(std::pow(now[k], factor), base[k], 1e-12) << k;
    EXPECT_EQ(vca.mHissA, 0x67452301u); // and the hiss restarts
    EXPECT_EQ(vca.mHissB, 0xEFCDAB89u);
  }
}

// A step in the sidechain reaches the same gain after the same time at
// every factor.
TEST(Followers, StepResponseIsIndependentOfTheFactor)
{
  for (Model model : {kVCA, kOpto}) {
    std::vector<double> gains;
    for (int factor : {1, 2, 4}) {
      auto m = Prepared(model, 0.5, 0.5, factor);
      m->SetAttack(0.5);
      gains.push_back(SettledGain(*m, 0.3, 0.01)); // 10 ms into the step
    }
    EXPECT_NEAR(gains[1], gains[0], 2e-3) << model;
    EXPECT_NEAR(gains[2], gains[0], 2e-3) << model;
    EXPECT_LT(gains[0], 0.9) << model;
  }
}

// One NaN or infinite sample on either input never makes later output NaN.
TEST(Robustness, NonFiniteInputDoesNotPoisonTheModels)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (Model model : {kVCA, kFET, kOpto, kExp}) {
    for (int factor : {1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << "model " << model << " factor " << factor);
      auto m = Prepared(model, 0.5, 0.5, factor);
      m->SetMix(0.5);
      m->SetExternalSidechain(model == kFET);
      for (int block = 0; block < 20; ++block) {
        std::vector<double> frames = Sine(256, 0.5), sidechain = Sine(256, 0.5);
        if (block == 3) {
          frames[17] = nan;
          frames[40] = inf;
          sidechain[18] = nan;
          sidechain[99] = -inf;
        }
        m->Process(frames.data(), 256, sidechain.data());
        for (double x : frames)
          ASSERT_TRUE(std::isfinite(x)) << "block " << block;
        const double gr = m->GetGainReduction();
        ASSERT_TRUE(gr > 0.0 && gr <= 1.0) << gr;
      }
    }
  }
}

// After a loud passage and long silence every follower is exactly zero, not
// a denormal (hiss off; the flush-to-zero mode is the caller's default).
TEST(Robustness, FollowersSettleToZeroInSilence)
{
  VCAProbe vca;
  ExpanderProbe exp;
  FETProbe fet;
  OptoProbe opto;
  for (AudioCompressor* m : std::initializer_list<AudioCompressor*>{&vca, &exp, &fet, &opto}) {
    m->SetMaxBlockSize(kMaxBlock);
    m->SetSampleRate(kRate);
    m->SetOversampling(2);
    m->SetThreshold(0.5);
    m->SetRatio(0.5);
    std::vector<double> frames = Sine(4800, 0.9), sidechain = frames;
    m->Process(frames.data(), 4800, sidechain.data());
    for (int block = 0; block < 20 * kRate / 4800; ++block) {
      std::fill(frames.begin(), frames.end(), 0.0);
      std::fill(sidechain.begin(), sidechain.end(), 0.0);
      m->Process(frames.data(), 4800, sidechain.data());
    }
  }
  EXPECT_EQ(vca.mRmsLevel, 0.0);
  EXPECT_EQ(vca.mEnvelope, 0.0);
  EXPECT_EQ(exp.mRmsLevel, 0.0);
  EXPECT_EQ(exp.mEnvelope, 0.0);
  EXPECT_EQ(fet.mEnvelope, 0.0);
  EXPECT_EQ(opto.mFastEnvelope, 0.0);
  EXPECT_EQ(opto.mSlowEnvelope, 0.0);
}

} // namespace
