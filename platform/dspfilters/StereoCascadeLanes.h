#pragma once
// The lane helpers of the AVX2 and AVX-512 cascade kernels: one section's
// arithmetic on two and four lanes, and the moves between lane groups.
// Included only by those two files, which are compiled with different
// instruction sets: the helpers have internal linkage, so each file keeps
// its own copy and no AVX-512 code can reach the AVX2 form.
#include "platform/dspfilters/StereoCascadeKernel.h"

#include <immintrin.h>

namespace Dsp {
namespace {

// Steps between a section and the next one in a pipelined cascade. A step's
// input reaches its output through three multiply-adds, and the input comes
// by a lane move from the output kLag steps back; spread over four steps
// that chain costs less a step than a section's own recursion, which then
// sets the pace.
constexpr int kLag = 4;

// One section's output: the feed-forward sum first, then the two feedback
// terms, so that an output waits on one multiply-add after the output
// before it and two after the one before that (four cycles a frame where
// the feedback terms come first in the sum: the recursion's whole cost).
inline __m128d SectionOutput(__m128d b0, __m128d b1, __m128d b2, __m128d na1, __m128d na2, __m128d x, __m128d x1,
                             __m128d x2, __m128d y1, __m128d y2)
{
  const __m128d forward = _mm_fmadd_pd(b0, x, _mm_fmadd_pd(b1, x1, _mm_mul_pd(b2, x2)));
  return _mm_fmadd_pd(na1, y1, _mm_fmadd_pd(na2, y2, forward));
}

inline __m256d SectionOutput(__m256d b0, __m256d b1, __m256d b2, __m256d na1, __m256d na2, __m256d x, __m256d x1,
                             __m256d x2, __m256d y1, __m256d y2)
{
  const __m256d forward = _mm256_fmadd_pd(b0, x, _mm256_fmadd_pd(b1, x1, _mm256_mul_pd(b2, x2)));
  return _mm256_fmadd_pd(na1, y1, _mm256_fmadd_pd(na2, y2, forward));
}

// One section on the two lanes of one stereo stream.
struct Section
{
  __m128d b0, b1, b2, na1, na2, x1, x2, y1, y2;

  Section(const BiquadCoefficients& c, const StereoSectionState& s)
    : b0(_mm_set1_pd(c.b0)), b1(_mm_set1_pd(c.b1)), b2(_mm_set1_pd(c.b2)), na1(_mm_set1_pd(-c.a1)),
      na2(_mm_set1_pd(-c.a2)), x1(_mm_loadu_pd(s.x1)), x2(_mm_loadu_pd(s.x2)), y1(_mm_loadu_pd(s.y1)),
      y2(_mm_loadu_pd(s.y2))
  {
  }
  __m128d Step(__m128d x)
  {
    const __m128d y = SectionOutput(b0, b1, b2, na1, na2, x, x1, x2, y1, y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Save(StereoSectionState& s) const
  {
    _mm_storeu_pd(s.x1, x1);
    _mm_storeu_pd(s.x2, x2);
    _mm_storeu_pd(s.y1, y1);
    _mm_storeu_pd(s.y2, y2);
  }
};

// Two lane pairs as four lanes, and back.
inline __m256d Pack(__m128d low, __m128d high) { return _mm256_set_m128d(high, low); }
inline __m128d Low(__m256d v) { return _mm256_castpd256_pd128(v); }
inline __m128d High(__m256d v) { return _mm256_extractf128_pd(v, 1); }

// Two stereo streams side by side in four lanes: A left, A right, B left, B right.
inline __m256d Join(const double* a, const double* b) { return Pack(_mm_loadu_pd(a), _mm_loadu_pd(b)); }
inline void Split(__m256d v, double* a, double* b)
{
  _mm_storeu_pd(a, Low(v));
  _mm_storeu_pd(b, High(v));
}

} // namespace
} // namespace Dsp
