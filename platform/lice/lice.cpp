#include "platform/lice/lice.h"
#include "platform/lice/lice_avx2.h"

#include <cmath>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline int Clamp255(int v)
{
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Opacity as a weight 0..256.
inline int Weight256(float alpha)
{
  if (!(alpha > 0.0f)) return 0;  // also NaN
  if (alpha >= 1.0f) return 256;
  return (int) (alpha * 256.0f + 0.5f);
}

// std::floor, with the common case (0 <= v < 2^62) a plain truncation.
inline double Floor(double v)
{
  return (v >= 0.0 && v < 4.6e18) ? (double) (long long) v : std::floor(v);
}

inline int Mix(int d, int s, int w)
{
  return (s * w + d * (256 - w) + 128) >> 8;
}

inline int Dodge(int d, int s)
{
  if (d == 0) return 0;
  if (s >= 255) return 255;
  const int v = d * 255 / (255 - s);
  return v > 255 ? 255 : v;
}

// Mix of every channel at once, the same rounding as Mix: red and blue, then
// green and alpha, each in two 16-bit lanes that cannot carry into each other
// (255 * 256 + 128 < 65536). The alpha channel mixes toward 255. w: 0..256.
inline LICE_pixel MixOpaque(LICE_pixel d, LICE_pixel s, int w)
{
  const uint32_t iw = 256 - (uint32_t) w;
  const uint32_t rb = (((s & 0xff00ffu) * (uint32_t) w + (d & 0xff00ffu) * iw + 0x800080u) >> 8) & 0xff00ffu;
  const uint32_t sga = ((s >> 8) & 0xffu) | 0xff0000u;
  const uint32_t ga = ((sga * (uint32_t) w + ((d >> 8) & 0xff00ffu) * iw + 0x800080u) >> 8) & 0xff00ffu;
  return rb | (ga << 8);
}

// w: opacity weight 0..256; the source's alpha is applied here with USE_ALPHA.
inline LICE_pixel Blend(LICE_pixel d, LICE_pixel s, int w, int mode)
{
  if (mode & LICE_BLIT_USE_ALPHA) w = (LICE_GETA(s) * w + 127) / 255;
  if (w <= 0) return d;
  const int dr = LICE_GETR(d), dg = LICE_GETG(d), db = LICE_GETB(d), da = LICE_GETA(d);
  const int sr = LICE_GETR(s), sg = LICE_GETG(s), sb = LICE_GETB(s);
  switch (mode & LICE_BLIT_MODE_MASK)
  {
    case LICE_BLIT_MODE_ADD:
      return LICE_RGBA(Clamp255(dr + ((sr * w + 128) >> 8)), Clamp255(dg + ((sg * w + 128) >> 8)),
                       Clamp255(db + ((sb * w + 128) >> 8)), Mix(da, 255, w));
    case LICE_BLIT_MODE_DODGE:
      return LICE_RGBA(Mix(dr, Dodge(dr, sr), w), Mix(dg, Dodge(dg, sg), w),
                       Mix(db, Dodge(db, sb), w), Mix(da, 255, w));
    default:
      if (mode & LICE_BLIT_USE_ALPHA) return MixOpaque(d, s, w);
      if (w >= 256) return s;
      return LICE_RGBA(Mix(dr, sr, w), Mix(dg, sg, w), Mix(db, sb, w), Mix(da, LICE_GETA(s), w));
  }
}

#ifdef __SSE2__
// The source-alpha copy of the blit, four pixels at a time, exactly as
// MixOpaque with w = (alpha * w256 + 127) / 255 (which also gives the
// untouched clear pixels and the copied opaque ones). Returns the number of
// pixels done, a multiple of 4.
int BlendAlphaCopy4(LICE_pixel* dp, const LICE_pixel* sp, int n, int w256)
{
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32((int) 0xff000000u);
  const __m128i weight = _mm_set1_epi32(w256);
  const __m128i round127 = _mm_set1_epi32(127);
  const __m128i div255 = _mm_set1_epi32(0x8081);  // (x * 0x8081) >> 23 == x / 255 for x < 65536
  const __m128i full = _mm_set1_epi16(256), round128 = _mm_set1_epi16(128);
  int x = 0;
  for (; x + 4 <= n; x += 4)
  {
    const __m128i s = _mm_loadu_si128((const __m128i*) (sp + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero)) == 0xffff) continue;  // all clear
    const __m128i d = _mm_loadu_si128((const __m128i*) (dp + x));
    // Per pixel, in the low 16 bits of its 32-bit lane: w = (a * w256 + 127) / 255 (<= 256).
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i t = _mm_add_epi32(_mm_mullo_epi16(a, weight), round127);
    __m128i w = _mm_srli_epi16(_mm_mulhi_epu16(t, div255), 7);
    w = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    const __m128i wLo = _mm_unpacklo_epi32(w, w), wHi = _mm_unpackhi_epi32(w, w);
    // Channels as 16-bit lanes; the alpha channel mixes toward 255.
    const __m128i s255 = _mm_or_si128(s, alpha);
    const __m128i sLo = _mm_unpacklo_epi8(s255, zero), sHi = _mm_unpackhi_epi8(s255, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i rLo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sLo, wLo),
                                                                   _mm_mullo_epi16(dLo, _mm_sub_epi16(full, wLo))),
                                                     round128), 8);
    const __m128i rHi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sHi, wHi),
                                                                   _mm_mullo_epi16(dHi, _mm_sub_epi16(full, wHi))),
                                                     round128), 8);
    _mm_storeu_si128((__m128i*) (dp + x), _mm_packus_epi16(rLo, rHi));
  }
  return x;
}
#endif

} // namespace

