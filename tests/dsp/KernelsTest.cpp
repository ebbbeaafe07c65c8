// The hot loops' dispatched forms (AVX2 with fused multiply-add where the
// processor has it) against their portable forms.
#include "dsp/DetectorLoops.h"
#include "dsp/Kernels.h"
#include "dsp/TanhBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A linear congruential step updates the 32-bit seed, which read as a signed integer and divided
// by 2^31 lies in [-1, 1) before scaling by level, so the same seed always gives the same input.
std::vector<double> Noise(int n, double level, std::uint32_t seed)
{
  std::vector<double> v(n);
  for (double& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = level * static_cast<std::int32_t>(seed) / 2147483648.0;
  }
  return v;
}

// Inputs up to ±12 reach deep into saturation, and counts from 1 to 8 plus 1001 cover short and
// long runs; each form must stay within 1e-15 of std::tanh at every sample.
TEST(Kernels, TanhBlockFormsStayWithinTheStatedAccuracy)
{
  for (int count : {1, 2, 3, 5, 8, 1001}) {
    std::vector<double> x = Noise(count, 12.0, 7u + count), a = x, b = x;
    TanhBlock(a.data(), count);
    TanhBlockPortable(b.data(), count);
    for (int i = 0; i < count; ++i) {
      ASSERT_NEAR(a[i], std::tanh(x[i]), 1e-15) << x[i];
      ASSERT_NEAR(b[i], std::tanh(x[i]), 1e-15) << x[i];
    }
  }
}

// The VCA detector's two followers written out, frame by frame.
TEST(Kernels, RmsDetectorFollowsItsFormula)
{
  // The formula below reads c[0] for the power follower, and c[2] or c[3] for the envelope as it
  // rises or falls; c[1] equals c[0] here.
  const double c[4] = {0.9997, 0.9997, 0.99, 0.9999};
  // Lengths around the detector's chunks of 16 frames and its vectors.
  for (int n : {1, 3, 15, 16, 17, 33, 63, 64, 67, 1000}) {
    const std::vector<double> sidechain = Noise(2 * n, 0.5, 3u + n);
    std::vector<double> fast(n), portable(n);
    double s1[2] = {0.01, 0.02}, s2[2] = {0.01, 0.02};
    RmsDetector(sidechain.data(), n, fast.data(), s1, c);
    RunRmsDetector<ScalarLane, Dsp::StereoVector, 2>(sidechain.data(), n, portable.data(), s2, c);
    double level = 0.01, env = 0.02;
    for (int i = 0; i < n; ++i) {
      // From the start state, a channel sum of 0.5 gives level 0.9997·0.01 + 0.0003·0.25 =
      // 0.010072 and in ≈ 0.1415. That exceeds env 0.02, so env = 0.99·0.02 + 0.01·0.1415 ≈
      // 0.0212.
      const double sum = sidechain[2 * i] + sidechain[2 * i + 1];
      level = c[0] * level + (1.0 - c[0]) * sum * sum;
      const double in = 1.41 * std::sqrt(level);
      const double k = in > env ? c[2] : c[3];
      env = k * env + (1.0 - k) * in;
      ASSERT_NEAR(fast[i], env, 1e-12 * env) << n << " " << i;
      ASSERT_NEAR(portable[i], env, 1e-12 * env) << n << " " << i;
    }
    // The state array carries the level in [0] and the envelope in [1] between calls, so both must
    // end at the values the formula reached on the last frame.
    EXPECT_NEAR(s1[0], level, 1e-12 * level);
    EXPECT_NEAR(s2[1], env, 1e-12 * env);
  }
}

