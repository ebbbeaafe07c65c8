// reset, smoothing, the chain's routing and gains, meters and
// traces, channel configurations, in-place buffers, odd blocks.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kRate = 48000.0;

// Builds channels buffers of frames samples, all equal to v. The default of two channels is a
// stereo main input with no sidechain.
std::vector<std::vector<double>> Constant(double v, int frames, int channels = 2)
{
  return std::vector<std::vector<double>>((size_t) channels, std::vector<double>((size_t) frames, v));
}

// Compressing settings: VCA, -40 dB, 20 : 1.
void Compress(EffectHost& host, int model = kModelVCA)
{
  host.Set(kModel, model);
  host.Set(kThreshold, -40);
  host.Set(kRatio, 20);
}
}  // namespace

// ---------------------------------------------------------------- mappings

TEST(EffectMappings, SmoothingCoefficientBySampleRateAndBlockSize)
{
  struct Case
  {
    int rate, frames;
    double coef;
  } cases[] = {
    { 48000, 512, std::exp(-1.0 / (93 * 0.005)) },    // 93 whole blocks per second
    { 48000, 64, std::exp(-1.0 / (750 * 0.005)) },
    { 44100, 1, std::exp(-1.0 / (44100 * 0.005)) },
    { 44100, 441, std::exp(-1.0 / (100 * 0.005)) },
    { 48000, 48000, std::exp(-1.0 / (1 * 0.005)) },
    { 48000, 48001, 0.0 },                            // longer than a second: no smoothing
  };
  // The coefficient is exp(-1 / (blocks per second × 0.005)), a 5 ms time constant counted in
  // whole blocks. For example, 48000 / 512 = 93.75 truncates to 93. A block longer than a second
  // gives zero blocks per second, and the coefficient becomes 0, so values jump straight to their
  // targets.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DravoltOrvandel::SmoothingCoef(c.rate, c.frames), c.coef);
}

TEST(EffectMappings, TraceValue)
{
  // -12 dB as a linear peak.
  const double m12 = std::pow(10.0, -12.0 / 20.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    double peak, value;
  } cases[] = {
    { 0.0, 0.5 },  { 1.0, 1.0 },   { -1.0, 0.0 },  { m12, 0.75 }, { -m12, 0.25 },
    { 1e-3, 0.5 }, { -1e-3, 0.5 }, { 2.0, (1.0 + (20 * std::log10(2.0) + 24) / 24) * 0.5 },
    { nan, 0.5 },  { inf, 0.5 },   { -inf, 0.5 },
  };
  // TraceValue maps a peak's dB level over 24 dB on its own side of 0.5. At 1.0 (0 dB), (0 + 24) /
  // 24 = 1 gives (1 + 1) × 0.5 = 1, while -12 dB gives 0.75 and its negative gives 0.25. 1e-3 (-60
  // dB) lies below the -24 dB floor and gives 0.5, as do NaN and the infinities. 2.0 (+6 dB) goes
  // above 1 unclipped.
  for (const Case& c : cases) EXPECT_NEAR(DravoltOrvandel::TraceValue(c.peak), c.value, 1e-12) << c.peak;
}

TEST(EffectMappings, MeterValue)
{
  struct Case
  {
    double gain, value;
  } cases[] = {
    { 1.0, 0.0 },  { 0.1, 1.0 }, { 0.01, 2.0 }, { 0.5, 20 * std::log10(2.0) / 20 }, { -0.1, 1.0 },
    { 0.0, 0.0 },  { std::numeric_limits<double>::quiet_NaN(), 0.0 },
  };
  // MeterValue is -log10 of the gain's magnitude, that is the reduction in dB divided by 20. So
  // 0.1 gives 1, 0.01 gives 2 and 0.5 gives about 0.301. -0.1 is read as 0.1, and 0 or NaN give 0.
  for (const Case& c : cases) EXPECT_NEAR(DravoltOrvandel::MeterValue(c.gain), c.value, 1e-12) << c.gain;
}

TEST(EffectMappings, DriveSpansMinus36To0Db)
{
  // Drive is linear in dB: 0 maps to -36 dB, 1 to 0 dB, and 0.5 to -18 dB halfway between.
  EXPECT_NEAR(20 * std::log10(DravoltOrvandel::DriveOf(0.0)), -36.0, 1e-9);
  EXPECT_NEAR(DravoltOrvandel::DriveOf(1.0), 1.0, 1e-12);
  EXPECT_NEAR(20 * std::log10(DravoltOrvandel::DriveOf(0.5)), -18.0, 1e-9);
}

