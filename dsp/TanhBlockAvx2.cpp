// The four-lane form of TanhBlock. This file alone is compiled with AVX2 and
// FMA enabled and is called only on processors that have them; everything
// it defines besides TanhBlockAvx2 stays local to it.
#include "dsp/FastTanh.h"

#include <immintrin.h>

namespace {

struct Quad
{
  __m256d v;
  explicit Quad(__m256d x) : v(x) {}
  explicit Quad(double x) : v(_mm256_set1_pd(x)) {}
};

inline Quad operator+(Quad a, Quad b) { return Quad(_mm256_add_pd(a.v, b.v)); }
inline Quad operator-(Quad a, Quad b) { return Quad(_mm256_sub_pd(a.v, b.v)); }
inline Quad operator*(Quad a, Quad b) { return Quad(_mm256_mul_pd(a.v, b.v)); }
inline Quad operator/(Quad a, Quad b) { return Quad(_mm256_div_pd(a.v, b.v)); }
inline Quad Min(Quad a, Quad b) { return Quad(_mm256_min_pd(a.v, b.v)); }
inline Quad Abs(Quad a) { return Quad(_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)); }
inline Quad MulAdd(Quad a, Quad b, Quad c) { return Quad(_mm256_fmadd_pd(a.v, b.v, c.v)); }
inline Quad Pow2FromRounded(Quad rounded)
{
  const __m256i bits = _mm256_slli_epi64(_mm256_add_epi64(_mm256_castpd_si256(rounded.v), _mm256_set1_epi64x(1023)), 52);
  return Quad(_mm256_castsi256_pd(bits));
}
inline Quad WithSignOf(Quad x, Quad s) { return Quad(_mm256_or_pd(x.v, _mm256_and_pd(s.v, _mm256_set1_pd(-0.0)))); }

} // namespace

void TanhBlockAvx2(double* x, int count)
{
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm256_storeu_pd(x + i, FastTanhLanes(Quad(_mm256_loadu_pd(x + i))).v);
  if (i < count) {
    alignas(32) double rest[4] = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < count - i; ++k)
      rest[k] = x[i + k];
    _mm256_store_pd(rest, FastTanhLanes(Quad(_mm256_load_pd(rest))).v);
    for (int k = 0; k < count - i; ++k)
      x[i + k] = rest[k];
  }
}
