// The FET gain loop on a musical signal with a fast attack, where its
// feedback amplifies rounding: the AVX2 form (fused multiply-adds) and the
// portable form drift apart by up to about 3e-2 per sample. Each form is
// compared with samples of its own, to the bit (every 32nd frame and every
// block's lowest gain), and the two forms with each other on level and gain
// reduction. ORV_UPDATE_GOLDEN=1 rewrites the stored samples of the forms
// that run here instead of comparing.
//
// The stored samples hold for the Linux builds (x86-64, its debug build
// under the sanitizers, and 32-bit x86 with SSE2 maths). Windows builds the
// gain table with its own C library's expl, whose last bits differ, so there
// the comparison with stored samples is skipped.
#include "dsp/Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 48000; // 1 s at 48 kHz
constexpr int kBlock = 256;
constexpr int kSampleStride = 32;

// The FET model at 48 kHz without oversampling: Attack 0.02 ms, Release
// 300 ms, Threshold -30 dB, Ratio 8 (the model's coefficients, depth and
// make-up for these).
constexpr double kAttack = 0.4993517885992762;
constexpr double kRelease = 0.99994658262334;
constexpr double kDepth = 4.660198657090562;
constexpr double kMakeup = 3.294786174389502;
constexpr double kFloor = 0.0316228;

// Sine oscillator by its two-term recursion: only additions and
// multiplications, so every build makes the same samples.
struct Oscillator
{
  double twoCos, previous, current;
  double Next()
  {
    const double next = twoCos * current - previous;
    previous = current;
    current = next;
    return next;
  }
};

// Drum-like bursts (a decaying 55 Hz thump, an 1800 Hz snap with noise) every
// 125 ms over a sustained two-note tone, stereo interleaved, peaking near 0.9.
std::vector<double> DrumsOverTone()
{
  std::vector<double> v(2 * kFrames);
  Oscillator low{1.999792673350785, 0.0, 0.014398468777274444};  // 110 Hz
  Oscillator fifth{1.9995335251138426, 0.0, 0.02159677027827362}; // 165 Hz
  Oscillator thump{1.9999481676660484, 0.0, 0.0}, snap{1.9447398407953531, 0.0, 0.2334453638559054};
  double thumpLevel = 0.0, snapLevel = 0.0;
  std::uint32_t seed = 0x2468aceu;
  for (int i = 0; i < kFrames; ++i) {
    if (i % 6000 == 0) {
      thump = Oscillator{1.9999481676660484, 0.0, 0.00719942097003321}; // 55 Hz
      thumpLevel = 0.8;
      snapLevel = 1.0;
    }
    const double a = low.Next(), b = fifth.Next();
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<std::int32_t>(seed) / 2147483648.0;
    const double drum = thumpLevel * thump.Next() + snapLevel * (0.3 * snap.Next() + 0.2 * noise);
    thumpLevel *= 0.99985;
    snapLevel *= 0.9992;
    v[2 * i] = 0.25 * a + 0.15 * b + 0.5 * drum;
    v[2 * i + 1] = 0.2 * a + 0.2 * b + 0.4 * drum + 0.01 * noise;
  }
  return v;
}

using FetForm = double (*)(double*, const double*, int, bool, double[2], double, double, double, double, double);

struct Rendered
{
  std::vector<double> frames;
  std::vector<double> lowest; // per block
};

// The loop over the signal in blocks, state carried from one to the next.
Rendered RunForm(FetForm form)
{
  Rendered r;
  r.frames = DrumsOverTone();
  double state[2] = {0.0, 1.0};
  for (int first = 0; first < kFrames; first += kBlock) {
    const int n = std::min(kBlock, kFrames - first);
    double* f = r.frames.data() + 2 * first;
    r.lowest.push_back(form(f, f, n, false, state, kAttack, kRelease, kDepth, kMakeup, kFloor));
  }
  return r;
}

