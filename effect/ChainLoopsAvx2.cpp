// The four-frame steps of the effect's passes (ChainLoops.cpp), for
// processors with AVX2: this file alone is compiled with AVX2 enabled, and
// everything here but the two entry points is local to it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#include <cfloat>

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
  void Store(double* b, double* a) const
  {
    _mm256_storeu_pd(b, best);
    _mm256_storeu_pd(a, bestAbs);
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
                   double* checked, double best[4], double bestAbs[4])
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
  search.Store(best, bestAbs);
  return i;
}

int OutputQuadsAvx2(const double* work, int n, double gain, double* outL, double* outR, double best[4],
                    double bestAbs[4])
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
  search.Store(best, bestAbs);
  return i;
}
#endif
