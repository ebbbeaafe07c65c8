/*
 * Both definitions offer the same operations, so templates such as Follow, FastTanhLanes and the
 * detector loops compile against either. The SSE2 form works through the _sd intrinsics, which
 * compute only the low lane.
 */
#pragma once
// One double in the low lane of an SSE2 register (the upper lane is left as
// it comes), for sequential loops: no conversions between scalar and vector
// registers, comparisons give masks, and selection needs no branch. Plain
// doubles where SSE2 is missing.
#include "platform/dspfilters/StereoVector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if DSP_HAVE_SSE2

struct ScalarLane
{
  __m128d v;

  ScalarLane() : v(_mm_setzero_pd()) {}
  explicit ScalarLane(__m128d x) : v(x) {}
  // Values made by this constructor and by Load have a zero upper lane; the arithmetic below
  // carries the first operand's upper lane.
  explicit ScalarLane(double x) : v(_mm_set_sd(x)) {}
  static ScalarLane Load(const double* p) { return ScalarLane(_mm_load_sd(p)); }
  void Store(double* p) const { _mm_store_sd(p, v); }
  double Value() const { return _mm_cvtsd_f64(v); }

  friend ScalarLane operator+(ScalarLane a, ScalarLane b) { return ScalarLane(_mm_add_sd(a.v, b.v)); }
  friend ScalarLane operator-(ScalarLane a, ScalarLane b) { return ScalarLane(_mm_sub_sd(a.v, b.v)); }
  friend ScalarLane operator*(ScalarLane a, ScalarLane b) { return ScalarLane(_mm_mul_sd(a.v, b.v)); }
  friend ScalarLane operator/(ScalarLane a, ScalarLane b) { return ScalarLane(_mm_div_sd(a.v, b.v)); }
  // As with minsd and maxsd, a NaN in either operand returns b, and the portable comparisons
  // reproduce this.
  friend ScalarLane Min(ScalarLane a, ScalarLane b) { return ScalarLane(_mm_min_sd(a.v, b.v)); }
  friend ScalarLane Max(ScalarLane a, ScalarLane b) { return ScalarLane(_mm_max_sd(a.v, b.v)); }
  // A multiply then an add with two roundings, never fused, so the portable loops keep plain
  // double rounding.
  friend ScalarLane MulAdd(ScalarLane a, ScalarLane b, ScalarLane c) { return a * b + c; }
  friend ScalarLane Sqrt(ScalarLane a) { return ScalarLane(_mm_sqrt_sd(a.v, a.v)); }
  // For FastTanhLanes: 2^n from n + 1.5 * 2^52, and |x| with the sign of s.
  friend ScalarLane Pow2FromRounded(ScalarLane rounded)
  {
    // rounded holds n + 1.5 * 2^52, so its low mantissa bits are n in two's complement. Adding
    // 1023 and shifting left by 52 keeps only the low 12 bits, which become the biased exponent. n
    // = 3 gives 1026 there, which is 8.0; n = -2 gives 1021, which is 0.25. n + 1023 must lie in 1
    // to 2046 for a normal result.
    return ScalarLane(_mm_castsi128_pd(_mm_slli_epi64(_mm_add_epi64(_mm_castpd_si128(rounded.v), _mm_set1_epi64x(1023)), 52)));
  }
  friend ScalarLane WithSignOf(ScalarLane x, ScalarLane s)
  {
    // The sign bit of s is ORed in, so x must have a clear sign bit; the portable form negates
    // instead, and the two agree only then.
    return ScalarLane(_mm_or_pd(x.v, _mm_and_pd(s.v, _mm_set1_pd(-0.0))));
  }
  friend ScalarLane Abs(ScalarLane a) { return ScalarLane(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)); }
  // The low 32 bits of the value's bit pattern (n from n + 1.5 * 2^52).
  friend int LowWord(ScalarLane a) { return _mm_cvtsi128_si32(_mm_castpd_si128(a.v)); }
  // a > b ? x : y
  friend ScalarLane SelectGreater(ScalarLane a, ScalarLane b, ScalarLane x, ScalarLane y)
  {
    // The mask is all ones when a > b and zero otherwise, including when either is NaN, so a NaN
    // selects y in both forms.
    const __m128d mask = _mm_cmpgt_sd(a.v, b.v);
    return ScalarLane(_mm_or_pd(_mm_and_pd(mask, x.v), _mm_andnot_pd(mask, y.v)));
  }
};

#else

struct ScalarLane
{
  double v = 0.0;

  ScalarLane() = default;
  explicit ScalarLane(double x) : v(x) {}
  static ScalarLane Load(const double* p) { return ScalarLane(*p); }
  void Store(double* p) const { *p = v; }
  double Value() const { return v; }

  friend ScalarLane operator+(ScalarLane a, ScalarLane b) { return ScalarLane(a.v + b.v); }
  friend ScalarLane operator-(ScalarLane a, ScalarLane b) { return ScalarLane(a.v - b.v); }
  friend ScalarLane operator*(ScalarLane a, ScalarLane b) { return ScalarLane(a.v * b.v); }
  friend ScalarLane operator/(ScalarLane a, ScalarLane b) { return ScalarLane(a.v / b.v); }
  friend ScalarLane Min(ScalarLane a, ScalarLane b) { return ScalarLane(a.v < b.v ? a.v : b.v); }
  friend ScalarLane Max(ScalarLane a, ScalarLane b) { return ScalarLane(a.v > b.v ? a.v : b.v); }
  friend ScalarLane MulAdd(ScalarLane a, ScalarLane b, ScalarLane c) { return a * b + c; }
  friend ScalarLane Sqrt(ScalarLane a) { return ScalarLane(std::sqrt(a.v)); }
  friend ScalarLane Pow2FromRounded(ScalarLane rounded)
  {
    std::uint64_t b;
    std::memcpy(&b, &rounded.v, sizeof b);
    b = (b + 1023u) << 52;
    double x;
    std::memcpy(&x, &b, sizeof x);
    return ScalarLane(x);
  }
  friend ScalarLane WithSignOf(ScalarLane x, ScalarLane s) { return ScalarLane(std::signbit(s.v) ? -x.v : x.v); }
  friend ScalarLane Abs(ScalarLane a) { return ScalarLane(std::fabs(a.v)); }
  // Truncates to the low 32 bits, so a negative n read from n + 1.5 * 2^52 comes back as a
  // negative int.
  friend int LowWord(ScalarLane a)
  {
    std::uint64_t b;
    std::memcpy(&b, &a.v, sizeof b);
    return static_cast<int>(static_cast<std::uint32_t>(b));
  }
  friend ScalarLane SelectGreater(ScalarLane a, ScalarLane b, ScalarLane x, ScalarLane y)
  {
    return a.v > b.v ? x : y;
  }
};

#endif
