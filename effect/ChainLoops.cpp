/*
 * Implements the block passes with up to three stages each: AVX2 kernels take groups of four
 * frames when present, an SSE2 loop takes pairs from where they stopped, and a scalar loop
 * finishes. Each stage clips samples to the limit and zeroes non-finite ones. Each stage also
 * keeps, for the trace peak, the first strictly larger finite magnitude. Lane results are joined
 * and merged so the peak equals the plain loop's, with an in-order rescan when lanes tie at one
 * magnitude with opposite signs.
 */
#include "effect/ChainLoops.h"

#include <cfloat>
#include <cmath>

#include "dsp/Kernels.h"
#include "platform/dspfilters/StereoVector.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
// ChainLoopsAvx2.cpp: the four-frame steps of the passes; they return the
// frames done and the largest magnitude with its value, or tie set when
// lanes hold it with opposite signs.
#define ORV_CHAIN_AVX2 1
int InputQuadsAvx2(const double* inL, const double* inR, int nFrames, double gain, double* work, double limit,
                   double* checked, double* peak, double* absPeak, bool* tie);
int OutputQuadsAvx2(const double* work, int nFrames, double gain, double* outL, double* outR, double* peak,
                    double* absPeak, bool* tie);
#endif

namespace
{
inline double CheckedSample(double x, double limit)
{
  // A finite value beyond the limit clips to it with its sign, while NaN and infinities give 0,
  // e.g. limit 1: 1.5 gives 1 and -3 gives -1.
  if (std::fabs(x) <= limit) return x;
  return std::isfinite(x) ? std::copysign(limit, x) : 0.0;
}

// The plain search, one value: strictly larger finite magnitudes only.
inline void FoldValue(TracePeak& p, double v)
{
  const double a = std::fabs(v);
  // Strictly greater keeps the earlier of equal magnitudes, and a <= DBL_MAX rejects infinities
  // and NaN, since comparisons with NaN are false.
  if (a > p.absPeak && a <= DBL_MAX)
  {
    p.peak = v;
    p.absPeak = a;
  }
}

// The plain search over the values seen (value(k)).
template <class Value>
TracePeak PlainSearch(int seen, Value value)
{
  TracePeak p;
  for (int i = 0; i < seen; ++i) FoldValue(p, value(i));
  return p;
}

// Lane searches joined: each lane holds the first largest value of its
// share. The largest wins; equal magnitudes of opposite sign go to the
// plain search over the values the lanes saw (value(k)), which finds the
// earlier one.
template <class Value>
TracePeak JoinLanes(const double* best, const double* bestAbs, int lanes, int seen, Value value)
{
  double top = 0.0;
  // top starts at 0, so when no lane took a value every lane ties at 0 with best 0 and the result
  // is peak 0.
  for (int k = 0; k < lanes; ++k) top = bestAbs[k] > top ? bestAbs[k] : top;
  TracePeak p;
  bool found = false;
  for (int k = 0; k < lanes; ++k)
  {
    if (bestAbs[k] != top) continue;
    // Two top lanes with different values, e.g. +0.8 and -0.8, cannot show which came first, so
    // the range is scanned again in order.
    if (found && best[k] != p.peak) return PlainSearch(seen, value);
    p = TracePeak { best[k], top };
    found = true;
  }
  return p;
}

#if DSP_HAVE_SSE2
// Both lanes clipped to +-limit, non-finite lanes 0 (x - x is NaN for them).
inline __m128d CheckedLanes(__m128d x, __m128d limit, __m128d negLimit)
{
  const __m128d finite = _mm_cmpeq_pd(_mm_sub_pd(x, x), _mm_setzero_pd());
  // The clamp keeps finite lanes within the limit; the mask then zeroes the others whatever the
  // clamp left in them.
  return _mm_and_pd(finite, _mm_min_pd(_mm_max_pd(x, negLimit), limit));
}

// Per lane: the first strictly larger finite magnitude.
struct PairSearch
{
  __m128d best = _mm_setzero_pd(), bestAbs = _mm_setzero_pd();
  void Add(__m128d v)
  {
    const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    // take is all-ones where the magnitude is strictly larger and finite; the bitwise blends then
    // pick the new value lane by lane without branches.
    const __m128d take = _mm_and_pd(_mm_cmpgt_pd(a, bestAbs), _mm_cmple_pd(a, _mm_set1_pd(DBL_MAX)));
    bestAbs = _mm_or_pd(_mm_and_pd(take, a), _mm_andnot_pd(take, bestAbs));
    best = _mm_or_pd(_mm_and_pd(take, v), _mm_andnot_pd(take, best));
  }
  template <class Value>
  TracePeak Join(int seen, Value value) const
  {
    double b[2], a[2];
    _mm_storeu_pd(b, best);
    _mm_storeu_pd(a, bestAbs);
    return JoinLanes(b, a, 2, seen, value);
  }
};
#endif

// The peak of the first values, joined with the later ones.
inline void Continue(TracePeak& p, const TracePeak& later)
{
  // With strictly greater, an equal magnitude leaves the earlier stage's peak, as the plain loop
  // would.
  if (later.absPeak > p.absPeak) p = later;
}
}  // namespace