// The stored text: "s FRAME L R" every 32nd frame, "b BLOCK LOWEST" per block,
// numbers as "%a".
std::vector<std::string> Lines(const Rendered& r)
{
  std::vector<std::string> lines;
  char line[128];
  for (int i = 0; i < kFrames; i += kSampleStride) {
    std::snprintf(line, sizeof line, "s %d %a %a", i, r.frames[2 * i], r.frames[2 * i + 1]);
    lines.push_back(line);
  }
  for (size_t b = 0; b < r.lowest.size(); ++b) {
    std::snprintf(line, sizeof line, "b %zu %a", b, r.lowest[b]);
    lines.push_back(line);
  }
  return lines;
}

struct Form
{
  const char* name;
  const char* file;
  FetForm run;
  bool available;
};

void PrintTo(const Form& form, std::ostream* os) { *os << form.name << " form"; }

std::string Path(const Form& form) { return std::string(ORV_DSP_TEST_DIR "/data/") + form.file; }

class FetLoopGolden : public testing::TestWithParam<Form>
{
};

TEST_P(FetLoopGolden, FormReproducesItsOwnSamples)
{
  const Form& form = GetParam();
#if defined(_WIN32)
  GTEST_SKIP() << "the stored samples hold for the Linux builds: the gain table's last bits come from this C "
                  "library's expl";
#endif
  if (!form.available)
    GTEST_SKIP() << "the " << form.name << " form does not run here (not built in, or the processor lacks it)";
  const std::vector<std::string> lines = Lines(RunForm(form.run));
  if (const char* update = std::getenv("ORV_UPDATE_GOLDEN"); update && update[0] == '1') {
    std::ofstream out(Path(form));
    out << "# FET loop, " << form.name << " form: s frame L R, b block lowest-gain (tests/dsp/FetLoopGoldenTest.cpp)\n";
    for (const std::string& l : lines)
      out << l << "\n";
    GTEST_SKIP() << "samples written to " << Path(form);
  }
  std::ifstream in(Path(form));
  ASSERT_TRUE(in.good()) << Path(form);
  std::vector<std::string> stored;
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#')
      stored.push_back(l);
  ASSERT_EQ(stored.size(), lines.size());
  int differing = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != stored[i] && ++differing <= 10)
      ADD_FAILURE() << "got " << lines[i] << ", stored " << stored[i];
  EXPECT_EQ(differing, 0) << "of " << lines.size() << " values differ";
}

INSTANTIATE_TEST_SUITE_P(Forms, FetLoopGolden,
                         testing::Values(Form{"portable", "fet-loop-portable.txt", FetLoopPortable, true},
                                         Form{"AVX2", "fet-loop-avx2.txt", FetLoop, KernelsUseAvx2()}),
                         [](const testing::TestParamInfo<Form>& info) {
                           return std::string(info.param.run == FetLoopPortable ? "Portable" : "Avx2");
                         });

double Rms(const std::vector<double>& frames, int first, int count)
{
  double sum = 0.0;
  for (int i = 2 * first; i < 2 * (first + count); ++i)
    sum += frames[i] * frames[i];
  return std::sqrt(sum / (2 * count));
}

// What the forms share despite the drift: the level of every 125 ms (one
// burst and the tone after it) and the gain reduction of every block, within
// the largest differences measured on this signal (3.3 % and 1.8 dB) with a
// margin.
TEST(FetLoopForms, AgreeOnLevelAndGainReduction)
{
  if (!KernelsUseAvx2())
    GTEST_SKIP() << "only the portable form runs here";
  const Rendered a = RunForm(FetLoop), b = RunForm(FetLoopPortable);
  double largestSampleDifference = 0.0;
  for (size_t i = 0; i < a.frames.size(); ++i)
    largestSampleDifference = std::max(largestSampleDifference, std::fabs(a.frames[i] - b.frames[i]));
  // The drift this signal is chosen for; without it the bounds below show nothing.
  EXPECT_GT(largestSampleDifference, 1e-3) << "the forms no longer drift apart on this signal";
  for (int first = 0; first < kFrames; first += 6000)
    EXPECT_NEAR(Rms(a.frames, first, 6000) / Rms(b.frames, first, 6000), 1.0, 0.05) << "frames from " << first;
  for (size_t k = 0; k < a.lowest.size(); ++k)
    EXPECT_NEAR(20.0 * std::log10(a.lowest[k] / b.lowest[k]), 0.0, 2.5) << "block " << k;
}

} // namespace