TEST(Kernels, DetectorsMatchTheirPortableForms)
{
  const std::vector<double> sidechain = Noise(2 * 3000, 0.5, 3u);
  const double optoCases[3][4] = {
    {0.99, 0.999, 0.99, 0.99999}, {0.999, 0.99, 0.99, 0.99999}, {0.99, 0.999, 0.99999, 0.99}};
  std::vector<double> fast(3000), portable(3000);

  // Equal rise and fall (the models' case) and unequal ones take different loops.
  const double rmsCases[2][4] = {{0.9997, 0.9997, 0.99, 0.9999}, {0.99, 0.9999, 0.99, 0.9999}};
  for (const auto& rmsCoefficients : rmsCases) {
    double s1[2] = {0.01, 0.02}, s2[2] = {0.01, 0.02};
    RmsDetector(sidechain.data(), 3000, fast.data(), s1, rmsCoefficients);
    RunRmsDetector<ScalarLane, Dsp::StereoVector, 2>(sidechain.data(), 3000, portable.data(), s2, rmsCoefficients);
    for (int i = 0; i < 3000; ++i)
      ASSERT_NEAR(fast[i], portable[i], 1e-13 * portable[i]) << i;
    EXPECT_NEAR(s1[0], s2[0], 1e-13 * s2[0]);
  }

  // The model's coefficients (attack faster than release) and others, which
  // take different loops.
  for (const auto& optoCoefficients : optoCases) {
    double o1[2] = {0.0, 0.0}, o2[2] = {0.0, 0.0};
    // Both forms get the same coefficient row and the same 6.3, and start from zeroed state; both
    // state values are compared afterwards.
    OptoDetector(sidechain.data(), 3000, fast.data(), o1, optoCoefficients, 6.3);
    RunOptoDetector<ScalarLane>(sidechain.data(), 3000, portable.data(), o2, optoCoefficients, 6.3);
    for (int i = 0; i < 3000; ++i)
      ASSERT_NEAR(fast[i], portable[i], 1e-13 * portable[i]) << i;
    EXPECT_NEAR(o1[0], o2[0], 1e-13 * o2[0]);
    EXPECT_NEAR(o1[1], o2[1], 1e-13 * o2[1]);
  }
}

TEST(Kernels, FetLoopMatchesItsPortableForm)
{
  // Without external the detector reads the frames already scaled by the gain; with it, the
  // separate sidechain, as ReferenceFetLoop spells out.
  for (bool external : {false, true}) {
    const std::vector<double> input = Noise(2 * 2000, 0.6, 11u), sidechain = Noise(2 * 2000, 0.4, 5u);
    std::vector<double> a = input, b = input;
    double s1[2] = {0.0, 1.0}, s2[2] = {0.0, 1.0};
    // State starts at envelope 0 and gain 1. The return is the lowest gain of the run, which noise
    // at 0.6 with depth 3 must pull below 0.9.
    const double lowA = FetLoop(a.data(), sidechain.data(), 2000, external, s1, 0.9, 0.999, 3.0, 2.0, 0.0316228);
    const double lowB = external
                          ? RunFetLoop<ScalarLane, true>(b.data(), sidechain.data(), 2000, s2, 0.9, 0.999, 3.0, 2.0, 0.0316228)
                          : RunFetLoop<ScalarLane, false>(b.data(), sidechain.data(), 2000, s2, 0.9, 0.999, 3.0, 2.0, 0.0316228);
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_NEAR(a[i], b[i], 1e-12) << i;
    EXPECT_NEAR(lowA, lowB, 1e-12);
    EXPECT_LT(lowA, 0.9);
    EXPECT_NEAR(s1[1], s2[1], 1e-12);
  }
}

// The loop as its formula reads, with the library's tanh.
double ReferenceFetLoop(double* frames, const double* sidechain, int nFrames, bool external, double state[2],
                        double attack, double release, double depth, double makeup, double floor)
{
  double env = state[0], gain = state[1], lowest = 1.0;
  for (int i = 0; i < nFrames; ++i) {
    // Each frame is scaled by the previous frame's gain and the make-up before detection, so the
    // internal detector sees the compressed output: a feedback loop.
    frames[2 * i] *= gain * makeup;
    frames[2 * i + 1] *= gain * makeup;
    // Internally the level is |L + R| of that output; externally it is half the sidechain's |L +
    // R|.
    const double d = std::fabs(external ? (sidechain[2 * i] + sidechain[2 * i + 1]) * 0.5
                                        : frames[2 * i] + frames[2 * i + 1]);
    // Attack applies while the detected level exceeds the envelope, release otherwise.
    const double c = d > env ? attack : release;
    env = c * env + (1.0 - c) * d;
    // With y = env·depth, 1 − tanh(2y²) equals 2/(e^(4y²) + 1), the law of the gain table. For
    // example, env 0.1 and depth 3 give y = 0.3, tanh(0.18) ≈ 0.178 and a gain of about 0.822,
    // never below floor.
    gain = std::max(1.0 - std::tanh(2.0 * (env * depth) * (env * depth)), floor);
    lowest = std::min(lowest, gain);
  }
  state[0] = env;
  state[1] = gain;
  return lowest;
}

