/*
 * Tests the shared AudioCompressor wrapper with a stub gain computer: oversampling factor,
 * processing rate, wet and dry mixing, anti-alias filtering of input and sidechain, and clamping
 * of bad samples. Then it checks that the four real models give identical samples and gain
 * reduction however a stream is cut into blocks.
 */
#include "dsp/AudioCompressor.h"
#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"
#include "platform/dspfilters/ChebyIILowPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;

// A trivial gain computer: halves the signal, records what it was given and
// reports the next gain from a list.
class HalvingModel : public AudioCompressor, public AudioSaturator
{
public:
  using AudioCompressor::Process;
  void UpdateParameter(CompressorParamId) override {}
  // Records each block's length and a copy of the sidechain as the model receives it, at the
  // oversampled rate, and halves every sample.
  void ProcessCore(double* frames, double* sidechain, int nFrames) override
  {
    calls.push_back(nFrames);
    sidechainSeen.assign(sidechain, sidechain + 2 * nFrames);
    for (int i = 0; i < 2 * nFrames; ++i)
      frames[i] *= 0.5;
    // With no gains listed the reported gain is 1.0. With two gains, the third call reports the
    // first again.
    mMinGain = gains.empty() ? 1.0 : gains[(calls.size() - 1) % gains.size()];
  }
  std::vector<int> calls;
  std::vector<double> gains;
  std::vector<double> sidechainSeen;

protected:
  // The model is its own saturator, so the rate set on the saturator can be read back through m
  // itself.
  AudioSaturator& Saturator() override { return *this; }
};

// Interleaved stereo at 48 kHz: 997 Hz on the left and 3001 Hz, phase-shifted, on the right, so
// the two channels differ.
std::vector<double> TestSignal(int frames, double level = 0.5)
{
  std::vector<double> s(2 * frames);
  for (int i = 0; i < frames; ++i) {
    s[2 * i] = level * std::sin(2 * kPi * 997.0 * i / 48000.0);
    s[2 * i + 1] = level * std::sin(2 * kPi * 3001.0 * i / 48000.0 + 1.0);
  }
  return s;
}

TEST(AudioCompressor, OversamplingFactorIsOneTwoOrFour)
{
  // Factors below 2 give 1, 2 and 3 give 2, and 4 or more give 4; for example 3 gives 2 and 8
  // gives 4.
  const int cases[][2] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {8, 4}};
  for (const auto& c : cases) {
    HalvingModel m;
    m.SetOversampling(c[0]);
    EXPECT_EQ(m.GetOversampling(), c[1]) << c[0];
    // No rate is set here, so 44100 is the default base rate, multiplied by the factor.
    EXPECT_EQ(m.GetRate(), 44100 * c[1]) << c[0]; // the saturator runs at the processing rate
  }
}

TEST(AudioCompressor, GainComputerRunsAtTheOversampledRate)
{
  for (int factor : {1, 2, 4}) {
    HalvingModel m;
    m.SetSampleRate(48000);
    m.SetOversampling(factor);
    std::vector<double> frames = TestSignal(100), sidechain = TestSignal(100);
    m.Process(frames.data(), 100, sidechain.data());
    ASSERT_EQ(m.calls.size(), 1u);
    // One call with 100 base frames at factor 4 reaches the model as one block of 400.
    EXPECT_EQ(m.calls[0], 100 * factor);
  }
}

// The caller cuts its blocks to the prepared size; a longer one is a
// caller's fault, caught in debug builds.
TEST(AudioCompressorDeathTest, BlocksAboveThePreparedSizeAreRefused)
{
#ifdef NDEBUG
  GTEST_SKIP() << "debug builds only";
#else
  HalvingModel m;
  m.SetSampleRate(48000);
  m.SetMaxBlockSize(64);
  std::vector<double> frames = TestSignal(65), sidechain = TestSignal(65);
  // 65 frames is one more than the 64 prepared.
  EXPECT_DEATH(m.Process(frames.data(), 65, sidechain.data()), "");
#endif
}

