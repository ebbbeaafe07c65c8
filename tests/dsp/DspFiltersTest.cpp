#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;

double Db(std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); }

// Chebyshev polynomial T_n(x) for any real x.
double Chebyshev(int n, double x)
{
  if (std::fabs(x) <= 1.0)
    return std::cos(n * std::acos(x));
  return (x > 0 || n % 2 == 0 ? 1.0 : -1.0) * std::cosh(n * std::acosh(std::fabs(x)));
}

// Analytic magnitudes after the bilinear transform: the analog frequency is tan(pi f).
double ButterworthMagnitude(int order, double f, double fc, bool highPass)
{
  const double w = std::tan(kPi * f) / std::tan(kPi * fc);
  const double r = highPass ? 1.0 / w : w;
  return 1.0 / std::sqrt(1.0 + std::pow(r, 2.0 * order));
}

double ChebyshevIIMagnitude(int order, double f, double edge, double stopDb)
{
  const double eps2 = 1.0 / (std::pow(10.0, stopDb / 10.0) - 1.0);
  const double w = std::tan(kPi * f) / std::tan(kPi * edge);
  const double t = Chebyshev(order, 1.0 / w);
  return std::sqrt(eps2 * t * t / (1.0 + eps2 * t * t));
}

std::vector<double> Sine(int frames, double f, double amplitude)
{
  std::vector<double> s(2 * frames);
  for (int i = 0; i < frames; ++i) {
    s[2 * i] = amplitude * std::sin(2.0 * kPi * f * i);
    s[2 * i + 1] = amplitude * std::cos(2.0 * kPi * f * i);
  }
  return s;
}

// Amplitude of a sine from the RMS level of one channel from firstFrame on.
double AmplitudeFrom(const std::vector<double>& s, int firstFrame, int channel)
{
  double sum = 0.0;
  int n = 0;
  for (size_t i = 2 * firstFrame + channel; i < s.size(); i += 2, ++n)
    sum += s[i] * s[i];
  return std::sqrt(2.0 * sum / n);
}

TEST(ButterworthFirstOrder, CoefficientsFollowThePrewarpedBilinearTransform)
{
  for (double fc : {0.001, 0.01, 0.1, 0.25, 0.45}) {
    SCOPED_TRACE(fc);
    const double w = std::tan(kPi * fc);
    Dsp::ButterLowPass<1, 2> lp;
    lp.setup(1, 1.0, fc);
    ASSERT_EQ(lp.getNumStages(), 1);
    const Dsp::BiquadCoefficients& l = lp.getStage(0);
    EXPECT_NEAR(l.b0, w / (1 + w), 1e-14);
    EXPECT_NEAR(l.b1, w / (1 + w), 1e-14);
    EXPECT_NEAR(l.a1, (w - 1) / (w + 1), 1e-14);
    EXPECT_EQ(l.b2, 0.0);
    EXPECT_EQ(l.a2, 0.0);

    Dsp::ButterHighPass<1, 2> hp;
    hp.setup(1, 48000.0, fc * 48000.0); // any rate unit gives the same design
    const Dsp::BiquadCoefficients& h = hp.getStage(0);
    EXPECT_NEAR(h.b0, 1 / (1 + w), 1e-14);
    EXPECT_NEAR(h.b1, -1 / (1 + w), 1e-14);
    EXPECT_NEAR(h.a1, (w - 1) / (w + 1), 1e-14);

    EXPECT_NEAR(Db(lp.response(fc)), -3.0103, 1e-4);
    EXPECT_NEAR(Db(hp.response(fc)), -3.0103, 1e-4);
  }
}

TEST(Butterworth, MagnitudeMatchesTheAnalyticResponse)
{
  for (double fc : {0.02, 0.2}) {
    Dsp::ButterLowPass<4, 2> lp4;
    lp4.setup(4, 1.0, fc);
    Dsp::ButterHighPass<3, 2> hp3;
    hp3.setup(3, 1.0, fc);
    EXPECT_EQ(lp4.getNumStages(), 2);
    EXPECT_EQ(hp3.getNumStages(), 2);
    for (double f : {0.0, 0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.49}) {
      SCOPED_TRACE(testing::Message() << "fc " << fc << " f " << f);
      EXPECT_NEAR(std::abs(lp4.response(f)), ButterworthMagnitude(4, f, fc, false), 1e-12);
      if (f > 0.0) {
        EXPECT_NEAR(std::abs(hp3.response(f)), ButterworthMagnitude(3, f, fc, true), 1e-12);
      }
    }
  }
}

