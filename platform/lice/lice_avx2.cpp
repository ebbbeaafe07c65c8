#include "platform/lice/lice_avx2.h"

#if defined(ORV_LICE_AVX2)
#include <immintrin.h>

#include <algorithm>

bool LICE_UseAvx2()
{
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

// The arithmetic of BlendAlphaCopy4 in lice.cpp, in 256-bit registers: the
// unpacks and the pack stay within each 128-bit half, so every half is the
// four-pixel form on its own.
int LICE_BlendAlphaCopy8(LICE_pixel* dp, const LICE_pixel* sp, int n, int w256)
{
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32((int) 0xff000000u);
  const __m256i weight = _mm256_set1_epi32(w256);
  const __m256i round127 = _mm256_set1_epi32(127);
  const __m256i div255 = _mm256_set1_epi32(0x8081);  // (x * 0x8081) >> 23 == x / 255 for x < 65536
  const __m256i full = _mm256_set1_epi16(256), round128 = _mm256_set1_epi16(128);
  int x = 0;
  for (; x + 8 <= n; x += 8)
  {
    const __m256i s = _mm256_loadu_si256((const __m256i*) (sp + x));
    const __m256i a = _mm256_srli_epi32(s, 24);
    if (_mm256_testz_si256(a, a)) continue;  // all clear
    // Opaque pixels at full weight are copied as they are.
    const __m256i opaque = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
    if (w256 >= 256 && _mm256_movemask_epi8(opaque) == -1)
    {
      _mm256_storeu_si256((__m256i*) (dp + x), s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256((const __m256i*) (dp + x));
    // Per pixel, in the low 16 bits of its 32-bit lane: w = (a * w256 + 127) / 255 (<= 256).
    const __m256i t = _mm256_add_epi32(_mm256_mullo_epi16(a, weight), round127);
    __m256i w = _mm256_srli_epi16(_mm256_mulhi_epu16(t, div255), 7);
    w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    const __m256i wLo = _mm256_unpacklo_epi32(w, w), wHi = _mm256_unpackhi_epi32(w, w);
    // Channels as 16-bit lanes; the alpha channel mixes toward 255.
    const __m256i s255 = _mm256_or_si256(s, alpha);
    const __m256i sLo = _mm256_unpacklo_epi8(s255, zero), sHi = _mm256_unpackhi_epi8(s255, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i rLo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sLo, wLo), _mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, wLo))),
                       round128),
      8);
    const __m256i rHi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sHi, wHi), _mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, wHi))),
                       round128),
      8);
    _mm256_storeu_si256((__m256i*) (dp + x), _mm256_packus_epi16(rLo, rHi));
  }
  return x;
}

