/*
 * Holds one stereo frame as a pair of doubles, lane 0 the left sample and lane 1 the right, behind
 * element-wise operators. Filter code written against it compiles to SSE2 packed instructions or
 * to two plain scalar operations, the form being chosen once from the target macros. The
 * arithmetic, min/max, abs, square root and mask operations exist in both forms, so callers never
 * see which one was built.
 */
#pragma once
// Two doubles processed together: the left and right samples of one
// interleaved frame. SSE2 where the target has it, plain scalars otherwise;
// both give the same results (no fused multiply-add).

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define DSP_HAVE_SSE2 1
#include <emmintrin.h>
#else
// The scalar branch below needs <cmath> for std::fabs and std::sqrt.
#define DSP_HAVE_SSE2 0
#include <cmath>
#endif

namespace Dsp {

struct StereoVector
{
#if DSP_HAVE_SSE2
  // Lane 0 is the left sample and lane 1 the right, the same order as an interleaved frame in
  // memory, so Load and Store need no shuffle.
  __m128d v;

  StereoVector() : v(_mm_setzero_pd()) {}
  explicit StereoVector(__m128d x) : v(x) {}
  explicit StereoVector(double x) : v(_mm_set1_pd(x)) {}
  // _mm_set_pd takes the high lane first, so right is passed first to put left in lane 0.
  StereoVector(double left, double right) : v(_mm_set_pd(right, left)) {}

  static StereoVector Load(const double* p) { return StereoVector(_mm_loadu_pd(p)); }
  void Store(double* p) const { _mm_storeu_pd(p, v); }
  double Left() const { return _mm_cvtsd_f64(v); }
  // unpackhi copies lane 1 into lane 0, where _mm_cvtsd_f64 can read it.
  double Right() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
  StereoVector BroadcastLeft() const { return StereoVector(_mm_unpacklo_pd(v, v)); }
  StereoVector BroadcastRight() const { return StereoVector(_mm_unpackhi_pd(v, v)); }

  friend StereoVector operator+(StereoVector a, StereoVector b) { return StereoVector(_mm_add_pd(a.v, b.v)); }
  friend StereoVector operator-(StereoVector a, StereoVector b) { return StereoVector(_mm_sub_pd(a.v, b.v)); }
  friend StereoVector operator*(StereoVector a, StereoVector b) { return StereoVector(_mm_mul_pd(a.v, b.v)); }
  friend StereoVector operator/(StereoVector a, StereoVector b) { return StereoVector(_mm_div_pd(a.v, b.v)); }
  // Where either lane is NaN, both forms return b's lane, since the comparison is false; the
  // scalar Min and Max below keep that operand order so the results match.
  friend StereoVector Min(StereoVector a, StereoVector b) { return StereoVector(_mm_min_pd(a.v, b.v)); }
  friend StereoVector Max(StereoVector a, StereoVector b) { return StereoVector(_mm_max_pd(a.v, b.v)); }
  // The mask -0.0 has only the sign bit set, so andnot clears that bit and leaves the rest of each
  // lane unchanged.
  friend StereoVector Abs(StereoVector a) { return StereoVector(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)); }
  friend StereoVector Sqrt(StereoVector a) { return StereoVector(_mm_sqrt_pd(a.v)); }
  // a < b ? x : 0, lane by lane (0 where a is NaN).
  friend StereoVector KeepWhereLess(StereoVector a, StereoVector b, StereoVector x)
  {
    return StereoVector(_mm_and_pd(_mm_cmplt_pd(a.v, b.v), x.v));
  }
#else
  // Zero-initialised so that the default constructor matches the SSE2 form's _mm_setzero_pd.
  double l = 0.0, r = 0.0;

  StereoVector() = default;
  explicit StereoVector(double x) : l(x), r(x) {}
  StereoVector(double left, double right) : l(left), r(right) {}

  static StereoVector Load(const double* p) { return StereoVector(p[0], p[1]); }
  void Store(double* p) const { p[0] = l; p[1] = r; }
  double Left() const { return l; }
  double Right() const { return r; }
  StereoVector BroadcastLeft() const { return StereoVector(l); }
  StereoVector BroadcastRight() const { return StereoVector(r); }

  friend StereoVector operator+(StereoVector a, StereoVector b) { return StereoVector(a.l + b.l, a.r + b.r); }
  friend StereoVector operator-(StereoVector a, StereoVector b) { return StereoVector(a.l - b.l, a.r - b.r); }
  friend StereoVector operator*(StereoVector a, StereoVector b) { return StereoVector(a.l * b.l, a.r * b.r); }
  friend StereoVector operator/(StereoVector a, StereoVector b) { return StereoVector(a.l / b.l, a.r / b.r); }
  friend StereoVector Min(StereoVector a, StereoVector b) { return StereoVector(a.l < b.l ? a.l : b.l, a.r < b.r ? a.r : b.r); }
  friend StereoVector Max(StereoVector a, StereoVector b) { return StereoVector(a.l > b.l ? a.l : b.l, a.r > b.r ? a.r : b.r); }
  friend StereoVector Abs(StereoVector a) { return StereoVector(std::fabs(a.l), std::fabs(a.r)); }
  friend StereoVector Sqrt(StereoVector a) { return StereoVector(std::sqrt(a.l), std::sqrt(a.r)); }
  // A NaN makes the comparison false and gives 0.0, as the SSE2 mask does.
  friend StereoVector KeepWhereLess(StereoVector a, StereoVector b, StereoVector x)
  {
    return StereoVector(a.l < b.l ? x.l : 0.0, a.r < b.r ? x.r : 0.0);
  }
#endif
};

} // namespace Dsp
