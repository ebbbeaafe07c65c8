#pragma once
// tanh for the saturator, two lanes at a time.
//
// tanh(u) = sign(u) * m / (m + 2) with m = expm1(2|u|); expm1 is 2^n (q + 1) - 1
// after reducing 2|u| = n ln2 + r, |r| <= ln2 / 2, with q = e^r - 1 from its
// Taylor series to r^12 (truncation below 2e-16 relative). |u| is limited to
// 20, where tanh is 1 in double precision. The result is within 1e-15 of the
// exact tanh in absolute terms (relative error a few ulp), checked by the tests.
#include "platform/dspfilters/StereoVector.h"

#include <cstdint>
#include <cstring>

namespace FastTanhDetail {

constexpr double kLimit = 20.0;
constexpr double kLog2e = 1.4426950408889634074;
constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2, upper 32 bits
constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 - kLn2Hi
constexpr double kRoundMagic = 6755399441055744.0;   // 1.5 * 2^52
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

// Both lanes of u at once.
inline Dsp::StereoVector FastTanh(Dsp::StereoVector u)
{
  using namespace FastTanhDetail;
  using Dsp::StereoVector;
  const StereoVector t = Min(Abs(u), StereoVector(kLimit));
  const StereoVector y = t + t;
  // n = round(y / ln2), read from the low mantissa bits of y / ln2 + 1.5 * 2^52.
  const StereoVector magic = y * StereoVector(kLog2e) + StereoVector(kRoundMagic);
  const StereoVector n = magic - StereoVector(kRoundMagic);
  const StereoVector r = (y - n * StereoVector(kLn2Hi)) - n * StereoVector(kLn2Lo);
  // e^r - 1 by Estrin's scheme: a short dependency chain for the feedback model.
  const StereoVector r2 = r * r;
  const StereoVector r4 = r2 * r2;
  auto c = [](int k) { return StereoVector(kC[k]); };
  const StereoVector p01 = c(0) + c(1) * r, p23 = c(2) + c(3) * r, p45 = c(4) + c(5) * r;
  const StereoVector p67 = c(6) + c(7) * r, p89 = c(8) + c(9) * r, p1011 = c(10) + c(11) * r;
  const StereoVector lo = p01 + p23 * r2, mid = p45 + p67 * r2, hi = p89 + p1011 * r2;
  const StereoVector q = r * (lo + r4 * (mid + r4 * hi));
#if DSP_HAVE_SSE2
  const __m128i bits = _mm_slli_epi64(_mm_add_epi64(_mm_castpd_si128(magic.v), _mm_set1_epi64x(1023)), 52);
  const StereoVector scale(_mm_castsi128_pd(bits)); // 2^n
#else
  StereoVector scale;
  for (int lane = 0; lane < 2; ++lane) {
    const double m = lane == 0 ? magic.l : magic.r;
    std::uint64_t b;
    std::memcpy(&b, &m, sizeof b);
    b = (b + 1023u) << 52;
    double s;
    std::memcpy(&s, &b, sizeof s);
    (lane == 0 ? scale.l : scale.r) = s;
  }
#endif
  const StereoVector m = scale * q + (scale - StereoVector(1.0)); // e^y - 1
  const StereoVector th = m / (m + StereoVector(2.0));
#if DSP_HAVE_SSE2
  const __m128d sign = _mm_and_pd(u.v, _mm_set1_pd(-0.0));
  return StereoVector(_mm_or_pd(th.v, sign));
#else
  return StereoVector(u.l < 0.0 ? -th.l : th.l, u.r < 0.0 ? -th.r : th.r);
#endif
}

// One value; the same arithmetic as the two-lane form.
inline double FastTanh(double u)
{
  return FastTanh(Dsp::StereoVector(u)).Left();
}