LICE_pixel LICE_BlendPixel(LICE_pixel dest, LICE_pixel src, float alpha, int mode)
{
  return Blend(dest, src, Weight256(alpha), mode);
}

void LICE_Blit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty,
               const LICE_RECT* srcrect, float alpha, int mode)
{
  if (!dest || !src || !dest->getBits() || !src->getBits()) return;
  const int w256 = Weight256(alpha);
  if (!w256) return;

  LICE_RECT r;
  if (srcrect)
    r = *srcrect;
  else
  {
    r.right = src->getWidth();
    r.bottom = src->getHeight();
  }
  // Clip to the source, moving the destination along.
  if (r.left < 0) { dstx -= r.left; r.left = 0; }
  if (r.top < 0) { dsty -= r.top; r.top = 0; }
  if (r.right > src->getWidth()) r.right = src->getWidth();
  if (r.bottom > src->getHeight()) r.bottom = src->getHeight();
  // Then to the destination.
  if (dstx < 0) { r.left -= dstx; dstx = 0; }
  if (dsty < 0) { r.top -= dsty; dsty = 0; }
  if (dstx + (r.right - r.left) > dest->getWidth()) r.right = r.left + dest->getWidth() - dstx;
  if (dsty + (r.bottom - r.top) > dest->getHeight()) r.bottom = r.top + dest->getHeight() - dsty;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;

  const LICE_pixel* sp = src->getBits() + (size_t) r.top * src->getRowSpan() + r.left;
  LICE_pixel* dp = dest->getBits() + (size_t) dsty * dest->getRowSpan() + dstx;
  const bool avx2 = LICE_UseAvx2();
  for (int y = 0; y < h; ++y, sp += src->getRowSpan(), dp += dest->getRowSpan())
  {
    if (mode == LICE_BLIT_MODE_COPY && w256 >= 256)
    {
      for (int x = 0; x < w; ++x) dp[x] = sp[x];
      continue;
    }
    if (mode == (LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA))
    {
      int x = avx2 ? LICE_BlendAlphaCopy8(dp, sp, w, w256) : 0;
#ifdef __SSE2__
      x += BlendAlphaCopy4(dp + x, sp + x, w - x, w256);
#endif
      // Most image pixels are clear or opaque: those need no arithmetic.
      for (; x < w; ++x)
      {
        const LICE_pixel s = sp[x];
        const int a = LICE_GETA(s);
        if (a == 0) continue;
        if (a == 255 && w256 >= 256)
          dp[x] = s;
        else
        {
          const int w = (a * w256 + 127) / 255;
          if (w > 0) dp[x] = MixOpaque(dp[x], s, w);
        }
      }
      continue;
    }
    for (int x = 0; x < w; ++x) dp[x] = Blend(dp[x], sp[x], w256, mode);
  }
}