long long LICE_SteepAlphaPairs8(LICE_pixel* line, long long span, long long rows, LICE_pixel color, int w256,
                                long long da, long long stepQ, long long stepR, long long sq, long long sr,
                                LICE_AAStep* step)
{
  // Every lane below stays under 16 da in magnitude.
  if (rows < 8 || da <= 0 || da >= (1LL << 26)) return 0;
  const long long m = 2 * da;
  const int ca = (int) LICE_GETA(color);
  const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(256), round128 = _mm256_set1_epi16(128);
  const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32((int) (color | 0xff000000u)), zero);
  const __m256i caV = _mm256_set1_epi32(ca), w256V = _mm256_set1_epi32(w256);
  const __m256i div255 = _mm256_set1_epi32(0x8081), round127 = _mm256_set1_epi32(127);
  const __m256i daV = _mm256_set1_epi32((int) da), mV = _mm256_set1_epi32((int) m);
  long long fb = step->fb, r = step->r, wq = step->wq, wr = step->wr;
  long long done = 0;
  alignas(32) int fbLane[8];
  for (; done + 8 <= rows; done += 8)
  {
    // Row j of the eight, from the walk's state at row 0: the remainder r
    // passes da c times and wr goes below 0 b times, each at most once a row.
    const __m256i R = _mm256_add_epi32(_mm256_set1_epi32((int) r), _mm256_mullo_epi32(k, _mm256_set1_epi32((int) stepR)));
    const __m256i W = _mm256_sub_epi32(_mm256_set1_epi32((int) wr), _mm256_mullo_epi32(k, _mm256_set1_epi32((int) sr)));
    // Both counts grow with the row, so row 7's bound how many passes any
    // row needs. Each is counted directly or as j less its shortfall, with
    // whichever needs fewer passes: on a trace's steep segments none or one.
    const long long e = da - stepR, g = m - sr;  // both > 0
    const long long r7 = r + 7 * stepR, e7 = 7 * e - r;
    const long long w7 = wr - 7 * sr, y7 = wr + 7 * g;
    const int cPasses = (int) (r7 / da), cShort = e7 > 0 ? (int) ((e7 - 1) / da + 1) : 0;
    const int bPasses = w7 >= 0 ? 0 : (int) std::min<long long>(7, (-w7 - 1) / m + 1);
    const int bShort = (int) (y7 / m);
    __m256i c = zero, b = zero;
    if (cPasses <= cShort)
    {
      // c_j = #{k >= 1 : R_j >= k da}
      __m256i bound = _mm256_sub_epi32(daV, _mm256_set1_epi32(1));
      for (int j = 0; j < cPasses; ++j)
      {
        c = _mm256_sub_epi32(c, _mm256_cmpgt_epi32(R, bound));
        bound = _mm256_add_epi32(bound, daV);
      }
    }
    else
    {
      // c_j = j - #{k >= 0 : j e - r > k da}
      const __m256i E = _mm256_sub_epi32(_mm256_mullo_epi32(k, _mm256_set1_epi32((int) e)), _mm256_set1_epi32((int) r));
      __m256i bound = zero;
      c = k;
      for (int j = 0; j < cShort; ++j)
      {
        c = _mm256_add_epi32(c, _mm256_cmpgt_epi32(E, bound));
        bound = _mm256_add_epi32(bound, daV);
      }
    }
    if (bPasses <= bShort)
    {
      // b_j = #{k >= 0 : W_j < -k m}
      __m256i below = zero;
      for (int j = 0; j < bPasses; ++j)
      {
        b = _mm256_sub_epi32(b, _mm256_cmpgt_epi32(below, W));
        below = _mm256_sub_epi32(below, mV);
      }
    }
    else
    {
      // b_j = j - #{k >= 1 : wr + j g >= k m}
      const __m256i Y = _mm256_add_epi32(_mm256_set1_epi32((int) wr), _mm256_mullo_epi32(k, _mm256_set1_epi32((int) g)));
      __m256i bound = _mm256_sub_epi32(mV, _mm256_set1_epi32(1));
      b = k;
      for (int j = 0; j < bShort; ++j)
      {
        b = _mm256_add_epi32(b, _mm256_cmpgt_epi32(Y, bound));
        bound = _mm256_add_epi32(bound, mV);
      }
    }
    const __m256i fbV = _mm256_add_epi32(_mm256_add_epi32(_mm256_set1_epi32((int) fb), c),
                                         _mm256_mullo_epi32(k, _mm256_set1_epi32((int) stepQ)));
    const __m256i wNear = _mm256_add_epi32(
      _mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32((int) wq), _mm256_mullo_epi32(k, _mm256_set1_epi32((int) sq))), b),
      _mm256_mullo_epi32(c, w256V));
    const __m256i wFar = _mm256_sub_epi32(w256V, wNear);
    // Source-alpha weights: (ca * w + 127) / 255.
    const __m256i wn = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(caV, wNear), round127), div255), 23);
    const __m256i wf = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(caV, wFar), round127), div255), 23);
    _mm256_store_si256((__m256i*) fbLane, fbV);
    // Rows 0, 1 | 4, 5 and 2, 3 | 6, 7, the pair of each row side by side, as
    // the unpacks of the weights lay them out.
    LICE_pixel* p[8];
    for (int j = 0; j < 8; ++j) p[j] = line + (done + j) * span + fbLane[j];
    const __m256i wPix[2] = {_mm256_unpacklo_epi32(wn, wf), _mm256_unpackhi_epi32(wn, wf)};
    const int order[2][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}};
    for (int g = 0; g < 2; ++g)
    {
      const int* o = order[g];
      // Unaligned 8-byte loads and stores (loadl/storel take any address).
      const __m128i dLo128 =
        _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*) p[o[0]]), _mm_loadl_epi64((const __m128i*) p[o[1]]));
      const __m128i dHi128 =
        _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*) p[o[2]]), _mm_loadl_epi64((const __m128i*) p[o[3]]));
      const __m256i d = _mm256_inserti128_si256(_mm256_castsi128_si256(dLo128), dHi128, 1);
      __m256i w = wPix[g];
      w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
      const __m256i wLo = _mm256_unpacklo_epi32(w, w), wHi = _mm256_unpackhi_epi32(w, w);
      const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
      const __m256i rLo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(colour, wLo), _mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, wLo))),
                         round128),
        8);
      const __m256i rHi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(colour, wHi), _mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, wHi))),
                         round128),
        8);
      const __m256i out = _mm256_packus_epi16(rLo, rHi);
      const __m128i outLo = _mm256_castsi256_si128(out), outHi = _mm256_extracti128_si256(out, 1);
      _mm_storel_epi64((__m128i*) p[o[0]], outLo);
      _mm_storel_epi64((__m128i*) p[o[1]], _mm_unpackhi_epi64(outLo, outLo));
      _mm_storel_epi64((__m128i*) p[o[2]], outHi);
      _mm_storel_epi64((__m128i*) p[o[3]], _mm_unpackhi_epi64(outHi, outHi));
    }
    // The state at row 8: row 7's, stepped once more.
    alignas(32) int lane[8];
    _mm256_store_si256((__m256i*) lane, R);
    long long r8 = lane[7] + stepR;
    _mm256_store_si256((__m256i*) lane, W);
    long long w8 = lane[7] - sr;
    fb = fbLane[7] + stepQ;
    _mm256_store_si256((__m256i*) lane, wNear);
    wq = lane[7] - sq;
    _mm256_store_si256((__m256i*) lane, c);
    r8 -= (lane[7]) * da;
    _mm256_store_si256((__m256i*) lane, b);
    w8 += lane[7] * m;
    if (w8 < 0)
    {
      w8 += m;
      --wq;
    }
    if (r8 >= da)
    {
      r8 -= da;
      ++fb;
      wq += w256;
    }
    r = r8;
    wr = w8;
  }
  step->fb = fb;
  step->r = r;
  step->wq = wq;
  step->wr = wr;
  return done;
}

#else

bool LICE_UseAvx2()
{
  return false;
}

int LICE_BlendAlphaCopy8(LICE_pixel*, const LICE_pixel*, int, int)
{
  return 0;
}

long long LICE_SteepAlphaPairs8(LICE_pixel*, long long, long long, LICE_pixel, int, long long, long long, long long, long long,
                                long long, LICE_AAStep*)
{
  return 0;
}

#endif
