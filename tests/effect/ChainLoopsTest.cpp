// The effect's two-frames-at-a-time passes against the plain loops they
// replace, bit for bit: odd lengths, ties of opposite sign, non-finite and
// huge samples; and the trace points of the chain against a plain per-frame
// peak search through block splits and zooms.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "effect/ChainLoops.h"
#include "tests/effect/EffectTestSupport.h"

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reference clamp: values within ±limit pass unchanged, finite values beyond it become ±limit with
// their sign, and NaN or ±inf become 0. With limit 1e6, 3e6 gives 1e6, -2e7 gives -1e6 and -inf
// gives 0.
double Checked(double x, double limit)
{
  return std::fabs(x) <= limit ? x : (std::isfinite(x) ? std::copysign(limit, x) : 0.0);
}

// Compares representations, so -0.0 and 0.0 count as different, and the same NaN bits count as
// equal, which == cannot do.
bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The plain per-value search: the first strictly largest finite magnitude.
TracePeak PlainPeak(const std::vector<double>& values)
{
  TracePeak p;
  for (double v : values)
  {
    const double a = std::fabs(v);
    // The strict > keeps the first of equal magnitudes, and the DBL_MAX bound skips infinities and
    // NaN, since every comparison with NaN is false.
    if (a > p.absPeak && a <= DBL_MAX)
    {
      p.peak = v;
      p.absPeak = a;
    }
  }
  return p;
}

std::vector<double> Noise(int n, unsigned seed, double level = 1.0)
{
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-level, level);
  std::vector<double> v(n);
  for (double& x : v) x = d(gen);
  return v;
}

struct PeakCase
{
  const char* name;
  std::vector<double> mono;
};

std::vector<PeakCase> PeakCases()
{
  std::vector<PeakCase> cases = {
    { "empty", {} },
    { "one", { -0.5 } },
    { "zeros and negative zero", { 0.0, -0.0, 0.0, -0.0, 0.0 } },
    { "tie, negative first in an odd place", { 0.1, -0.7, 0.7, 0.2 } },
    { "tie, positive first in an even place", { 0.7, 0.1, 0.2, -0.7 } },
    { "tie, same sign", { 0.1, 0.7, 0.7, -0.2, 0.7 } },
    { "non-finite values skipped", { kNaN, 0.3, -kInf, kInf, -0.4, kNaN, 0.2 } },
    { "only non-finite", { kNaN, kInf, -kInf } },
    { "largest finite", { DBL_MAX, -DBL_MAX, 1.0 } },
    { "peak in the odd last value", { 0.1, 0.2, 0.3, 0.4, -0.9 } },
  };
  // Even and odd lengths, each seeded by its own length so the runs repeat.
  for (int n : { 2, 3, 63, 64, 513 })
    cases.push_back({ "noise", Noise(n, (unsigned) n) });
  // The two 0.75 values lie beyond the noise level of 0.5, so -0.75 at index 40 must win the tie
  // over +0.75 at index 77.
  std::vector<double> ties = Noise(101, 7, 0.5);
  ties[40] = -0.75;
  ties[77] = 0.75;
  cases.push_back({ "noise with a late tie", ties });
  return cases;
}
}  // namespace

TEST(ChainLoops, PeakSearchMatchesThePlainSearch)
{
  for (const PeakCase& c : PeakCases())
  {
    // With the right channel at a quarter, each mean is 0.625 v. For the "largest finite" case the
    // means are inf, -inf and 0.625, so the expected peak is 0.625.
    const int n = (int) c.mono.size();
    // Frames of each value and a quarter of it (their mean can overflow).
    std::vector<double> frames(2 * (size_t) n), means(n);
    for (int i = 0; i < n; ++i)
    {
      frames[2 * i] = c.mono[i];
      frames[2 * i + 1] = c.mono[i] * 0.25;
      means[i] = (frames[2 * i] + frames[2 * i + 1]) * 0.5;
    }
    const TracePeak wantFramed = PlainPeak(means);
    std::vector<double> outL(n), outR(n), left(n), right(n), work(2 * (size_t) n);
    for (int i = 0; i < n; ++i)
    {
      left[i] = frames[2 * i];
      right[i] = frames[2 * i + 1];
    }
    const TracePeak framed = OutputPass(frames.data(), n, 1.0, outL.data(), outR.data());
    EXPECT_TRUE(SameBits(framed.peak, wantFramed.peak) && SameBits(framed.absPeak, wantFramed.absPeak))
      << c.name << " (output): " << framed.peak << " want " << wantFramed.peak;
    // The input pass searches the unclamped gained mean: DBL_MAX exceeds the 1e6 limit here, yet
    // the expectation is the unclamped search.
    const TracePeak input = InputPass(left.data(), right.data(), n, 1.0, work.data(), 1e6, nullptr);
    EXPECT_TRUE(SameBits(input.peak, wantFramed.peak) && SameBits(input.absPeak, wantFramed.absPeak))
      << c.name << " (input): " << input.peak << " want " << wantFramed.peak;
  }
}