namespace {

// Longest major extent the stepper takes: its products stay below 2^63.
constexpr long long kMaxStepperSpan = 1LL << 30;

// The antialiased walk along the major axis a, from lo to hi, of the line
// whose minor coordinate is b = b1 + (a - a1) * db / da, kept exactly as a
// whole part fb and a remainder r / da. The near pixel's weight,
// floor(w * (1 - r / da) + 1/2), is kept the same way as a quotient and a
// remainder of (2w (da - r) + da) / 2da, so no pixel needs a division.
// Needs 0 < da, |db| <= da and lo..hi within a1..a1 + da (or a1 - da..a1).
// Checked: the minor axis may leave the bitmap, so every pixel is tested.
template <bool Steep, bool Checked, bool AlphaCopy>
void AntialiasedWalk(LICE_pixel* bits, size_t span, long long minorLo, long long minorHi, long long a1, long long b1,
                     long long da, long long db, long long lo, long long hi, LICE_pixel color, int w256,
                     int mode)
{
  auto floorDiv = [](long long n, long long d) { return n >= 0 ? n / d : -((-n + d - 1) / d); };
  const long long n0 = (lo - a1) * db;
  const long long q0 = floorDiv(n0, da);
  long long fb = b1 + q0, r = n0 - q0 * da;
  const long long stepQ = floorDiv(db, da), stepR = db - stepQ * da;  // db = stepQ * da + stepR
  const long long m = 2 * da;
  const long long y0 = 2 * w256 * (da - r) + da;
  long long wq = y0 / m, wr = y0 % m;
  const long long s = 2 * w256 * stepR, sq = s / m, sr = s % m;
  const int ca = LICE_GETA(color);
  // Steep: the row of a; otherwise the column of a.
  LICE_pixel* line = Steep ? bits + (size_t) lo * span : bits + (size_t) lo;
  auto put = [&](long long minor, int w) {
    if (Checked && (minor < minorLo || minor >= minorHi)) return;
    LICE_pixel& d = Steep ? line[minor] : line[(size_t) minor * span];
    if (AlphaCopy)
    {
      const int wa = (ca * w + 127) / 255;
      if (wa > 0) d = MixOpaque(d, color, wa);
    }
    else
      d = Blend(d, color, w, mode);
  };
#ifdef __SSE2__
  // Both pixels of a row lie side by side inside the bitmap here: one
  // two-pixel blend, MixOpaque's arithmetic in 16-bit lanes (a zero weight
  // leaves its pixel as it was).
  const __m128i zero = _mm_setzero_si128();
  const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int) (color | 0xff000000u)), zero);
  const __m128i colour2 = _mm_unpacklo_epi64(c16, c16);
  const __m128i full = _mm_set1_epi16(256), round128 = _mm_set1_epi16(128);
  auto putPair = [&](long long minor, int wNear, int wFar) {
    const short wn = (short) ((ca * wNear + 127) / 255), wf = (short) ((ca * wFar + 127) / 255);
    LICE_pixel* p = line + minor;
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i*) p), zero);
    const __m128i w = _mm_set_epi16(wf, wf, wf, wf, wn, wn, wn, wn);
    const __m128i r = _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(colour2, w), _mm_mullo_epi16(d, _mm_sub_epi16(full, w))), round128),
      8);
    _mm_storel_epi64((__m128i*) p, _mm_packus_epi16(r, r));
  };
#endif
  long long a = lo;
  if constexpr (Steep && !Checked && AlphaCopy)
  {
    if (LICE_UseAvx2())
    {
      LICE_AAStep step { fb, r, wq, wr };
      const long long done = LICE_SteepAlphaPairs8(line, (long long) span, hi - lo + 1, color, w256, da, stepQ,
                                                   stepR, sq, sr, &step);
      if (done > 0)
      {
        a += done;
        if (a > hi) return;
        line += (size_t) done * span;
        fb = step.fb;
        r = step.r;
        wq = step.wq;
        wr = step.wr;
      }
    }
  }
  for (;;)
  {
    const int wNear = (int) wq, wFar = w256 - wNear;
#ifdef __SSE2__
    if constexpr (Steep && !Checked && AlphaCopy)
      putPair(fb, wNear, wFar);
    else
#endif
    {
      put(fb, wNear);
      if (wFar > 0) put(fb + 1, wFar);
    }
    if (++a > hi) break;
    line += Steep ? span : 1;
    fb += stepQ;
    r += stepR;
    wq -= sq;
    wr -= sr;
    if (wr < 0)
    {
      wr += m;
      --wq;
    }
    if (r >= da)
    {
      r -= da;
      ++fb;
      wq += w256;
    }
  }
}

template <bool Steep, bool Checked>
void AntialiasedWalk(LICE_pixel* bits, size_t span, long long minorLo, long long minorHi, long long a1, long long b1,
                     long long da, long long db, long long lo, long long hi, LICE_pixel color, int w256,
                     int mode)
{
  if (mode == (LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA))
    AntialiasedWalk<Steep, Checked, true>(bits, span, minorLo, minorHi, a1, b1, da, db, lo, hi, color, w256, mode);
  else
    AntialiasedWalk<Steep, Checked, false>(bits, span, minorLo, minorHi, a1, b1, da, db, lo, hi, color, w256, mode);
}

} // namespace