// ---------------------------------------------------------------- reset and smoothing

TEST(EffectReset, EverySmoothedValueIsAtItsTargetAndApplied)
{
  EffectHost host;
  host.Set(kDryWet, 40);
  host.Set(kAnalogSat, 1);
  // After Reset each smoother's current value equals its target, and the values have already
  // reached the models. Dry/Wet 40 % gives mix 0.4, and Analog Sat. at its minimum of 1 gives
  // DriveOf(0) in every model.
  host.plug->Reset();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(host.plug->GetSmoother(i).mCurrent, host.plug->GetSmoother(i).mTarget) << i;
  for (int m = 0; m < kNumModels; ++m)
  {
    EXPECT_DOUBLE_EQ(host.plug->GetModel(m)->GetMix(), 0.4);
    EXPECT_NEAR(host.plug->GetSaturator(m)->GetDrive(), DravoltOrvandel::DriveOf(0.0), 1e-15);
  }
}

TEST(EffectReset, FirstBlockRunsAtTheParameters)
{
  // A reset instance and one that has run for a second at the same settings
  // (its smoothers settled) process the first block of a loud signal alike:
  // no glide from zero after a reset. Hiss off, so both are deterministic.
  EffectHost fresh, settled;
  for (EffectHost* h : { &fresh, &settled })
  {
    Compress(*h);
    h->Set(kDryWet, 70);
    h->Set(kHiss, 0);
  }
  fresh.plug->Reset();
  // One second of silence in 512-frame blocks lets the settled instance's smoothers reach their
  // targets.
  settled.Run(Constant(0.0, 48000), 2, 512);
  const auto sig = TestSignal(48000, 512, 1.0);
  const auto a = fresh.Run(sig, 2);
  const auto b = settled.Run(sig, 2);
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < 512; ++i) ASSERT_NEAR(a[(size_t) c][i], b[(size_t) c][i], 1e-9) << c << " " << i;
  // A reduction gain below 0.5 shows the loud signal is compressed from the very first block.
  EXPECT_LT(fresh.plug->GetLastGainReduction(), 0.5);
  EXPECT_NEAR(fresh.plug->GetLastGainReduction(), settled.plug->GetLastGainReduction(), 1e-9);
}

TEST(EffectSmoothing, CoefficientFollowsTheBlockSize)
{
  // Prepared for 4096 frames so every length below fits. The coefficient is recomputed from each
  // block's own length.
  EffectHost host(kRate, 4096);
  for (int n : { 64, 512, 441, 4096 })
  {
    host.Run(Constant(0.1, n), 2);
    EXPECT_DOUBLE_EQ(host.plug->GetSmoother(kThreshold).mCoef, DravoltOrvandel::SmoothingCoef(48000, n)) << n;
  }
}

TEST(EffectSmoothing, CoefficientFollowsANewSampleRate)
{
  EffectHost host(kRate, 512);
  host.Run(Constant(0.1, 512), 2);
  // After PrepareToPlay at a new rate, the next block uses the 96 kHz coefficient.
  host.plug->PrepareToPlay(96000.0, 512);
  host.Run(Constant(0.1, 512), 2);
  EXPECT_DOUBLE_EQ(host.plug->GetSmoother(kRatio).mCoef, DravoltOrvandel::SmoothingCoef(96000, 512));
}

TEST(EffectSmoothing, GlidesThenSnapsToTheTarget)
{
  EffectHost host;
  host.Set(kThreshold, -30);
  const ParamSmoother& s = host.plug->GetSmoother(kThreshold);
  const double target = s.mTarget;
  const double start = s.mCurrent;
  host.Run(Constant(0.1, 512), 2);
  const double coef = DravoltOrvandel::SmoothingCoef(48000, 512);
  // One block takes one step of the one-pole glide: (1 - coef) × target + coef × start.
  EXPECT_DOUBLE_EQ(s.mCurrent, (1 - coef) * target + coef * start);
  // The glide must end exactly on the target within 200 blocks, not just close to it.
  for (int i = 0; i < 200 && s.mCurrent != s.mTarget; ++i) host.Run(Constant(0.1, 512), 2);
  EXPECT_EQ(s.mCurrent, s.mTarget);
}