// Mix 0 at factor 1 returns the input untouched; at 2 and 4 it returns the
// input after zero-order hold, both anti-alias filters and decimation.
TEST(AudioCompressor, DryOutputIsTheFilteredInput)
{
  for (int factor : {1, 2, 4}) {
    SCOPED_TRACE(factor);
    HalvingModel m;
    m.SetSampleRate(48000);
    m.SetOversampling(factor);
    m.SetMix(0.0);
    const std::vector<double> input = TestSignal(300);
    std::vector<double> expected = input;
    if (factor > 1) {
      Dsp::ChebyIILowPass<6, 2> up, down;
      // The cutoff 0.5 / factor of the oversampled rate is the base Nyquist frequency; for example
      // 0.25 at factor 2.
      up.setup(6, 1.0, 0.5 / factor, 9.0);
      down.setup(6, 1.0, 0.5 / factor, 9.0);
      std::vector<double> held(2 * 300 * factor);
      for (int i = 0; i < 300 * factor; ++i) {
        // Zero-order hold: at factor 2, base frame i fills held frames 2i and 2i + 1.
        held[2 * i] = input[2 * (i / factor)];
        held[2 * i + 1] = input[2 * (i / factor) + 1];
      }
      up.process(300 * factor, held.data());
      down.process(300 * factor, held.data());
      for (int i = 0; i < 300; ++i) {
        // Decimation keeps every factor-th frame, starting at the first.
        expected[2 * i] = held[2 * i * factor];
        expected[2 * i + 1] = held[2 * i * factor + 1];
      }
    }
    std::vector<double> frames = input, sidechain = input;
    m.Process(frames.data(), 150, sidechain.data());
    // The second half starts 300 doubles (150 frames) in, so the filter memory must carry across
    // the two calls to match the single pass.
    m.Process(frames.data() + 300, 150, sidechain.data() + 300);
    for (size_t i = 0; i < frames.size(); ++i)
      ASSERT_NEAR(frames[i], expected[i], 1e-15) << i;
  }
}

TEST(AudioCompressor, WetAndDryAreMixedAtTheProcessingRate)
{
  HalvingModel m;
  m.SetMix(0.25);
  const std::vector<double> input = TestSignal(64);
  std::vector<double> frames = input, sidechain = input;
  m.Process(frames.data(), 64, sidechain.data());
  for (size_t i = 0; i < frames.size(); ++i)
    ASSERT_NEAR(frames[i], input[i] * (0.25 * 0.5 + 0.75), 1e-15);
}