TEST(Kernels, FetLoopFollowsItsGainLaw)
{
  // {depth, input level}: light and deep compression, a gain at the floor
  // (y beyond the limit of the exponential) and no compression at all.
  const double cases[][2] = {{3.0, 0.6}, {30.0, 0.6}, {3000.0, 0.9}, {0.0, 0.6}};
  // Depth 3000 at level 0.9 pushes 2y² so far that the gain sits at the floor. Depth 0 makes y
  // zero, so every gain is 1 and the lowest stays 1.
  for (const auto& c : cases) {
    for (bool external : {false, true}) {
      const std::vector<double> input = Noise(2 * 2000, c[1], 11u), sidechain = Noise(2 * 2000, c[1], 5u);
      std::vector<double> a = input, b = input;
      double s1[2] = {0.0, 1.0}, s2[2] = {0.0, 1.0};
      const double lowA = FetLoop(a.data(), sidechain.data(), 2000, external, s1, 0.9, 0.999, c[0], 2.0, 0.0316228);
      const double lowB = ReferenceFetLoop(b.data(), sidechain.data(), 2000, external, s2, 0.9, 0.999, c[0], 2.0, 0.0316228);
      for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-12) << c[0] << " " << external << " " << i;
      EXPECT_NEAR(lowA, lowB, 1e-13);
      EXPECT_NEAR(s1[0], s2[0], 1e-12 * s2[0]);
      EXPECT_NEAR(s1[1], s2[1], 1e-13);
    }
  }
}

// The gain comes from a table: whatever the envelope and depth, the loop
// reads inside it (ASan watches the reads) and the gain stays in range.
TEST(Kernels, FetLoopStaysInsideItsTable)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // {envelope, depth}
  const double cases[][2] = {{nan, 3.0}, {0.5, -3.0}, {1e300, 1e300}, {0.0, 0.0}};
  // A NaN envelope, a negative depth, values whose product overflows, and zeros must each still
  // give a lowest gain within [floor, 1].
  for (const auto& c : cases) {
    std::vector<double> frames = Noise(2 * 64, 0.6, 3u);
    // The envelope under test enters as the starting state.
    double state[2] = {c[0], 1.0};
    const double lowest = FetLoop(frames.data(), frames.data(), 64, false, state, 0.9, 0.999, c[1], 1.0, 0.0316228);
    EXPECT_GE(lowest, 0.0316228) << c[0] << " " << c[1];
    EXPECT_LE(lowest, 1.0) << c[0] << " " << c[1];
  }
}

// The saturation stage one step after the other, with the library's tanh
// and the filters' own Process.
void ReferenceSaturate(std::vector<double>& x, SaturatorPass pass, FirstOrderFilter lp, FirstOrderFilter hp,
                       FirstOrderFilter dc)
{
  // The filters arrive as copies, so their Process calls leave the test's own lp, hp and dc
  // untouched for the forms under test.
  const int n = static_cast<int>(x.size() / 2);
  // The band stage runs a copy through the low-pass, then the high-pass, and adds half of it back.
  if (pass.band) {
    std::vector<double> band = x;
    lp.Process(band.data(), n);
    hp.Process(band.data(), n);
    for (size_t i = 0; i < x.size(); ++i)
      x[i] += band[i] * 0.5;
  }
  std::uint32_t a = pass.hissA, b = pass.hissB;
  for (double& v : x) {
    // The v² term, scaled by asymmetry, bends positive and negative swings differently, while
    // invDrive undoes drive for small input. With drive 0.5, asymmetry 0 and v 0.2, the result is
    // tanh(0.1)·2 ≈ 0.1993.
    v = std::tanh((v * v * pass.drive * pass.asymmetry + v) * pass.drive) * pass.invDrive;
    if (pass.hiss) {
      // Hiss takes b from before the step and advances the generator once per sample, so the two
      // channels of a frame get different values.
      v += pass.hissLevel * 1e-5 * static_cast<std::int32_t>(b);
      a ^= b;
      b += a;
    }
  }
  // The DC blocker runs last, over the saturated and hissed samples.
  dc.Process(x.data(), n);
}