// The anti-alias filters: order 6, 9 dB, stop band from the base Nyquist
// frequency at oversampling 2 and 4.
TEST(ChebyshevII, SixthOrderMatchesTheAnalyticResponse)
{
  for (double edge : {0.25, 0.125, 0.1}) {
    SCOPED_TRACE(edge);
    Dsp::ChebyIILowPass<6, 2> f;
    f.setup(6, 1.0, edge, 9.0);
    EXPECT_EQ(f.getNumStages(), 3);
    EXPECT_NEAR(std::abs(f.response(0.0)), 1.0, 1e-12);
    EXPECT_NEAR(Db(f.response(edge)), -9.0, 1e-9);
    for (int k = 1; k < 100; ++k) {
      const double freq = 0.5 * k / 100.0;
      EXPECT_NEAR(std::abs(f.response(freq)), ChebyshevIIMagnitude(6, freq, edge, 9.0), 1e-10) << freq;
    }
    // Equiripple stop band: no point beyond the edge rises above -9 dB.
    for (double freq = edge; freq < 0.5; freq += 0.001)
      EXPECT_LE(Db(f.response(freq)), -9.0 + 1e-9) << freq;
  }
}

TEST(ChebyshevII, OddOrderAndDeeperStopBand)
{
  Dsp::ChebyIILowPass<5, 1> f;
  f.setup(5, 44100.0, 5000.0, 40.0);
  EXPECT_EQ(f.getNumStages(), 3);
  const double edge = 5000.0 / 44100.0;
  EXPECT_NEAR(Db(f.response(edge)), -40.0, 1e-8);
  EXPECT_LT(std::abs(f.response(0.5)), 1e-12); // the real pole's zero sits at Nyquist
  for (double freq : {0.01, 0.05, 0.2, 0.3, 0.45})
    EXPECT_NEAR(std::abs(f.response(freq)), ChebyshevIIMagnitude(5, freq, edge, 40.0), 1e-10) << freq;
}

// The sidechain emphasis: +6 dB above 1 kHz, slope 0.5.
TEST(HighShelf, GainAtDcCornerAndNyquist)
{
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    SCOPED_TRACE(rate);
    Dsp::CookbookHighShelf<2> shelf;
    shelf.setup(rate, 1000.0, 6.0, 0.5);
    EXPECT_NEAR(Db(shelf.response(0.0)), 0.0, 1e-10);
    EXPECT_NEAR(Db(shelf.response(1000.0 / rate)), 3.0, 1e-9);
    EXPECT_NEAR(Db(shelf.response(0.5)), 6.0, 1e-9);
  }
}

TEST(HighShelf, CoefficientsFollowTheCookbook)
{
  // fs 48000, f0 1000, +6 dB, S 0.5, written out from the cookbook formulas.
  const double a = std::pow(10.0, 6.0 / 40.0);
  const double w0 = 2 * kPi * 1000.0 / 48000.0;
  const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / 0.5 - 1) + 2);
  const double a0 = (a + 1) - (a - 1) * std::cos(w0) + 2 * std::sqrt(a) * alpha;
  Dsp::CookbookHighShelf<2> shelf;
  shelf.setup(48000.0, 1000.0, 6.0, 0.5);
  const Dsp::BiquadCoefficients& c = shelf.getStage(0);
  EXPECT_NEAR(c.b0, a * ((a + 1) + (a - 1) * std::cos(w0) + 2 * std::sqrt(a) * alpha) / a0, 1e-14);
  EXPECT_NEAR(c.b1, -2 * a * ((a - 1) + (a + 1) * std::cos(w0)) / a0, 1e-14);
  EXPECT_NEAR(c.b2, a * ((a + 1) + (a - 1) * std::cos(w0) - 2 * std::sqrt(a) * alpha) / a0, 1e-14);
  EXPECT_NEAR(c.a1, 2 * ((a - 1) - (a + 1) * std::cos(w0)) / a0, 1e-14);
  EXPECT_NEAR(c.a2, ((a + 1) - (a - 1) * std::cos(w0) - 2 * std::sqrt(a) * alpha) / a0, 1e-14);
}

TEST(Cascade, SteadyStateSineFollowsTheResponse)
{
  Dsp::ChebyIILowPass<6, 2> f;
  f.setup(6, 1.0, 0.125, 9.0);
  for (double freq : {0.01, 0.1, 0.2, 0.3}) {
    SCOPED_TRACE(freq);
    f.reset();
    std::vector<double> s = Sine(20000, freq, 0.5);
    f.process(20000, s.data());
    const double expected = 0.5 * std::abs(f.response(freq));
    EXPECT_NEAR(AmplitudeFrom(s, 10000, 0), expected, 1e-3 * expected);
    EXPECT_NEAR(AmplitudeFrom(s, 10000, 1), expected, 1e-3 * expected);
  }
}