// A smoother that came to rest glides again on the next change, each at
// its own place in the chain (the Input and Output ones with the gains).
TEST(EffectSmoothing, GlidesAgainAfterComingToRest)
{
  struct Case
  {
    int idx;
    double first, second;  // plain values
  };
  const Case cases[] = {
    { kThreshold, -30, -10 }, { kRatio, 4, 12 },     { kAttack, 5, 20 },        { kRelease, 100, 400 },
    { kSidechainHP, 200, 50 }, { kSidechainLP, 2000, 9000 }, { kDryWet, 30, 80 }, { kAnalogSat, 20, 70 },
    { kInput, -6, 6 },        { kOutput, 6, -6 },
  };
  for (const Case& c : cases)
  {
    EffectHost host;
    const ParamSmoother& s = host.plug->GetSmoother(c.idx);
    host.Set(c.idx, c.first);
    // Settle on the first value, then run one more block at rest, so the case covers a smoother
    // that has stopped.
    for (int i = 0; i < 200 && s.mCurrent != s.mTarget; ++i) host.Run(Constant(0.1, 512), 2);
    ASSERT_EQ(s.mCurrent, s.mTarget) << c.idx;
    host.Run(Constant(0.1, 512), 2);  // a block at rest
    const double rest = s.mCurrent;

    host.Set(c.idx, c.second);
    // The second value must move the target; otherwise the glide check below would pass without
    // any glide.
    ASSERT_NE(s.mTarget, rest) << c.idx;
    host.Run(Constant(0.1, 512), 2);
    const double coef = DravoltOrvandel::SmoothingCoef(48000, 512);
    EXPECT_DOUBLE_EQ(s.mCurrent, (1 - coef) * s.mTarget + coef * rest) << c.idx;
    for (int i = 0; i < 200 && s.mCurrent != s.mTarget; ++i) host.Run(Constant(0.1, 512), 2);
    EXPECT_EQ(s.mCurrent, s.mTarget) << c.idx;
  }
}

TEST(EffectSmoothing, SidechainLpSmootherLeavesTheParameter)
{
  EffectHost host;
  ProbeControl* lp = new ProbeControl(host.plug.get(), kSidechainLP);
  host.plug->GetEditor()->AttachControl(lp);
  // The smoothed Sidechain LP value goes to the control, not back into the parameter. The
  // parameter reads 1000 Hz at once, while the control's last normalized value is still above it,
  // gliding down from 20000 Hz.
  host.Set(kSidechainLP, 1000);
  host.Run(Constant(0.1, 512), 2);
  EXPECT_DOUBLE_EQ(host.Value(kSidechainLP), 1000.0);
  ASSERT_FALSE(lp->mValues.empty());
  EXPECT_GT(lp->mValues.back(), host.plug->GetParam(kSidechainLP)->GetNormalized());  // still gliding down
}

// ---------------------------------------------------------------- gains and bypass

TEST(EffectChain, BypassIsInputTimesInputGain)
{
  EffectHost host;
  host.Set(kInput, -6.5);
  host.Set(kBypass, 1);
  const auto in = TestSignal(48000, 2000);
  const auto out = host.Run(in, 2);
  // 0.1151292546497 is ln 10 / 20, so exp(dB × it) equals 10^(dB / 20), the -6.5 dB gain. Bypass
  // applies exactly this gain and nothing else.
  const double g = std::exp(-6.5 * 0.1151292546497);
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < in[0].size(); ++i) ASSERT_DOUBLE_EQ(out[(size_t) c][i], in[(size_t) c][i] * g);
}

TEST(EffectChain, BypassStillAppliesAutoInput)
{
  EffectHost host;
  host.Set(kBypass, 1);
  host.Set(kAutoInput, 1);
  host.Run(TestSignal(48000, 3 * 48000, 0.05), 2);
  // Quiet input: boosted towards -12 dB (the gain rises over about a second).
  EXPECT_GT(host.Value(kInput), 0.0);
  EXPECT_LE(host.Value(kInput), 15.0);
}

TEST(EffectChain, OutputGainScalesTheResult)
{
  EffectHost a, b;
  b.Set(kOutput, -12);
  const auto in = TestSignal(48000, 2048);
  const auto outA = a.Run(in, 2);
  const auto outB = b.Run(in, 2);
  const double g = std::exp(-12 * 0.1151292546497);
  for (size_t i = 0; i < 2048; ++i) ASSERT_NEAR(outB[0][i], outA[0][i] * g, 1e-12);
}