TEST(Kernels, SaturatorFormsFollowTheStagesOneByOne)
{
  FirstOrderFilter lp, hp, dc;
  lp.SetCoefficients(0.54, 0.0, 0.46);
  hp.SetCoefficients(0.94, -0.94, 0.88);
  dc.SetCoefficients(0.9993, -0.9993, 0.9987);
  struct Case
  {
    bool band;
    double asymmetry, drive;
    bool hiss;
  };
  const Case cases[] = {{false, 0.0, 0.5, false}, {false, 0.0, 0.5, true}, {true, 0.01, 1.0, true},
                        {true, 0.01, 0.0158, false}, {false, 0.01, 1.0, true}, {true, 0.0, 0.5, true}};
  // Lengths around the chunks of 16 frames and the vectors of two frames.
  for (int n : {1, 2, 3, 15, 16, 17, 33, 500}) {
    const std::vector<double> input = Noise(2 * n, 1.5, 9u + n);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << n << " " << c.band << " " << c.asymmetry << " " << c.hiss);
      // Each case sets every field the stages read; hissA and hissB seed the generator, and the
      // filter states come from Begin.
      SaturatorPass pass;
      pass.drive = c.drive;
      pass.invDrive = 1.0 / c.drive;
      pass.asymmetry = c.asymmetry;
      pass.band = c.band;
      pass.hiss = c.hiss;
      pass.hissA = 0x67452301u;
      pass.hissB = 0xEFCDAB89u;
      pass.hissLevel = 4.656612873077393e-10;
      pass.lowPass = lp.Begin();
      pass.highPass = hp.Begin();
      pass.dcBlocker = dc.Begin();
      std::vector<double> expected = input, fast = input, portable = input;
      ReferenceSaturate(expected, pass, lp, hp, dc);
      // Each form gets its own copy of the pass, so the state each writes back can be checked on
      // its own.
      SaturatorPass fastPass = pass, portablePass = pass;
      Saturate(fast.data(), n, fastPass);
      SaturatePortable(portable.data(), n, portablePass);
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NEAR(fast[i], expected[i], 1e-13) << i;
        ASSERT_NEAR(portable[i], expected[i], 1e-13) << i;
      }
      for (const SaturatorPass* p : {&fastPass, &portablePass}) {
        // Both went through the generator as often as the reference.
        std::uint32_t a = pass.hissA, b = pass.hissB;
        for (int i = 0; c.hiss && i < 2 * n; ++i) {
          a ^= b;
          b += a;
        }
        EXPECT_EQ(p->hissA, a);
        EXPECT_EQ(p->hissB, b);
        // The DC blocker's y1 must hold the last output frame, so a following block continues from
        // it.
        EXPECT_NEAR(p->dcBlocker.y1.Left(), expected[2 * n - 2], 1e-13);
        EXPECT_NEAR(p->dcBlocker.y1.Right(), expected[2 * n - 1], 1e-13);
      }
    }
  }
}

