// The four-frame steps of the effect's passes (ChainLoops.cpp), for
// processors with AVX2: this file alone is compiled with AVX2 enabled, and
// everything here but the two entry points is local to it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#include <cfloat>
#include <cmath>

#include <immintrin.h>

namespace
{
struct QuadSearch
{
  __m256d best, bestAbs;
  QuadSearch() : best(_mm256_setzero_pd()), bestAbs(_mm256_setzero_pd()) {}
  void Add(__m256d v)
  {
    const __m256d a = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
    const __m256d take =
      _mm256_and_pd(_mm256_cmp_pd(a, bestAbs, _CMP_GT_OQ), _mm256_cmp_pd(a, _mm256_set1_pd(DBL_MAX), _CMP_LE_OQ));
    bestAbs = _mm256_blendv_pd(bestAbs, a, take);
    best = _mm256_blendv_pd(best, v, take);
  }
  // The lanes joined in registers: the largest magnitude and, when every
  // lane that holds it holds the same value, that value (*tie false);
  // opposite signs leave the choice to the caller (*tie true).
  void Join(double* peak, double* absPeak, bool* tie) const
  {
    __m256d top = _mm256_max_pd(bestAbs, _mm256_permute2f128_pd(bestAbs, bestAbs, 1));
    top = _mm256_max_pd(top, _mm256_permute_pd(top, 0x5));
    const __m256d atTop = _mm256_cmp_pd(bestAbs, top, _CMP_EQ_OQ);
    __m256d lo = _mm256_blendv_pd(_mm256_set1_pd(HUGE_VAL), best, atTop);
    __m256d hi = _mm256_blendv_pd(_mm256_set1_pd(-HUGE_VAL), best, atTop);
    lo = _mm256_min_pd(lo, _mm256_permute2f128_pd(lo, lo, 1));
    lo = _mm256_min_pd(lo, _mm256_permute_pd(lo, 0x5));
    hi = _mm256_max_pd(hi, _mm256_permute2f128_pd(hi, hi, 1));
    hi = _mm256_max_pd(hi, _mm256_permute_pd(hi, 0x5));
    const double low = _mm256_cvtsd_f64(lo);
    *peak = low;
    *absPeak = _mm256_cvtsd_f64(top);
    *tie = low != _mm256_cvtsd_f64(hi);
  }
};

// Frames i .. i + 3 of two planar channels as two interleaved quads.
inline void StoreInterleaved(double* out, __m256d l, __m256d r)
{
  const __m256d lo = _mm256_unpacklo_pd(l, r), hi = _mm256_unpackhi_pd(l, r);  // l0 r0 l2 r2 / l1 r1 l3 r3
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(lo, hi, 0x20));
  _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
}

inline __m256d CheckedQuad(__m256d x, __m256d limit, __m256d negLimit)
{
  const __m256d finite = _mm256_cmp_pd(_mm256_sub_pd(x, x), _mm256_setzero_pd(), _CMP_EQ_OQ);
  return _mm256_and_pd(finite, _mm256_min_pd(_mm256_max_pd(x, negLimit), limit));
}

}  // namespace

int InputQuadsAvx2(const double* inL, const double* inR, int n, double gain, double* work, double limit,
                   double* checked, double* peak, double* absPeak, bool* tie)
{
  const __m256d g = _mm256_set1_pd(gain), half = _mm256_set1_pd(0.5);
  const __m256d hi = _mm256_set1_pd(limit), lo = _mm256_set1_pd(-limit);
  QuadSearch search;
  int i = 0;
  for (; i + 4 <= n; i += 4)
  {
    const __m256d x = _mm256_loadu_pd(inL + i), y = _mm256_loadu_pd(inR + i);
    const __m256d l = _mm256_mul_pd(x, g), r = _mm256_mul_pd(y, g);
    StoreInterleaved(work + 2 * i, CheckedQuad(l, hi, lo), CheckedQuad(r, hi, lo));
    if (checked) StoreInterleaved(checked + 2 * i, CheckedQuad(x, hi, lo), CheckedQuad(y, hi, lo));
    search.Add(_mm256_mul_pd(_mm256_add_pd(l, r), half));
  }
  search.Join(peak, absPeak, tie);
  return i;
}

int OutputQuadsAvx2(const double* work, int n, double gain, double* outL, double* outR, double* peak,
                    double* absPeak, bool* tie)
{
  const __m256d g = _mm256_set1_pd(gain), half = _mm256_set1_pd(0.5);
  QuadSearch search;
  int i = 0;
  for (; i + 4 <= n; i += 4)
  {
    const __m256d a = _mm256_loadu_pd(work + 2 * i), b = _mm256_loadu_pd(work + 2 * i + 4);  // l0 r0 l1 r1 / l2 r2 l3 r3
    const __m256d l = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);  // l0 l2 l1 l3 -> l0 l1 l2 l3
    const __m256d r = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
    _mm256_storeu_pd(outL + i, _mm256_mul_pd(l, g));
    _mm256_storeu_pd(outR + i, _mm256_mul_pd(r, g));
    search.Add(_mm256_mul_pd(_mm256_add_pd(l, r), half));
  }
  search.Join(peak, absPeak, tie);
  return i;
}
#endif