// The two-channel kernels give the samples of the one-channel path run on
// each channel alone (to rounding: the AVX2 form fuses multiply-adds), and
// two cascades run side by side give what each gives alone.
TEST(Cascade, StereoKernelsMatchTheOneChannelPath)
{
  Dsp::ChebyIILowPass<6, 2> stereo, pairA, pairB;
  Dsp::ChebyIILowPass<6, 1> left, right;
  for (auto* f : {&stereo, &pairA, &pairB})
    f->setup(6, 1.0, 0.25, 9.0);
  left.setup(6, 1.0, 0.25, 9.0);
  right.setup(6, 1.0, 0.25, 9.0);
  std::vector<double> s = Sine(500, 0.03, 0.7), a = s, b = Sine(500, 0.11, 0.2);
  std::vector<double> l(500), r(500), bAlone = b;
  for (int i = 0; i < 500; ++i) {
    l[i] = s[2 * i];
    r[i] = s[2 * i + 1];
  }
  stereo.process(500, s.data());
  left.process(500, l.data());
  right.process(500, r.data());
  processPair(pairA, a.data(), pairB, b.data(), 500);
  Dsp::ChebyIILowPass<6, 2> alone;
  alone.setup(6, 1.0, 0.25, 9.0);
  alone.process(500, bAlone.data());
  for (int i = 0; i < 500; ++i) {
    ASSERT_NEAR(s[2 * i], l[i], 1e-14) << i;
    ASSERT_NEAR(s[2 * i + 1], r[i], 1e-14) << i;
    ASSERT_NEAR(a[2 * i], l[i], 1e-14) << i;
    ASSERT_NEAR(b[2 * i + 1], bAlone[2 * i + 1], 1e-14) << i;
  }
  if (!Dsp::StereoCascadeUsesAvx2()) {
    std::vector<double> portable = Sine(500, 0.03, 0.7);
    Dsp::StereoSectionState memory[3];
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(stereo.getStage(k).b0, pairA.getStage(k).b0);
    Dsp::RunStereoCascadePortable(&stereo.getStage(0), memory, 3, 500, portable.data());
    for (int i = 0; i < 500; ++i)
      ASSERT_EQ(portable[2 * i], l[i]) << i;
  }
}

// The stereo kernel has pipelined forms for two and three sections and
// longer blocks, filled and drained at each block's ends; any split of a
// signal into blocks gives the same samples as one call.
TEST(Cascade, StereoKernelGivesTheSameSamplesForAnyBlockSplit)
{
  const std::vector<double> input = Sine(600, 0.07, 0.6);
  for (int order : {2, 4, 6}) {
    Dsp::ChebyIILowPass<6, 2> whole;
    whole.setup(order, 1.0, 0.25, 9.0);
    std::vector<double> expected = input;
    whole.process(600, expected.data());
    for (int block : {1, 2, 3, 4, 5, 7, 9, 10, 11, 64, 599}) {
      SCOPED_TRACE(testing::Message() << "order " << order << ", block " << block);
      Dsp::ChebyIILowPass<6, 2> split;
      split.setup(order, 1.0, 0.25, 9.0);
      std::vector<double> s = input;
      for (int done = 0; done < 600; done += block)
        split.process(std::min(block, 600 - done), s.data() + 2 * done);
      for (int i = 0; i < 1200; ++i)
        ASSERT_EQ(s[i], expected[i]) << i;
    }
  }
}

// The held pair takes the zero-order hold of its inputs inside the kernel;
// it gives the samples of holding first and filtering the held frames.
TEST(Cascade, HeldPairMatchesHoldingThenFiltering)
{
  const std::vector<double> a = Sine(50, 0.05, 0.6), b = Sine(50, 0.13, 0.3);
  for (int factor : {1, 2, 4}) {
    SCOPED_TRACE(factor);
    Dsp::ChebyIILowPass<6, 2> heldA, heldB, plainA, plainB;
    for (auto* f : {&heldA, &heldB, &plainA, &plainB})
      f->setup(6, 1.0, 0.45 / factor, 9.0);
    std::vector<double> outA(2 * 50 * factor), outB(2 * 50 * factor), expectedA, expectedB;
    for (int i = 0; i < 50 * factor; ++i)
      for (int c = 0; c < 2; ++c) {
        expectedA.push_back(a[2 * (i / factor) + c]);
        expectedB.push_back(b[2 * (i / factor) + c]);
      }
    // Two calls: the state carries over.
    processPairHeld(heldA, a.data(), outA.data(), heldB, b.data(), outB.data(), 20, factor);
    processPairHeld(heldA, a.data() + 40, outA.data() + 40 * factor, heldB, b.data() + 40, outB.data() + 40 * factor,
                    30, factor);
    processPair(plainA, expectedA.data(), plainB, expectedB.data(), 50 * factor);
    for (int i = 0; i < 100 * factor; ++i) {
      ASSERT_EQ(outA[i], expectedA[i]) << i;
      ASSERT_EQ(outB[i], expectedB[i]) << i;
    }
  }
}

