// A fixed input through each model at each oversampling factor, compared
// with a stored digest: RMS and peak of each channel per 1200-frame segment.
// ORV_UPDATE_GOLDEN=1 rewrites the stored file instead of comparing.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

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
const char* const kGoldenPath = ORV_EFFECT_TEST_DIR "/data/golden-render.txt";

// One line per model, factor and segment: model os segment rmsL rmsR peakL peakR.
std::vector<std::string> Render()
{
  std::vector<std::string> lines;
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
    }
  return lines;
}
}  // namespace

TEST(EffectGoldenRender, EveryModelAndFactorMatchesTheReference)
{
  const std::vector<std::string> lines = Render();
  const char* update = std::getenv("ORV_UPDATE_GOLDEN");
  if (update && update[0] == '1')
  {
    std::ofstream f(kGoldenPath);
    f << "# model oversampling-index segment rmsL rmsR peakL peakR (tests/effect/GoldenRenderTest.cpp)\n";
    for (const std::string& l : lines) f << l << "\n";
    GTEST_SKIP() << "reference written to " << kGoldenPath;
  }
  std::ifstream f(kGoldenPath);
  ASSERT_TRUE(f.good()) << kGoldenPath;
  std::vector<std::string> stored;
  for (std::string l; std::getline(f, l);)
    if (!l.empty() && l[0] != '#') stored.push_back(l);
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