TEST(EffectChain, GainsStayWithinTheirRanges)
{
  EffectHost host;
  host.Set(kBypass, 1);
  // A value written at 40 dB is held at the +15 dB maximum, so the output is 0.01 × 10^(15 / 20).
  host.plug->GetParam(kInput)->Set(40.0);  // a value written past the range
  const auto out = host.Run(Constant(0.01, 256), 2);
  EXPECT_NEAR(out[0][0], 0.01 * std::pow(10.0, 15.0 / 20.0), 1e-12);
}

// Auto Input starts from nothing found: silence keeps Input at its floor;
// a signal then fades it in from there over about a second.
TEST(EffectChain, AutoInputStaysAtItsFloorInSilenceThenFadesIn)
{
  EffectHost host;
  host.Set(kAutoInput, 1);
  // Two seconds of silence in 512-frame blocks.
  host.Run(Constant(0.0, 2 * 48000), 2, 512);
  EXPECT_EQ(host.Value(kInput), -30.0);
  const auto sig = TestSignal(48000, 3 * 48000, 0.05);
  host.Run({ std::vector<double>(sig[0].begin(), sig[0].begin() + 512),
             std::vector<double>(sig[1].begin(), sig[1].begin() + 512) },
           2);
  EXPECT_LT(host.Value(kInput), -20.0);  // the first block's gain: about 1 % of the +15 dB found
  host.Run(sig, 2, 512);
  EXPECT_GT(host.Value(kInput), 0.0);  // a quiet input is boosted towards -12 dB
  EXPECT_LE(host.Value(kInput), 15.0);
}

// Auto Output brings the loudest block of the chain's output (mono, before
// the Output gain) to -12 dB: measured on an instance without it.
TEST(EffectChain, AutoOutputBringsTheLoudestBlockToMinus12Db)
{
  const int block = 512, frames = 562 * 512;  // about 6 s in whole blocks
  const auto sig = TestSignal(48000, frames, 1.0);
  EffectHost automatic, plain;
  automatic.Set(kAutoOutput, 1);
  automatic.Run(sig, 2, block);
  const auto out = plain.Run(sig, 2, block);
  double loudest = -1e9;
  for (int first = 0; first + block <= frames; first += block)  // the host blocks; the last is whole too
  {
    double sum = 0.0;
    for (int i = first; i < first + block; ++i)
    {
      // The mono signal is the mean of the two channels. Each block's level is 10 log10 of its
      // mean square.
      const double m = (out[0][(size_t) i] + out[1][(size_t) i]) * 0.5;
      sum += m * m;
    }
    loudest = std::max(loudest, 10.0 * std::log10(sum / block));
  }
  // Auto Output's gain is -12 dB minus the loudest block's level, capped at the +15 dB Output
  // maximum, within 0.1 dB.
  EXPECT_NEAR(automatic.Value(kOutput), std::min(-12.0 - loudest, 15.0), 0.1) << loudest;
}

// ---------------------------------------------------------------- sidechain

TEST(EffectSidechain, InternalIsTheMainInputBeforeTheInputGain)
{
  EffectHost a, b;
  Compress(a);
  Compress(b);
  // A -20 dB Input on one instance leaves the reduction identical. This shows the internal key is
  // taken before the input gain.
  b.Set(kInput, -20);
  const auto in = TestSignal(48000, 4096);
  a.Run(in, 2);
  b.Run(in, 2);
  EXPECT_LT(a.plug->GetLastGainReduction(), 0.5);
  EXPECT_DOUBLE_EQ(a.plug->GetLastGainReduction(), b.plug->GetLastGainReduction());
}

TEST(EffectSidechain, ExternalSilenceGivesNoReductionAndALoudKeyDoes)
{
  const auto main = TestSignal(48000, 4096);
  {
    EffectHost host;
    Compress(host);
    host.SetText(kSidechain, "EXT.");
    auto in = main;
    // Channels three and four are the key. A silent key leaves the gain at 1.0, no reduction,
    // despite the loud main input.
    in.push_back(std::vector<double>(4096, 0.0));
    in.push_back(std::vector<double>(4096, 0.0));
    host.Run(in, 2);
    EXPECT_DOUBLE_EQ(host.plug->GetLastGainReduction(), 1.0);
  }
  {
    EffectHost host;
    Compress(host);
    host.SetText(kSidechain, "EXT.");
    // A quiet main input at 0.001 is still compressed under a loud key, so the key alone drives
    // the detector.
    auto in = Constant(0.001, 4096);
    const auto key = TestSignal(48000, 4096, 1.0);
    in.push_back(key[0]);
    in.push_back(key[1]);
    host.Run(in, 2);
    EXPECT_LT(host.plug->GetLastGainReduction(), 0.5);
  }
}

