#pragma once
// tanh for the saturator and the gain laws.
//
// tanh(u) = sign(u) m / (m + 2) with m = expm1(2|u|); expm1 is 2^n (q + 1) - 1
// after reducing 2|u| = n ln2 + r, |r| <= ln2 / 2, with q = e^r - 1 from its
// Taylor series to r^12 (truncation below 2e-16 relative). |u| is limited to
// 20, where tanh is 1 in double precision. The result is within 1e-15 of the
// exact tanh in absolute terms and a few ulp in relative terms, with or
// without fused multiply-add; the tests check both.
//
// FastTanhLanes works on any lane type V with +, -, *, /, Abs, Min,
// MulAdd(a, b, c) = a b + c, Pow2FromRounded (2^n from the rounding sum
// below) and WithSignOf(x, s); the two-lane StereoVector form follows.
#include "platform/dspfilters/StereoVector.h"

#include <cstdint>
#include <cstring>

namespace FastTanhDetail {

constexpr double kLimit = 20.0;
constexpr double kLog2e = 1.4426950408889634074;
constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2, upper 32 bits
constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 - kLn2Hi
constexpr double kRoundMagic = 6755399441055744.0;   // 1.5 * 2^52: x + this rounds x to an integer
// 1 / (k + 1)!: e^r - 1 = r * sum kC[k] r^k.
constexpr double kC[12] = {1.0,
                           1.0 / 2.0,
                           1.0 / 6.0,
                           1.0 / 24.0,
                           1.0 / 120.0,
                           1.0 / 720.0,
                           1.0 / 5040.0,
                           1.0 / 40320.0,
                           1.0 / 362880.0,
                           1.0 / 3628800.0,
                           1.0 / 39916800.0,
                           1.0 / 479001600.0};

} // namespace FastTanhDetail

// (e^r - 1) / r for |r| <= ln2 / 2 (a little beyond is fine), by
// Estrin's scheme: a short dependency chain.
template <class V>
inline V ExpPolynomial(V r)
{
  using namespace FastTanhDetail;
  const V r2 = r * r;
  const V r4 = r2 * r2;
  const V p01 = MulAdd(V(kC[1]), r, V(kC[0])), p23 = MulAdd(V(kC[3]), r, V(kC[2]));
  const V p45 = MulAdd(V(kC[5]), r, V(kC[4])), p67 = MulAdd(V(kC[7]), r, V(kC[6]));
  const V p89 = MulAdd(V(kC[9]), r, V(kC[8])), p1011 = MulAdd(V(kC[11]), r, V(kC[10]));
  const V lo = MulAdd(p23, r2, p01), mid = MulAdd(p67, r2, p45), hi = MulAdd(p1011, r2, p89);
  return MulAdd(r4, MulAdd(r4, hi, mid), lo);
}

// e^y = scale (1 + r p) for 0 <= y <= 40, from y and rounded = y log2(e) +
// kRoundMagic (n = round(y / ln2) in its low bits).
template <class V>
struct ExpParts
{
  V scale, r, p;
};

template <class V>
inline ExpParts<V> ReduceExp(V y, V rounded)
{
  using namespace FastTanhDetail;
  const V n = rounded - V(kRoundMagic);
  const V r = MulAdd(n, V(-kLn2Lo), MulAdd(n, V(-kLn2Hi), y));
  return ExpParts<V>{Pow2FromRounded(rounded), r, ExpPolynomial(r)};
}

template <class V>
inline V FastTanhLanes(V u)
{
  using namespace FastTanhDetail;
  const V t = Min(Abs(u), V(kLimit));
  const V y = t + t;
  // n = round(y / ln2), from t beside y (2 log2(e) t is exactly log2(e) y);
  // the sum keeps n in its low mantissa bits.
  const ExpParts<V> e = ReduceExp(y, MulAdd(t, V(2.0 * kLog2e), V(kRoundMagic)));
  const V q = e.r * e.p;
  const V m = MulAdd(e.scale, q, e.scale - V(1.0)); // e^y - 1
  return WithSignOf(m / (m + V(2.0)), u);
}

namespace Dsp {

inline StereoVector MulAdd(StereoVector a, StereoVector b, StereoVector c) { return a * b + c; }

// 2^n for the n held in the low bits of n + 1.5 * 2^52 (0 <= n < 1024).
inline StereoVector Pow2FromRounded(StereoVector rounded)
{
#if DSP_HAVE_SSE2
  const __m128i bits = _mm_slli_epi64(_mm_add_epi64(_mm_castpd_si128(rounded.v), _mm_set1_epi64x(1023)), 52);
  return StereoVector(_mm_castsi128_pd(bits));
#else
  double lanes[2] = {rounded.l, rounded.r};
  for (double& lane : lanes) {
    std::uint64_t b;
    std::memcpy(&b, &lane, sizeof b);
    b = (b + 1023u) << 52;
    std::memcpy(&lane, &b, sizeof b);
  }
  return StereoVector(lanes[0], lanes[1]);
#endif
}

// |x| with the sign of s (x is not negative).
inline StereoVector WithSignOf(StereoVector x, StereoVector s)
{
#if DSP_HAVE_SSE2
  return StereoVector(_mm_or_pd(x.v, _mm_and_pd(s.v, _mm_set1_pd(-0.0))));
#else
  return StereoVector(std::signbit(s.l) ? -x.l : x.l, std::signbit(s.r) ? -x.r : x.r);
#endif
}

} // namespace Dsp

// Both lanes of u at once.
inline Dsp::StereoVector FastTanh(Dsp::StereoVector u)
{
  return FastTanhLanes(u);
}

// One value; the same arithmetic as the two-lane form.
inline double FastTanh(double u)
{
  return FastTanhLanes(Dsp::StereoVector(u)).Left();
}