TracePeak InputPass(const double* inL, const double* inR, int n, double gain, double* work, double limit,
                    double* checked)
{
  TracePeak peak;
  int i = 0;
#if ORV_CHAIN_AVX2
  if (KernelsUseAvx2())
  {
    bool tie = false;
    // The kernel returns the frames it did, a multiple of four; the SSE2 and scalar stages
    // continue from there.
    i = InputQuadsAvx2(inL, inR, n, gain, work, limit, checked, &peak.peak, &peak.absPeak, &tie);
    // The rescan recomputes v with the same operations as the kernel: (x * gain + y * gain) * 0.5.
    if (tie) peak = PlainSearch(i, [=](int k) { return (inL[k] * gain + inR[k] * gain) * 0.5; });
  }
#endif
#if DSP_HAVE_SSE2
  // Reached at i 0 when AVX2 did not run, else at the kernel's stop; at least two frames must
  // remain.
  if (i + 2 <= n)
  {
    const __m128d g = _mm_set1_pd(gain), half = _mm_set1_pd(0.5);
    const __m128d hi = _mm_set1_pd(limit), lo = _mm_set1_pd(-limit);
    const int first = i;
    PairSearch search;
    for (; i + 2 <= n; i += 2)
    {
      const __m128d x = _mm_loadu_pd(inL + i), y = _mm_loadu_pd(inR + i);
      const __m128d l = _mm_mul_pd(x, g), r = _mm_mul_pd(y, g);
      const __m128d cl = CheckedLanes(l, hi, lo), cr = CheckedLanes(r, hi, lo);
      // unpacklo and unpackhi turn the planar pairs (l0 l1) and (r0 r1) into the interleaved
      // frames l0 r0 and l1 r1.
      _mm_storeu_pd(work + 2 * i, _mm_unpacklo_pd(cl, cr));
      _mm_storeu_pd(work + 2 * i + 2, _mm_unpackhi_pd(cl, cr));
      if (checked)
      {
        const __m128d cx = CheckedLanes(x, hi, lo), cy = CheckedLanes(y, hi, lo);
        _mm_storeu_pd(checked + 2 * i, _mm_unpacklo_pd(cx, cy));
        _mm_storeu_pd(checked + 2 * i + 2, _mm_unpackhi_pd(cx, cy));
      }
      search.Add(_mm_mul_pd(_mm_add_pd(l, r), half));
    }
    // The search saw only frames first .. i - 1, so a tie rescans those, indexed from first; the
    // result then merges with the AVX2 stage's peak.
    Continue(peak, search.Join(i - first, [=](int k) { return (inL[first + k] * gain + inR[first + k] * gain) * 0.5; }));
  }
#endif
  // This finishes what the vector stages left, e.g. n 7 with AVX2: four frames there, two by SSE2
  // and one here.
  for (; i < n; ++i)
  {
    const double x = inL[i], y = inR[i];
    const double l = x * gain, r = y * gain;
    work[2 * i] = CheckedSample(l, limit);
    work[2 * i + 1] = CheckedSample(r, limit);
    if (checked)
    {
      checked[2 * i] = CheckedSample(x, limit);
      checked[2 * i + 1] = CheckedSample(y, limit);
    }
    FoldValue(peak, (l + r) * 0.5);
  }
  return peak;
}