// The sidechain mode reaches a model chosen after blocks ran in that mode:
// a silent key keeps a loud main input from being compressed.
TEST(EffectSidechain, ExternalModeReachesAModelChosenLater)
{
  const auto main = TestSignal(48000, 4096);
  auto in = main;
  in.push_back(std::vector<double>(4096, 0.0));
  in.push_back(std::vector<double>(4096, 0.0));
  for (int model : { kModelFET, kModelOpto, kModelVCA })
  {
    EffectHost host;
    // Each run starts on a model other than the tested one, so the sidechain mode is set while a
    // different model is active: FET before VCA, and VCA before FET and OPTO.
    Compress(host, model == kModelVCA ? kModelFET : kModelVCA);
    host.SetText(kSidechain, "EXT.");
    host.Run(in, 2);
    host.Set(kModel, model);
    host.Run(in, 2);
    EXPECT_DOUBLE_EQ(host.plug->GetLastGainReduction(), 1.0) << model;

    // The same main input on the internal sidechain is compressed.
    host.SetText(kSidechain, "INT.");
    host.Run(in, 2);
    EXPECT_LT(host.plug->GetLastGainReduction(), 0.5) << model;
  }
}

TEST(EffectSidechain, MonoSidechainFeedsBothSides)
{
  auto main = TestSignal(48000, 4096);
  for (double& v : main[1]) v *= 0.5;  // main channels differ
  const auto key = TestSignal(48000, 4096, 1.0);
  EffectHost mono, stereo;
  for (EffectHost* h : { &mono, &stereo })
  {
    Compress(*h);
    h->SetText(kSidechain, "EXT.");
  }
  // Three inputs carry one key channel; four carry that same channel twice. Equal outputs show
  // that a single key feeds both detector sides, just as two identical key channels do.
  auto in3 = main;
  in3.push_back(key[1]);
  auto in4 = main;
  in4.push_back(key[1]);
  in4.push_back(key[1]);
  const auto outMono = mono.Run(in3, 2);
  const auto outStereo = stereo.Run(in4, 2);
  EXPECT_EQ(outMono, outStereo);
  EXPECT_LT(mono.plug->GetLastGainReduction(), 0.9);
}

// A stereo key feeds the detector from its own two channels, whatever the
// main input holds (identical channels, silence or not).
TEST(EffectSidechain, StereoKeyFeedsBothSidesWhateverTheMainInput)
{
  const auto sig = TestSignal(48000, 4096);
  const auto key = TestSignal(48000, 4096, 1.0);
  const std::vector<double> silence(4096, 0.0);
  struct Case
  {
    const char* name;
    std::vector<double> mainL, mainR;
  } cases[] = {
    { "different", sig[0], sig[1] },
    { "identical", sig[0], sig[0] },
    { "silent", silence, silence },
  };
  for (const Case& c : cases)
  {
    EffectHost host;
    Compress(host);
    host.SetText(kSidechain, "EXT.");
    host.Run({ c.mainL, c.mainR, silence, key[1] }, 2);  // the key on its right channel only
    EXPECT_LT(host.plug->GetLastGainReduction(), 0.9) << c.name;
  }
}

// Every filter is designed below 0.49 of its rate, the OPTO shelf at 1 kHz
// included: any accepted rate, model and factor gives finite output (and
// trips no assertion in a debug build).
TEST(EffectChain, LowRatesKeepEveryFilterBelowNyquist)
{
  // Rates from 1 Hz up, including ones where a 1 kHz shelf is at or above half the rate, are tried
  // with every model and every oversampling factor.
  for (int rate : { 1, 3, 1000, 2000, 2041, 4000, 192000 })
    for (int model = 0; model < kNumModels; ++model)
      for (const char* factor : { "0", "2", "4" })
      {
        EffectHost host(rate, 64);
        host.Set(kModel, model);
        host.SetText(kOversampling, factor);
        host.Set(kThreshold, -30);
        const auto out = host.Run(TestSignal(48000, 256), 2);
        for (const auto& ch : out)
          for (double v : ch) ASSERT_TRUE(std::isfinite(v)) << rate << " " << model << " " << factor;
      }
}