// The AVX-512 and AVX2 forms pipeline the sections across the lanes of a
// vector in different ways, each with a fill and a drain at a call's ends and
// leftover steps in between; they must give the same samples to the bit for
// any run of call lengths (short calls take the AVX2 two-lane form), and
// leave the same memory.
TEST(Cascade, Avx512FormsGiveTheAvx2Samples)
{
  if (Dsp::StereoCascadeIsa() != Dsp::CascadeIsa::Avx512)
    GTEST_SKIP() << "this processor has no AVX-512: the AVX2 form runs";
  Dsp::ChebyIILowPass<6, 2> design;
  design.setup(6, 1.0, 0.125, 9.0);
  const Dsp::BiquadCoefficients* stages = &design.getStage(0);
  const std::vector<double> a = Sine(200, 0.031, 0.6), b = Sine(200, 0.17, 0.3);

  // Lengths of successive calls in frames at the base rate, 200 in all.
  const std::vector<int> runs[] = {{200}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 109}, {37, 64, 3, 78, 1, 17}};
  const Dsp::CascadeIsa forms[2] = {Dsp::CascadeIsa::Avx2, Dsp::CascadeIsa::Avx512};
  for (int factor : {1, 2, 4}) {
    for (const std::vector<int>& lengths : runs) {
      SCOPED_TRACE(testing::Message() << "factor " << factor << ", first call " << lengths[0]);
      // Per form: the held pair's two outputs, and the memory of its two
      // cascades and of a single cascade run over the first output as the
      // decimation filter is.
      std::vector<double> out[2][2];
      Dsp::StereoSectionState memory[2][3][3];
      for (int f = 0; f < 2; ++f) {
        out[f][0].assign(2 * 200 * factor, 0.0);
        out[f][1].assign(2 * 200 * factor, 0.0);
        int done = 0;
        for (int n : lengths) {
          double* outA = out[f][0].data() + 2 * done * factor;
          double* outB = out[f][1].data() + 2 * done * factor;
          Dsp::RunStereoCascadePairHeldIn(forms[f], stages, 3, n, factor, memory[f][0], a.data() + 2 * done, outA,
                                          memory[f][1], b.data() + 2 * done, outB);
          Dsp::RunStereoCascadeIn(forms[f], stages, memory[f][2], 3, n * factor, outA);
          done += n;
        }
        ASSERT_EQ(done, 200);
      }
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2 * 200 * factor; ++i)
          ASSERT_EQ(out[0][c][i], out[1][c][i]) << "stream " << c << " sample " << i;
      for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 3; ++k)
          for (int c = 0; c < 2; ++c) {
            const Dsp::StereoSectionState &p = memory[0][m][k], &q = memory[1][m][k];
            ASSERT_EQ(p.x1[c], q.x1[c]);
            ASSERT_EQ(p.x2[c], q.x2[c]);
            ASSERT_EQ(p.y1[c], q.y1[c]);
            ASSERT_EQ(p.y2[c], q.y2[c]);
          }
    }
  }
}

TEST(Cascade, SetupKeepsTheStateAndResetClearsIt)
{
  const std::vector<double> input = Sine(400, 0.02, 0.8);

  Dsp::ButterLowPass<2, 2> whole;
  whole.setup(2, 1.0, 0.05);
  std::vector<double> expected = input;
  whole.process(400, expected.data());

  Dsp::ButterLowPass<2, 2> split;
  split.setup(2, 1.0, 0.05);
  std::vector<double> out = input;
  split.process(150, out.data());
  split.setup(2, 1.0, 0.05); // same design again: must not disturb the memory
  split.process(250, out.data() + 300);
  EXPECT_EQ(out, expected);

  split.reset();
  out = input;
  split.process(400, out.data());
  EXPECT_EQ(out, expected);
}

TEST(Cascade, RecoversFromNonFiniteInputAndSettlesToZero)
{
  Dsp::ChebyIILowPass<6, 2> f;
  f.setup(6, 1.0, 0.125, 9.0);
  std::vector<double> block(2 * 64, 0.0);
  block[10] = std::numeric_limits<double>::quiet_NaN();
  block[21] = std::numeric_limits<double>::infinity();
  f.process(64, block.data());
  std::vector<double> next = Sine(64, 0.01, 0.5);
  f.process(64, next.data());
  for (double x : next)
    ASSERT_TRUE(std::isfinite(x));

  // After an impulse and enough silence the memory is exactly zero.
  std::vector<double> silence(2 * 4096, 0.0);
  silence[0] = 1.0;
  for (int k = 0; k < 100; ++k) {
    f.process(4096, silence.data());
    std::fill(silence.begin(), silence.end(), 0.0);
  }
  f.process(4096, silence.data());
  for (double x : silence)
    ASSERT_EQ(x, 0.0);
}

} // namespace