TracePeak OutputPass(const double* work, int n, double gain, double* outL, double* outR)
{
  TracePeak peak;
  int i = 0;
  // The vector stages write both channels, so they run only when both exist; otherwise the scalar
  // loop does every frame and skips the null channel.
  if (outL && outR)
  {
#if ORV_CHAIN_AVX2
    if (KernelsUseAvx2())
    {
      bool tie = false;
      i = OutputQuadsAvx2(work, n, gain, outL, outR, &peak.peak, &peak.absPeak, &tie);
      if (tie) peak = PlainSearch(i, [=](int k) { return (work[2 * k] + work[2 * k + 1]) * 0.5; });
    }
#endif
#if DSP_HAVE_SSE2
    if (i + 2 <= n)
    {
      const __m128d g = _mm_set1_pd(gain), half = _mm_set1_pd(0.5);
      const int first = i;
      PairSearch search;
      for (; i + 2 <= n; i += 2)
      {
        const __m128d a = _mm_loadu_pd(work + 2 * i), b = _mm_loadu_pd(work + 2 * i + 2);
        // The two loads hold l0 r0 and l1 r1; unpacklo and unpackhi split them into (l0 l1) and
        // (r0 r1).
        const __m128d l = _mm_unpacklo_pd(a, b), r = _mm_unpackhi_pd(a, b);
        _mm_storeu_pd(outL + i, _mm_mul_pd(l, g));
        _mm_storeu_pd(outR + i, _mm_mul_pd(r, g));
        // The peak uses the working samples before the output gain.
        search.Add(_mm_mul_pd(_mm_add_pd(l, r), half));
      }
      Continue(peak, search.Join(i - first, [=](int k) { return (work[2 * (first + k)] + work[2 * (first + k) + 1]) * 0.5; }));
    }
#endif
  }
  for (; i < n; ++i)
  {
    const double l = work[2 * i], r = work[2 * i + 1];
    if (outL) outL[i] = l * gain;
    if (outR) outR[i] = r * gain;
    FoldValue(peak, (l + r) * 0.5);
  }
  return peak;
}

void InterleaveChecked(const double* l, const double* r, int n, double limit, double* checked)
{
  int i = 0;
#if DSP_HAVE_SSE2
  const __m128d hi = _mm_set1_pd(limit), lo = _mm_set1_pd(-limit);
  // These are the same clip and interleave as the checked copy in InputPass, without gain or peak
  // search.
  for (; i + 2 <= n; i += 2)
  {
    const __m128d cx = CheckedLanes(_mm_loadu_pd(l + i), hi, lo), cy = CheckedLanes(_mm_loadu_pd(r + i), hi, lo);
    _mm_storeu_pd(checked + 2 * i, _mm_unpacklo_pd(cx, cy));
    _mm_storeu_pd(checked + 2 * i + 2, _mm_unpackhi_pd(cx, cy));
  }
#endif
  for (; i < n; ++i)
  {
    checked[2 * i] = CheckedSample(l[i], limit);
    checked[2 * i + 1] = CheckedSample(r[i], limit);
  }
}

void MonoOfFrames(const double* frames, int n, double* mono)
{
  int i = 0;
#if DSP_HAVE_SSE2
  const __m128d half = _mm_set1_pd(0.5);
  for (; i + 2 <= n; i += 2)
  {
    const __m128d a = _mm_loadu_pd(frames + 2 * i), b = _mm_loadu_pd(frames + 2 * i + 2);
    // Each pair of frames is split into left and right lanes and averaged, giving (l0 + r0) / 2
    // and (l1 + r1) / 2.
    _mm_storeu_pd(mono + i, _mm_mul_pd(_mm_add_pd(_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)), half));
  }
#endif
  for (; i < n; ++i) mono[i] = (frames[2 * i] + frames[2 * i + 1]) * 0.5;
}