TEST(EffectSidechain, FilterCutoffsStayBelowNyquist)
{
  // At 8 kHz the LP's 20 kHz becomes 0.49 of the rate: the same result as
  // an LP at 3920 Hz, and finite.
  const auto key = TestSignal(8000, 8000, 1.0);
  double gr[2];
  for (int k = 0; k < 2; ++k)
  {
    EffectHost host(8000.0, 512);
    Compress(host);
    host.SetText(kSidechain, "EXT.");
    host.Set(kSidechainLP, k == 0 ? 20000 : 3920);
    // Reset after the change so both instances start with the LP at its set value instead of
    // gliding there.
    host.plug->Reset();
    auto in = Constant(0.01, 8000);
    in.push_back(key[0]);
    in.push_back(key[1]);
    const auto out = host.Run(in, 2);
    for (double v : out[0]) ASSERT_TRUE(std::isfinite(v));
    gr[k] = host.plug->GetLastGainReduction();
  }
  EXPECT_DOUBLE_EQ(gr[0], gr[1]);
}

// ---------------------------------------------------------------- channel configurations

TEST(EffectChannels, MonoMainIsDualMono)
{
  const auto sig = TestSignal(48000, 4096);
  EffectHost mono, stereo;
  Compress(mono);
  Compress(stereo);
  // Mono in and out matches the left side of stereo with both sides equal, both in samples and in
  // reduction.
  const auto outMono = mono.Run({ sig[0] }, 1);
  const auto outStereo = stereo.Run({ sig[0], sig[0] }, 2);
  EXPECT_EQ(outMono[0], outStereo[0]);
  EXPECT_DOUBLE_EQ(mono.plug->GetLastGainReduction(), stereo.plug->GetLastGainReduction());

  // Without the hiss (its two sides differ) both output sides are the same.
  EffectHost quiet;
  Compress(quiet);
  quiet.Set(kHiss, 0);
  const auto outQuiet = quiet.Run({ sig[0], sig[0] }, 2);
  EXPECT_EQ(outQuiet[0], outQuiet[1]);
}

TEST(EffectChannels, StereoToMonoGivesTheLeftChannel)
{
  const auto sig = TestSignal(48000, 4096);
  EffectHost a, b;
  // Two inputs into one output give exactly the left channel of the two-output result.
  EXPECT_EQ(a.Run(sig, 1)[0], b.Run(sig, 2)[0]);
}

TEST(EffectChannels, InPlaceBuffersGiveTheSameResult)
{
  const auto sig = TestSignal(48000, 4096);
  for (int model = 0; model < kNumModels; ++model)
  {
    EffectHost a, b;
    Compress(a, model);
    Compress(b, model);
    const auto expected = a.Run(sig, 2);
    auto buffers = sig;
    // The input and output arrays hold the same pointers, so every channel is read from and
    // written to one buffer.
    double* p[2] = { buffers[0].data(), buffers[1].data() };
    b.plug->SetChannelConfiguration(2, 2);
    b.plug->ProcessReplacing(p, p, 4096);
    EXPECT_EQ(buffers, expected) << model;
  }
}

TEST(EffectChannels, InPlaceThroughProcessBlockDirectly)
{
  const auto sig = TestSignal(48000, 512);
  EffectHost a, b;
  const auto expected = a.Run(sig, 2);
  auto buffers = sig;
  std::vector<double> sc(512, 0.0);
  // ProcessBlock takes four input pointers, two main and two for the key. The key's zeros sit
  // under the default internal sidechain.
  double* in[4] = { buffers[0].data(), buffers[1].data(), sc.data(), sc.data() };
  double* out[2] = { buffers[0].data(), buffers[1].data() };
  // The plug's mutex is held around this direct call.
  WDL_MutexLock lock(b.plug->GetMutex());
  b.plug->ProcessBlock(in, out, 512);
  EXPECT_EQ(buffers, expected);
}

TEST(EffectChannels, BlockOfZeroFramesTouchesNothing)
{
  EffectHost host;
  host.Set(kThreshold, -30);
  std::vector<double> buf(8, 7.0);
  double* in[4] = { buf.data(), buf.data(), buf.data(), buf.data() };
  double* out[2] = { buf.data(), buf.data() };
  const ParamSmoother before = host.plug->GetSmoother(kThreshold);
  // Zero and negative frame counts leave the buffer untouched and the smoother's value and
  // coefficient unchanged.
  host.plug->ProcessBlock(in, out, 0);
  host.plug->ProcessBlock(in, out, -5);
  host.plug->ProcessReplacing(in, out, 0);
  EXPECT_EQ(buf, std::vector<double>(8, 7.0));
  EXPECT_EQ(host.plug->GetSmoother(kThreshold).mCurrent, before.mCurrent);
  EXPECT_EQ(host.plug->GetSmoother(kThreshold).mCoef, before.mCoef);
}