// Each frame times its own gain from the laws written out; lengths around
// the vectors of two and four frames.
TEST(Kernels, GainPassesScaleEachFrameByItsGain)
{
  // t is the threshold and r the ratio, shared by the VCA and expander laws.
  const double t = 0.2, r = 8.0, floor = 0.0316228, makeup = 1.7;
  using Pass = std::function<double(double*, const double*, int)>;
  struct Case
  {
    const char* name;
    Pass fast, portable;
    std::function<double(double)> law;
    double makeup;
  };
  const Case cases[] = {
    {"VCA", [&](double* f, const double* d, int n) { return VcaGains(f, d, n, t, 1.0 / r, floor, makeup); },
     [&](double* f, const double* d, int n) { return VcaGainsPortable(f, d, n, t, 1.0 / r, floor, makeup); },
     [&](double env) {
       // Above threshold the VCA gain is the output level t + over/r divided by the input level t
       // + over. For example, env 0.6 gives (0.05 + 0.2)/0.6 ≈ 0.417; at or below threshold the
       // gain is 1.
       const double over = std::max(env - t, 0.0);
       return std::max((over / r + t) / (t + over), floor);
     },
     makeup},
    {"EXP.", [&](double* f, const double* d, int n) { return ExpanderGains(f, d, n, t, r, 1.0 / r, floor); },
     [&](double* f, const double* d, int n) { return ExpanderGainsPortable(f, d, n, t, r, 1.0 / r, floor); },
     [&](double env) {
       // Below threshold the expander gain falls as r·under grows. For example, env 0.1 gives
       // (0.0125 + 0.1)/0.9 = 0.125, while env 0.01 gives about 0.022 and is lifted to the floor.
       const double under = std::max(t - env, 0.0);
       return std::max((under / r + env) / (r * under + env), floor);
     },
     1.0},
    {"OPTO", [&](double* f, const double* d, int n) { return OptoGains(f, d, n, floor, makeup); },
     [&](double* f, const double* d, int n) { return OptoGainsPortable(f, d, n, floor, makeup); },
     [&](double drive) { return std::max(1.0 - drive, floor); }, makeup},
  };
  // n = 0 checks that an empty run reports a lowest gain of 1.
  for (int n : {0, 1, 2, 3, 4, 5, 7, 64, 501}) {
    std::vector<double> detector = Noise(n, 0.5, 21u + n);
    for (double& d : detector)
      d = std::fabs(d); // envelopes and drives are not negative
    const std::vector<double> input = Noise(2 * n, 0.8, 2u + n);
    for (const Case& c : cases) {
      for (const Pass* pass : {&c.fast, &c.portable}) {
        SCOPED_TRACE(testing::Message() << c.name << " " << n << (pass == &c.fast ? " dispatched" : " portable"));
        std::vector<double> frames = input;
        const double lowest = (*pass)(frames.data(), detector.data(), n);
        double expectedLowest = 1.0;
        for (int i = 0; i < n; ++i) {
          const double g = c.law(detector[i]);
          expectedLowest = std::min(expectedLowest, g);
          // Both channels of frame i share the gain from detector[i], times the case's make-up,
          // which is 1 for the expander because its pass takes none.
          ASSERT_NEAR(frames[2 * i], input[2 * i] * g * c.makeup, 1e-14) << i;
          ASSERT_NEAR(frames[2 * i + 1], input[2 * i + 1] * g * c.makeup, 1e-14) << i;
        }
        EXPECT_NEAR(lowest, expectedLowest, 1e-15);
      }
    }
  }
}

TEST(Kernels, SanitiseZeroesNonFiniteAndLimitsTheRest)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN, infinities and negative NaN become 0, and magnitudes past the limit of 1e6 are clamped to
  // ±1e6. The value 1e6 itself stays, and the subnormal 1e-310 passes unchanged.
  const std::vector<double> in = {0.5, -0.25, nan, inf, -inf, 3e6, -3e6, 1e6, -nan, 0.0, 1e-310};
  const std::vector<double> expected = {0.5, -0.25, 0.0, 0.0, 0.0, 1e6, -1e6, 1e6, 0.0, 0.0, 1e-310};
  // Every length, so each sample passes through the vector and the tail loops.
  for (size_t n = 1; n <= in.size(); ++n) {
    // Each prefix of the input is tried, from one sample to all eleven.
    std::vector<double> x(in.begin(), in.begin() + n);
    SanitiseSamples(x.data(), static_cast<int>(n), 1e6);
    EXPECT_EQ(x, std::vector<double>(expected.begin(), expected.begin() + n)) << n;
  }
}

} // namespace