TEST(ChainLoops, PassesMatchThePlainLoops)
{
  const double limit = 1e6;
  for (int n : { 0, 1, 2, 3, 5, 8, 64, 129 })
  {
    std::vector<double> l = Noise(n, 11 + n, 4.0), r = Noise(n, 99 + n, 4.0);
    const double specials[] = { kNaN, kInf, -kInf, 3e6, -2e7, -0.0, DBL_MAX, 1e6 };
    // Every third index from 1 gets a special value, on the left channel for odd i and the right
    // for even i. So i=1 sets l[1]=NaN and i=4 sets r[4]=inf.
    for (int i = 0; i < n; ++i)
      if (i % 3 == 1) (i % 2 ? l : r)[i] = specials[(i / 3) % 8];
    const double gain = 0.7071;

    std::vector<double> work(2 * (size_t) n), checked(2 * (size_t) n), work2(2 * (size_t) n), checked2(2 * (size_t) n);
    std::vector<double> means(n);
    // The pass with a checked copy, the pass without one and InterleaveChecked must all agree.
    // work holds the clamped gained samples, and checked holds the clamped ungained ones.
    const TracePeak in = InputPass(l.data(), r.data(), n, gain, work.data(), limit, checked.data());
    const TracePeak inAlone = InputPass(l.data(), r.data(), n, gain, work2.data(), limit, nullptr);
    InterleaveChecked(l.data(), r.data(), n, limit, checked2.data());
    for (int i = 0; i < n; ++i)
    {
      for (int c = 0; c < 2; ++c)
      {
        const double x = c ? r[i] : l[i];
        const double want = Checked(x, limit), wantWork = Checked(x * gain, limit);
        EXPECT_TRUE(SameBits(work[2 * i + c], wantWork)) << n << " " << i;
        EXPECT_TRUE(SameBits(work2[2 * i + c], wantWork)) << n << " " << i;
        EXPECT_TRUE(SameBits(checked[2 * i + c], want)) << n << " " << i << " " << x;
        EXPECT_TRUE(SameBits(checked2[2 * i + c], want)) << n << " " << i << " " << x;
      }
      means[i] = (l[i] * gain + r[i] * gain) * 0.5;
    }
    const TracePeak wantPeak = PlainPeak(means);
    EXPECT_TRUE(SameBits(in.peak, wantPeak.peak) && SameBits(inAlone.peak, wantPeak.peak)) << n;

    // The output pass searches the checked samples.
    for (int i = 0; i < n; ++i) means[i] = (work[2 * i] + work[2 * i + 1]) * 0.5;
    const TracePeak wantOut = PlainPeak(means);
    std::vector<double> outL(n, -1.0), outR(n, -1.0), mono(n);
    const TracePeak out = OutputPass(work.data(), n, 1.5, outL.data(), outR.data());
    // The peak is compared without the 1.5 gain, so the output pass finds it before applying the
    // gain.
    EXPECT_TRUE(SameBits(out.peak, wantOut.peak) && SameBits(out.absPeak, wantOut.absPeak)) << n;
    MonoOfFrames(work.data(), n, mono.data());
    for (int i = 0; i < n; ++i)
    {
      EXPECT_TRUE(SameBits(outL[i], work[2 * i] * 1.5)) << n << " " << i;
      EXPECT_TRUE(SameBits(outR[i], work[2 * i + 1] * 1.5)) << n << " " << i;
      EXPECT_TRUE(SameBits(mono[i], (work[2 * i] + work[2 * i + 1]) * 0.5)) << n << " " << i;
    }
    // One channel alone; the other is not written.
    std::vector<double> only(n, -1.0);
    // A null left pointer leaves only the right output written; the peak is unchanged.
    const TracePeak right = OutputPass(work.data(), n, 2.0, nullptr, only.data());
    EXPECT_TRUE(SameBits(right.peak, wantOut.peak)) << n;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(SameBits(only[i], work[2 * i + 1] * 2.0)) << n << " " << i;
  }
}

// The input trace at 0 dB Input is the peak of (L + R) / 2 over each run of
// `zoom` frames (the first point after zoom + 1), whatever the blocks.
TEST(ChainLoops, TracePointsFollowThePlainSearchThroughBlockSplits)
{
  struct Case
  {
    int zoomSteps;  // Zoom In presses: 1000 - 50 k frames per point
    int block;
  };
  const Case cases[] = { { 0, 512 }, { 0, 37 }, { 18, 64 }, { 18, 33 }, { 19, 50 }, { 19, 1 } };
  for (const Case& c : cases)
  {
    EffectHost host;
    host.AttachProbes();
    for (int i = 0; i < c.zoomSteps; ++i) host.Set(kZoomIn, 0);
    // Zoom steps of 0, 18 and 19 give 1000, 100 and 50 frames per point.
    const int zoom = std::max(1, 1000 - 50 * c.zoomSteps);
    std::vector<std::vector<double>> in = { Noise(6000, 3, 0.5), Noise(6000, 4, 0.5) };
    // Adjacent frames of equal magnitude and opposite sign: the negative one comes first and must
    // win wherever the block splits fall.
    in[0][2500] = -0.9;
    in[1][2500] = -0.9;
    in[0][2501] = 0.9;
    in[1][2501] = 0.9;
    host.Run(in, 2, c.block);

    std::vector<double> want;
    std::vector<double> run;
    // The first point closes at i == zoom, covering zoom + 1 frames; each later run covers zoom
    // frames. With zoom 50, the points cover frames 0..50, then 51..100.
    int count = 0;
    for (int i = 0; i < 6000; ++i)
    {
      run.push_back((in[0][i] + in[1][i]) * 0.5);
      if (count >= zoom)
      {
        want.push_back(DravoltOrvandel::TraceValue(PlainPeak(run).peak));
        run.clear();
        count = 0;
      }
      ++count;
    }
    // A trailing run shorter than zoom yields no point, so the counts must match exactly.
    ASSERT_EQ(host.inTrace->mValues.size(), want.size()) << c.zoomSteps << " " << c.block;
    for (size_t k = 0; k < want.size(); ++k)
      EXPECT_TRUE(SameBits(host.inTrace->mValues[k], want[k])) << c.zoomSteps << " " << c.block << " point " << k;
  }
}