// The sidechain is oversampled through its own anti-alias filter.
TEST(AudioCompressor, SidechainIsUpsampledWithItsOwnFilter)
{
  HalvingModel m;
  m.SetOversampling(2);
  std::vector<double> frames(2 * 32, 0.0), sidechain = TestSignal(32);
  std::vector<double> expected(2 * 64);
  for (int i = 0; i < 64; ++i) {
    expected[2 * i] = sidechain[2 * (i / 2)];
    expected[2 * i + 1] = sidechain[2 * (i / 2) + 1];
  }
  Dsp::ChebyIILowPass<6, 2> f;
  // 0.25 is the base Nyquist frequency at the doubled rate.
  f.setup(6, 1.0, 0.25, 9.0);
  f.process(64, expected.data());
  m.Process(frames.data(), 32, sidechain.data());
  ASSERT_EQ(m.sidechainSeen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_NEAR(m.sidechainSeen[i], expected[i], 1e-15);
}

TEST(AudioCompressor, NonFiniteAndHugeSamplesAreNeutralised)
{
  HalvingModel m;
  m.SetMix(0.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> frames = {nan, inf, -inf, 1e300, 0.25, -0.25};
  std::vector<double> sidechain = {inf, nan, 1e300, -1e300, 0.5, 0.5};
  m.Process(frames.data(), 3, sidechain.data());
  // NaN and infinities become 0 and 1e300 is clamped to 1e6. At mix 0.5, 1e6 gives 0.5 × 0.5e6 +
  // 0.5 × 1e6 = 0.75e6, and 0.25 gives 0.5 × 0.125 + 0.5 × 0.25 = 0.1875.
  EXPECT_EQ(frames, (std::vector<double>{0.0, 0.0, 0.0, 0.75e6, 0.1875, -0.1875}));
  EXPECT_EQ(m.sidechainSeen, (std::vector<double>{0.0, 0.0, 1e6, -1e6, 0.5, 0.5}));
}

// A caller that checks its own sidechain: the samples reach the model as
// they are, and the main input is still checked.
TEST(AudioCompressor, ACheckedSidechainIsPassedAsItIs)
{
  HalvingModel m;
  m.SetSidechainChecked(true);
  std::vector<double> frames = {2e6, -0.5};
  std::vector<double> sidechain = {2e6, -0.5};
  m.Process(frames.data(), 1, sidechain.data());
  // The main input is still clamped to 1e6 before halving, so 2e6 comes out as 0.5e6.
  EXPECT_EQ(frames, (std::vector<double>{0.5e6, -0.25}));
  EXPECT_EQ(m.sidechainSeen, (std::vector<double>{2e6, -0.5}));

  // Checked frames likewise; the sidechain is checked again once unmarked.
  m.SetInputChecked(true);
  m.SetSidechainChecked(false);
  frames = {2e6, -0.5};
  m.Process(frames.data(), 1, sidechain.data());
  // Now 2e6 reaches the model as it is and is halved to 1e6, while the sidechain's 2e6 is clamped
  // to 1e6.
  EXPECT_EQ(frames, (std::vector<double>{1e6, -0.25}));
  EXPECT_EQ(m.sidechainSeen, (std::vector<double>{1e6, -0.5}));
}

// The real models: a stream cut into blocks of any size gives the same
// samples as one block.
TEST(AudioCompressor, BlockSplitsGiveTheSameSamples)
{
  auto make = [](int model) -> std::unique_ptr<AudioCompressor> {
    switch (model) {
      case 0: return std::make_unique<VCACompressor>();
      case 1: return std::make_unique<VintageFETCompressor>();
      case 2: return std::make_unique<VintageOptoCompressor>();
      default: return std::make_unique<expander>();
    }
  };
  for (int model = 0; model < 4; ++model) {
    for (int factor : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "model " << model << " factor " << factor);
      std::unique_ptr<AudioCompressor> a = make(model), b = make(model);
      for (AudioCompressor* c : {a.get(), b.get()}) {
        c->SetMaxBlockSize(1000);
        c->SetSampleRate(48000);
        c->SetOversampling(factor);
        c->SetThreshold(0.5);
        c->SetRatio(0.5);
        c->SetMix(0.7);
      }
      std::vector<double> fa = TestSignal(1000), sa = TestSignal(1000, 0.8);
      std::vector<double> fb = fa, sb = sa;
      a->Process(fa.data(), 1000, sa.data());
      double lowest = 1.0;
      // Blocks of 37 frames: 27 full blocks cover 999 frames, and the last block holds 1.
      for (int done = 0; done < 1000; done += 37) {
        const int n = std::min(37, 1000 - done);
        b->Process(fb.data() + 2 * done, n, sb.data() + 2 * done);
        lowest = std::min(lowest, b->GetGainReduction());
      }
      EXPECT_EQ(fa, fb);
      // A's single call reports the lowest gain over the whole stream, so it must equal the lowest
      // of the per-block readings.
      EXPECT_EQ(a->GetGainReduction(), lowest);
      // The 0.8-level sidechain exceeds the 0.5 threshold, so some reduction must occur.
      EXPECT_LT(lowest, 1.0);
    }
  }
}

} // namespace