void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color,
               float alpha, int mode, bool aa, const LICE_RECT* clip)
{
  if (!dest || !dest->getBits()) return;
  const int w256 = Weight256(alpha);
  if (!w256) return;
  // The bitmap's fields once per line, not per pixel.
  LICE_pixel* const bits = dest->getBits();
  long long left = 0, top = 0, width = dest->getWidth(), height = dest->getHeight();  // right, bottom
  if (clip)
  {
    if (clip->left > left) left = clip->left;
    if (clip->top > top) top = clip->top;
    if (clip->right < width) width = clip->right;
    if (clip->bottom < height) height = clip->bottom;
    if (left >= width || top >= height) return;
  }
  const size_t span = (size_t) dest->getRowSpan();
  auto put = [&](long long x, long long y, int w) {
    if (x < left || y < top || x >= width || y >= height) return;
    LICE_pixel& d = bits[(size_t) y * span + (size_t) x];
    d = Blend(d, color, w, mode);
  };

  const long long dx = (long long) x2 - x1, dy = (long long) y2 - y1;
  const bool steep = std::llabs(dy) > std::llabs(dx);
  // Walk the major axis, only over the part inside the bitmap.
  long long a1 = steep ? y1 : x1, a2 = steep ? y2 : x2;
  const long long b1 = steep ? x1 : y1;
  const long long da = steep ? dy : dx, db = steep ? dx : dy;
  const long long limitLo = steep ? top : left, limit = steep ? height : width;
  long long lo = a1 < a2 ? a1 : a2, hi = a1 < a2 ? a2 : a1;
  if (lo < limitLo) lo = limitLo;
  if (hi > limit - 1) hi = limit - 1;
  if (lo > hi) return;

  if (aa && (da < 0 ? -da : da) <= kMaxStepperSpan)
  {
    // The same line with a positive major step; the minor axis is clipped
    // once for the whole line when it stays inside the bitmap.
    const long long pda = da < 0 ? -da : da ? da : 1, pdb = da < 0 ? -db : db;
    const long long minorLo = steep ? left : top, minorHi = steep ? width : height;
    const long long b2 = steep ? x2 : y2;
    const bool inside = (b1 < b2 ? b1 : b2) >= minorLo && (b1 < b2 ? b2 : b1) + 1 < minorHi;
    if (steep)
    {
      if (inside)
        AntialiasedWalk<true, false>(bits, span, minorLo, minorHi, a1, b1, pda, pdb, lo, hi, color, w256, mode);
      else
        AntialiasedWalk<true, true>(bits, span, minorLo, minorHi, a1, b1, pda, pdb, lo, hi, color, w256, mode);
    }
    else
    {
      if (inside)
        AntialiasedWalk<false, false>(bits, span, minorLo, minorHi, a1, b1, pda, pdb, lo, hi, color, w256, mode);
      else
        AntialiasedWalk<false, true>(bits, span, minorLo, minorHi, a1, b1, pda, pdb, lo, hi, color, w256, mode);
    }
    return;
  }

  for (long long a = lo; a <= hi; ++a)
  {
    const double b = da ? (double) b1 + (double) (a - a1) * (double) db / (double) da : (double) b1;
    if (!aa)
    {
      const int bi = (int) Floor(b + 0.5);
      if (steep)
        put(bi, a, w256);
      else
        put(a, bi, w256);
      continue;
    }
    // Lines too long for the stepper's products: the same weights in doubles.
    const double fb = Floor(b);
    const int bi = (int) fb;
    const int wNear = (int) (w256 * (1.0 - (b - fb)) + 0.5), wFar = w256 - wNear;
    if (steep)
    {
      put(bi, a, wNear);
      if (wFar > 0) put((long long) bi + 1, a, wFar);
    }
    else
    {
      put(a, bi, wNear);
      if (wFar > 0) put(a, (long long) bi + 1, wFar);
    }
  }
}

void LICE_DrawRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color,
                   float alpha, int mode)
{
  if (w <= 0 || h <= 0) return;
  const int r = (int) ((long long) x + w - 1), b = (int) ((long long) y + h - 1);
  LICE_Line(dest, x, y, r, y, color, alpha, mode, false);
  if (b > y) LICE_Line(dest, x, b, r, b, color, alpha, mode, false);
  if (b - y > 1)
  {
    LICE_Line(dest, x, y + 1, x, b - 1, color, alpha, mode, false);
    if (r > x) LICE_Line(dest, r, y + 1, r, b - 1, color, alpha, mode, false);
  }
}

void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color,
                   float alpha, int mode)
{
  if (!dest || !dest->getBits()) return;
  const int w256 = Weight256(alpha);
  long long x2 = (long long) x + w, y2 = (long long) y + h;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x2 > dest->getWidth()) x2 = dest->getWidth();
  if (y2 > dest->getHeight()) y2 = dest->getHeight();
  for (int yy = y; yy < y2; ++yy)
  {
    LICE_pixel* row = dest->getBits() + (size_t) yy * dest->getRowSpan();
    for (int xx = x; xx < x2; ++xx) row[xx] = Blend(row[xx], color, w256, mode);
  }
}