// The framework cuts host blocks at its block size; the effect's and the
// models' buffers follow that size, also when it changes without a reset.
TEST(EffectChannels, PreparedSizeFollowsTheBlockSize)
{
  const auto sig = TestSignal(48000, 2048);
  EffectHost a(48000.0, 512), b(48000.0, 2048);
  // Changing the block size without a Reset resizes the effect and each model to 2048. The
  // instance prepared at 512 then matches one prepared at 2048.
  a.plug->SetBlockSize(2048);
  EXPECT_EQ(a.plug->GetPreparedBlockSize(), 2048);
  for (int m = 0; m < kNumModels; ++m) EXPECT_EQ(a.plug->GetModel(m)->GetMaxBlockSize(), 2048) << m;
  EXPECT_EQ(a.Run(sig, 2), b.Run(sig, 2));
}

// A block longer than the prepared size is the caller's fault, caught in
// debug builds.
TEST(EffectChannelsDeathTest, BlocksAboveThePreparedSizeAreRefused)
{
#ifdef NDEBUG
  GTEST_SKIP() << "debug builds only";
#else
  EffectHost host;
  std::vector<double> buf(1500, 0.0);
  double* in[4] = { buf.data(), buf.data(), buf.data(), buf.data() };
  double* out[2] = { buf.data(), buf.data() };
  // 1500 frames is more than the prepared size, so a debug build's assertion ends the process.
  EXPECT_DEATH(host.plug->ProcessBlock(in, out, 1500), "");
#endif
}

TEST(EffectChannels, NonFiniteInputStaysOutOfTheState)
{
  EffectHost host;
  host.AttachProbes();
  Compress(host);
  host.SetText(kSidechain, "EXT.");
  auto in = TestSignal(48000, 1024);
  in.push_back(in[0]);
  in.push_back(in[1]);
  // NaN and infinities go into both main channels and both key channels. The next, clean block
  // must still give finite output, meter values and trace values.
  in[0][100] = std::numeric_limits<double>::quiet_NaN();
  in[1][200] = std::numeric_limits<double>::infinity();
  in[2][300] = std::numeric_limits<double>::quiet_NaN();
  in[3][400] = -std::numeric_limits<double>::infinity();
  host.Run(in, 2);
  const auto out = host.Run(TestSignal(48000, 2048), 2);
  for (double v : out[0]) ASSERT_TRUE(std::isfinite(v));
  for (double v : host.meter->mValues) EXPECT_TRUE(std::isfinite(v));
  for (double v : host.inTrace->mValues) EXPECT_TRUE(std::isfinite(v));
}

TEST(EffectChannels, NoAllocationPerBlock)
{
  for (int model = 0; model < kNumModels; ++model)
    for (int os = 0; os < 3; ++os)
    {
      EffectHost host(kRate, 512);
      Compress(host, model);
      host.Set(kOversampling, os);
      host.Set(kAutoInput, 1);
      host.Set(kAutoOutput, 1);
      host.SetText(kSidechain, "EXT.");
      host.Set(kThreshold, -20);  // gliding during the measured blocks
      auto sig = TestSignal(48000, 512);
      sig.push_back(sig[0]);
      sig.push_back(sig[1]);
      double* p[4] = { sig[0].data(), sig[1].data(), sig[2].data(), sig[3].data() };
      std::vector<double> o0(512), o1(512);
      double* o[2] = { o0.data(), o1.data() };
      host.plug->SetChannelConfiguration(4, 2);
      // The first call is run before counting. The count must then stay the same over 20 blocks of
      // alternating 100 and 512 frames.
      host.plug->ProcessReplacing(p, o, 512);
      const long long before = AllocationCount();
      for (int i = 0; i < 20; ++i) host.plug->ProcessReplacing(p, o, i % 2 ? 512 : 100);
      EXPECT_EQ(AllocationCount(), before) << model << " " << os;
    }
}

// ---------------------------------------------------------------- meters and traces

