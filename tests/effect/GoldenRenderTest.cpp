// A fixed input through each model at each oversampling factor, compared
// with a stored digest (RMS and peak of each channel per 1200-frame
// segment) and, for the models whose result does not depend on fused
// multiply-adds (all but FET), with stored samples (every 16th frame).
// ORV_UPDATE_GOLDEN=1 rewrites the stored files instead of comparing.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
constexpr int kFrames = 9600;  // 0.2 s at 48 kHz
constexpr int kSegment = 1200;
constexpr int kBlock = 256;
constexpr int kSampleStride = 16;
const char* const kGoldenPath = ORV_EFFECT_TEST_DIR "/data/golden-render.txt";
const char* const kSamplesPath = ORV_EFFECT_TEST_DIR "/data/golden-samples.txt";

struct Rendered
{
  // One line per model, factor and segment: model os segment rmsL rmsR peakL peakR.
  std::vector<std::string> digest;
  // One line per compared frame: model os frame L R.
  std::vector<std::string> samples;
};

Rendered Render()
{
  Rendered r;
  std::vector<std::string>& lines = r.digest;
  const auto in = TestSignal(48000, kFrames, 0.7);
  for (int model = 0; model < kNumModels; ++model)
    for (int os = 0; os < 3; ++os)
    {
      EffectHost host(48000.0, kBlock);
      host.Set(kModel, model);
      host.Set(kOversampling, os);
      host.Set(kThreshold, -30);
      host.Set(kRatio, 8);
      host.Set(kSidechainHP, 60);
      host.Set(kDryWet, 90);
      host.plug->Reset();
      const auto out = host.Run(in, 2, kBlock);
      for (int seg = 0; seg < kFrames / kSegment; ++seg)
      {
        char line[160];
        std::snprintf(line, sizeof line, "%d %d %d %.9e %.9e %.9e %.9e", model, os, seg,
                      Rms(out[0], (size_t) seg * kSegment, kSegment), Rms(out[1], (size_t) seg * kSegment, kSegment),
                      Peak(out[0], (size_t) seg * kSegment, kSegment), Peak(out[1], (size_t) seg * kSegment, kSegment));
        lines.push_back(line);
      }
      if (model == kModelFET) continue;
      for (int i = 0; i < kFrames; i += kSampleStride)
      {
        char line[128];
        // Exact, as hexadecimal floating text.
        std::snprintf(line, sizeof line, "%d %d %d %a %a", model, os, i, out[0][(size_t) i], out[1][(size_t) i]);
        r.samples.push_back(line);
      }
    }
  return r;
}

// A "%a" text back into its double; false when it is not one.
bool ParseHexDouble(const std::string& text, double* v)
{
  const bool negative = !text.empty() && text[0] == '-';
  size_t start = negative ? 1 : 0;
  if (text.compare(start, 2, "0x") == 0) start += 2;
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data() + start, end, *v, std::chars_format::hex);
  if (negative) *v = -*v;
  return r.ec == std::errc() && r.ptr == end;
}

std::vector<std::string> ReadLines(const char* path)
{
  std::ifstream f(path);
  EXPECT_TRUE(f.good()) << path;
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);)
    if (!l.empty() && l[0] != '#') lines.push_back(l);
  return lines;
}

void Write(const char* path, const char* header, const std::vector<std::string>& lines)
{
  std::ofstream f(path);
  f << header << "\n";
  for (const std::string& l : lines) f << l << "\n";
}
}  // namespace

TEST(EffectGoldenRender, EveryModelAndFactorMatchesTheReference)
{
  const Rendered rendered = Render();
  const std::vector<std::string>& lines = rendered.digest;
  const char* update = std::getenv("ORV_UPDATE_GOLDEN");
  if (update && update[0] == '1')
  {
    Write(kGoldenPath, "# model oversampling-index segment rmsL rmsR peakL peakR (tests/effect/GoldenRenderTest.cpp)",
          lines);
    Write(kSamplesPath, "# model oversampling-index frame L R (tests/effect/GoldenRenderTest.cpp)", rendered.samples);
    GTEST_SKIP() << "references written to " << kGoldenPath << " and " << kSamplesPath;
  }
  const std::vector<std::string> stored = ReadLines(kGoldenPath);
  ASSERT_EQ(stored.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
  {
    std::istringstream a(lines[i]), b(stored[i]);
    a.imbue(std::locale::classic());
    b.imbue(std::locale::classic());
    int ma, oa, sa, mb, ob, sb;
    a >> ma >> oa >> sa;
    b >> mb >> ob >> sb;
    ASSERT_EQ(ma, mb);
    ASSERT_EQ(oa, ob);
    ASSERT_EQ(sa, sb);
    for (int k = 0; k < 4; ++k)
    {
      double x = 0, y = 0;
      a >> x;
      b >> y;
      // Tight: rounding differences between kernels and compilers only. The
      // FET model detects its own output, and its gain loop with fused
      // multiply-adds (AVX2 machines) and without (Windows, older machines)
      // drifts apart by up to about 1 % on this input; it gets 3 %.
      const double relative = ma == kModelFET ? 3e-2 : 1e-6;
      EXPECT_NEAR(x, y, 1e-7 + relative * std::fabs(y)) << "model " << ma << " os " << oa << " segment " << sa << " value " << k;
    }
  }
}

// Samples, about 1e-6: a change that keeps a segment's level but moves
// samples shows here.
TEST(EffectGoldenRender, SamplesOfVcaOptoAndExpanderMatchTheReference)
{
  if (const char* update = std::getenv("ORV_UPDATE_GOLDEN"); update && update[0] == '1')
    GTEST_SKIP() << "references are being written";
  const std::vector<std::string> lines = Render().samples;
  const std::vector<std::string> stored = ReadLines(kSamplesPath);
  ASSERT_EQ(stored.size(), lines.size());
  int reported = 0;
  for (size_t i = 0; i < lines.size(); ++i)
  {
    std::istringstream a(lines[i]), b(stored[i]);
    a.imbue(std::locale::classic());
    b.imbue(std::locale::classic());
    int ma, oa, fa, mb, ob, fb;
    std::string ta[2], tb[2];
    a >> ma >> oa >> fa >> ta[0] >> ta[1];
    b >> mb >> ob >> fb >> tb[0] >> tb[1];
    ASSERT_TRUE(ma == mb && oa == ob && fa == fb) << lines[i] << " | " << stored[i];
    double la, ra, lb, rb;
    ASSERT_TRUE(ParseHexDouble(ta[0], &la) && ParseHexDouble(ta[1], &ra) && ParseHexDouble(tb[0], &lb) &&
                ParseHexDouble(tb[1], &rb))
      << lines[i] << " | " << stored[i];
    const bool matches = std::fabs(la - lb) <= 1e-6 * (1.0 + std::fabs(lb)) && std::fabs(ra - rb) <= 1e-6 * (1.0 + std::fabs(rb));
    EXPECT_TRUE(matches || ++reported > 20) << "model " << ma << " os " << oa << " frame " << fa << ": " << la << " " << ra
                                         << " stored " << lb << " " << rb;
  }
  EXPECT_EQ(reported, 0) << "frames away from the reference";
}