TEST(EffectEditorFeeds, TracePointEvery1000FramesFirstAfter1001)
{
  EffectHost host;
  host.AttachProbes();
  // 1000 frames in two 500-frame blocks give no point: the first comes after 1001 frames and the
  // rest follow every 1000. So 3001 frames in all give three points, the third from the -0.25 run.
  host.Run(Constant(0.5, 1000), 2, 500);
  EXPECT_TRUE(host.inTrace->mValues.empty());
  host.Run(Constant(0.5, 1), 2);
  ASSERT_EQ(host.inTrace->mValues.size(), 1u);
  EXPECT_DOUBLE_EQ(host.inTrace->mValues[0], DravoltOrvandel::TraceValue(0.5));
  ASSERT_EQ(host.outTrace->mValues.size(), 1u);
  host.Run(Constant(-0.25, 2000), 2, 512);
  ASSERT_EQ(host.inTrace->mValues.size(), 3u);
  EXPECT_DOUBLE_EQ(host.inTrace->mValues[2], DravoltOrvandel::TraceValue(-0.25));
}

TEST(EffectEditorFeeds, TracesFollowTheZoom)
{
  EffectHost host;
  host.AttachProbes();
  for (int i = 0; i < 20; ++i) host.Set(kZoomIn, 0);  // 1 frame per point
  host.Run(Constant(0.5, 100), 2);
  // Twenty Zoom Ins bring the zoom down to 1 frame per point. 100 frames then give 99 points, the
  // first one after two frames.
  EXPECT_EQ(host.inTrace->mValues.size(), 99u);
}

TEST(EffectEditorFeeds, BypassStopsTracesAndMeters)
{
  EffectHost host;
  host.AttachProbes();
  host.Set(kBypass, 1);
  // While bypassed, nothing reaches the traces or the meter.
  host.Run(Constant(0.5, 5000), 2, 512);
  EXPECT_TRUE(host.inTrace->mValues.empty());
  EXPECT_TRUE(host.meter->mValues.empty());
}

TEST(EffectEditorFeeds, MeterShowsReductionAndThePeakHoldClearsAfterTwoSeconds)
{
  EffectHost host;
  host.AttachProbes();
  Compress(host);
  host.Run(TestSignal(48000, 512 * 20, 1.0), 2, 512);
  // The meter gets one value per block, so 20 blocks give 20 values.
  ASSERT_EQ(host.meter->mValues.size(), 20u);
  EXPECT_DOUBLE_EQ(host.meter->mValues.back(), DravoltOrvandel::MeterValue(host.plug->GetLastGainReduction()));
  const double held = host.plug->GetHeldGR();
  EXPECT_GT(held, 0.3);
  EXPECT_FALSE(host.peakHold->IsHidden());
  EXPECT_DOUBLE_EQ(host.peakHold->mValues.back(), held);

  // Silence: the hold stays for 2 x (48000 / 512) = 186 blocks, then clears.
  host.Run(Constant(0.0, 512 * 150), 2, 512);
  EXPECT_DOUBLE_EQ(host.plug->GetHeldGR(), held);
  EXPECT_FALSE(host.peakHold->IsHidden());
  // 150 + 60 = 210 silent blocks pass the 186-block hold, so the held value clears to 0 and the
  // control is hidden.
  host.Run(Constant(0.0, 512 * 60), 2, 512);
  EXPECT_DOUBLE_EQ(host.plug->GetHeldGR(), 0.0);
  EXPECT_TRUE(host.peakHold->IsHidden());
  EXPECT_DOUBLE_EQ(host.peakHold->mValues.back(), 0.0);
}

TEST(EffectEditorFeeds, NoReductionGivesMeterZero)
{
  EffectHost host;
  host.AttachProbes();
  host.Run(Constant(0.0, 512), 2);
  ASSERT_EQ(host.meter->mValues.size(), 1u);
  // Silence leaves the reduction gain at 1, and MeterValue(1) is 0.
  EXPECT_EQ(host.meter->mValues[0], 0.0);
}

TEST(EffectEditorFeeds, MissingControlsAreSkipped)
{
  EffectHost host;
  EditorControlIndices idx;
  // Indices 50 to 53 name no attached control. Processing with Wave off set must skip them and
  // still give finite output.
  idx.mInScopeIdx = 50;
  idx.mOutScopeIdx = 51;
  idx.mGRMeterIdx = 52;
  idx.mGRPeakIdx = 53;
  host.plug->SetEditorControlIndices(idx);
  Compress(host);
  host.Set(kWaveOff, 1);
  const auto out = host.Run(TestSignal(48000, 4096), 2, 512);
  EXPECT_TRUE(std::isfinite(out[0].back()));
}
