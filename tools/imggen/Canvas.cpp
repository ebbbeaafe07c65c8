/*
 * Software raster for the image generator. A Canvas holds a grid of floating-point RGBA pixels
 * with straight (not premultiplied) alpha; Over composites into them with the source-over rule,
 * and WritePNG writes them out as an 8-bit PNG through LICE. Shapes are signed distances in pixels
 * in the Shape namespace, negative inside and positive outside, and Canvas::Coverage turns such a
 * distance into antialiased coverage across a one-pixel band at the edge. Text is drawn by LICE
 * into a scratch bitmap and then composited pixel by pixel, using fonts cached by size and weight
 * for the life of the program.
 */
#include "tools/imggen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include "platform/lice/lice.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// Fonts by pixel size and weight, made on first use.
LICE_CachedFont* Font(int pixelSize, bool bold)
{
  // The cache lives for the whole program. A failed face load leaves an empty entry, so the next
  // call tries again; meanwhile callers get null and draw nothing.
  static std::map<std::pair<int, bool>, std::unique_ptr<LICE_CachedFont>> fonts;
  auto& f = fonts[std::make_pair(pixelSize, bold)];
  if (!f)
  {
    f.reset(new LICE_CachedFont());
    if (!f->SetFromFace("Liberation Sans", pixelSize, bold, false, LICE_CachedFont::kQualityAntialiased))
      f.reset();
  }
  return f.get();
}

// Advance of one character: the width of the string measured whole, so
// kerning-free spacing adds up exactly.
int Advance(LICE_CachedFont* font, const std::string& s)
{
  LICE_RECT r;
  // With a null bitmap and LICE_DT_CALCRECT, the call only measures and fills r with the text's
  // extent.
  font->DrawText(nullptr, s.c_str(), -1, &r, LICE_DT_CALCRECT);
  return r.right;
}

} // namespace

Rgba Rgb(int r, int g, int b, float a)
{
  return Rgba { r / 255.0f, g / 255.0f, b / 255.0f, a };
}

Rgba Mix(const Rgba& x, const Rgba& y, float t)
{
  // t is clamped, so values outside 0 to 1 give the end colours; alpha is interpolated like the
  // colour channels.
  t = std::min(1.0f, std::max(0.0f, t));
  return Rgba { x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t };
}

Canvas::Canvas(int w, int h) : mW(w), mH(h), mPixels((size_t) w * h) {}

float Canvas::Coverage(float sd)
{
  // Linear antialiasing: a distance of -0.5 or less gives full coverage, 0.5 or more gives none,
  // and 0 (on the edge) gives half.
  return std::min(1.0f, std::max(0.0f, 0.5f - sd));
}

float Canvas::Falloff(float t)
{
  // Gaussian-shaped falloff: 1 at t = 0, about 0.37 at t = 1 and about 0.02 at t = 2.
  return std::exp(-t * t);
}

void Canvas::Clip(int* x0, int* y0, int* x1, int* y1) const
{
  *x0 = std::max(*x0, 0);
  *y0 = std::max(*y0, 0);
  *x1 = std::min(*x1, mW);
  *y1 = std::min(*y1, mH);
}

void Canvas::Over(int x, int y, Rgba c, float coverage)
{
  if (x < 0 || y < 0 || x >= mW || y >= mH) return;
  // Source alpha is the colour's alpha times the coverage, clamped to 0 to 1. A zero result leaves
  // the pixel untouched, which also keeps oa above zero for the divisions below.
  const float sa = std::min(1.0f, std::max(0.0f, c.a * coverage));
  if (sa <= 0.0f) return;
  Rgba& d = mPixels[(size_t) y * mW + x];
  // The destination keeps its alpha scaled by (1 - sa), and the colours become the alpha-weighted
  // average. For example, white at 0.5 over opaque black gives alpha 1 and grey 0.5.
  const float da = d.a * (1.0f - sa);
  const float oa = sa + da;
  d.r = (c.r * sa + d.r * da) / oa;
  d.g = (c.g * sa + d.g * da) / oa;
  d.b = (c.b * sa + d.b * da) / oa;
  d.a = oa;
}

void Canvas::Erase(int x, int y, float amount)
{
  if (x < 0 || y < 0 || x >= mW || y >= mH) return;
  Rgba& d = mPixels[(size_t) y * mW + x];
  // Scales the alpha down by the clamped amount and leaves the colour as it is; an amount of 1
  // clears the pixel entirely.
  d.a *= 1.0f - std::min(1.0f, std::max(0.0f, amount));
}

float Canvas::TextWidth(const std::string& text, int pixelSize, bool bold, float spacing) const
{
  LICE_CachedFont* font = Font(pixelSize, bold);
  if (!font || text.empty()) return 0.0f;
  // Without extra spacing the string is measured whole. With spacing, each character is measured
  // on its own and the spacing is added only between characters, so "AB" at spacing 2 measures
  // advance(A) + 2 + advance(B).
  if (spacing == 0.0f) return (float) Advance(font, text);
  float w = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) w += Advance(font, text.substr(i, 1)) + (i + 1 < text.size() ? spacing : 0.0f);
  return w;
}

void Canvas::Text(const std::string& text, int pixelSize, bool bold, Rgba colour, float x, float cy, Align align,
                  float spacing)
{
  LICE_CachedFont* font = Font(pixelSize, bold);
  if (!font || text.empty()) return;
  // Render white on black, find the ink, composite the colour by coverage.
  const int pad = pixelSize;
  const float width = TextWidth(text, pixelSize, bold, spacing);
  const int bw = (int) std::ceil(width) + 2 * pad, bh = pixelSize * 2 + 2 * pad;
  LICE_MemBitmap bmp(bw, bh);
  LICE_FillRect(&bmp, 0, 0, bw, bh, LICE_RGBA(0, 0, 0, 255), 1.0f, LICE_BLIT_MODE_COPY);
  font->SetTextColor(LICE_RGBA(255, 255, 255, 255));
  float pen = (float) pad;
  // With spacing, characters are drawn one at a time, so the extra gap can be added after each
  // one.
  const std::vector<std::string> pieces =
    spacing == 0.0f ? std::vector<std::string> { text } : [&] {
      std::vector<std::string> v;
      for (char c : text) v.push_back(std::string(1, c));
      return v;
    }();
  for (const std::string& piece : pieces)
  {
    LICE_RECT r;
    r.left = (int) std::lround(pen);
    r.top = pad;
    r.right = bw;
    r.bottom = bh;
    font->DrawText(&bmp, piece.c_str(), -1, &r, LICE_DT_NOCLIP);
    pen += Advance(font, piece) + spacing;
  }
  // Rows whose green value exceeds 40 of 255 count as ink. The text is then centred vertically on
  // cy by its actual ink, not by the font's line box.
  int inkTop = bh, inkBottom = -1;
  for (int y = 0; y < bh; ++y)
    for (int xx = 0; xx < bw; ++xx)
      if (LICE_GETG(bmp.getBits()[y * bmp.getRowSpan() + xx]) > 40)
      {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  // A string with no visible ink draws nothing.
  if (inkBottom < 0) return;
  const float left = align == kLeft ? x : align == kCentre ? x - width / 2.0f : x - width;
  const int ox = (int) std::lround(left) - pad;
  const int oy = (int) std::lround(cy - (inkTop + inkBottom + 1) / 2.0f);
  for (int y = 0; y < bh; ++y)
    for (int xx = 0; xx < bw; ++xx)
    {
      const int cov = LICE_GETG(bmp.getBits()[y * bmp.getRowSpan() + xx]);
      // Because the text is white on black, the green value serves as coverage for the requested
      // colour.
      if (cov) Over(ox + xx, oy + y, colour, cov / 255.0f);
    }
}

void Canvas::Paste(const Canvas& src, int dx, int dy)
{
  for (int y = 0; y < src.H(); ++y)
    for (int x = 0; x < src.W(); ++x)
    {
      const Rgba& s = src.At(x, y);
      // Each source pixel is composited as an opaque colour with its own alpha as the coverage,
      // which equals drawing that pixel over the destination.
      if (s.a > 0.0f) Over(dx + x, dy + y, Rgba { s.r, s.g, s.b, 1.0f }, s.a);
    }
}

bool Canvas::WritePNG(const std::string& path) const
{
  LICE_MemBitmap bmp(mW, mH);
  // Channels are clamped to 0 to 1 and rounded to 0 to 255.
  auto q = [](float v) { return (int) std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f); };
  for (int y = 0; y < mH; ++y)
    for (int x = 0; x < mW; ++x)
    {
      const Rgba& p = At(x, y);
      // Fully transparent pixels are stored as transparent black.
      const int a = q(p.a);
      bmp.getBits()[y * bmp.getRowSpan() + x] = a ? LICE_RGBA(q(p.r), q(p.g), q(p.b), a) : 0;
    }
  return LICE_WritePNG(path.c_str(), &bmp, true);
}

namespace Shape
{

float Circle(float px, float py, float cx, float cy, float r)
{
  // Distance from the circle's edge, negative inside the circle.
  return std::hypot(px - cx, py - cy) - r;
}

float Ring(float px, float py, float cx, float cy, float r0, float r1)
{
  const float d = std::hypot(px - cx, py - cy);
  // The result is positive inside r0 and outside r1, and negative between them.
  return std::max(r0 - d, d - r1);
}

float AngleOf(float px, float py, float cx, float cy)
{
  // atan2(dx, -dy) measures from straight up, positive clockwise on a screen where y grows
  // downward, in degrees from -180 to 180; a point directly right of the centre gives 90.
  return std::atan2(px - cx, -(py - cy)) / kDeg;
}

void PointAt(float cx, float cy, float r, float angle, float* x, float* y)
{
  *x = cx + r * std::sin(angle * kDeg);
  *y = cy - r * std::cos(angle * kDeg);
}

float Sector(float px, float py, float cx, float cy, float r0, float r1, float a0, float a1)
{
  const float d = std::hypot(px - cx, py - cy);
  const float radial = std::max(r0 - d, d - r1);
  const float a = AngleOf(px, py, cx, cy);
  const float excess = std::max(a0 - a, a - a1);
  // The angular overshoot in degrees becomes a distance in pixels by converting to radians and
  // multiplying by the radius (at least 1, so the centre does not give a zero scale), which is the
  // arc length outside the range.
  return std::max(radial, excess * kDeg * std::max(d, 1.0f));
}

float RoundRect(float px, float py, float l, float t, float r, float b, float radius)
{
  const float cx = (l + r) / 2.0f, cy = (t + b) / 2.0f;
  const float qx = std::fabs(px - cx) - ((r - l) / 2.0f - radius);
  const float qy = std::fabs(py - cy) - ((b - t) / 2.0f - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // Shrinks the box by the radius, takes the distance to that inner box (hypot for the outside
  // part, the larger negative offset for the inside part), then subtracts the radius to round the
  // corners.
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(float px, float py, float x0, float y0, float x1, float y1, float w)
{
  const float vx = x1 - x0, vy = y1 - y0;
  const float len2 = vx * vx + vy * vy;
  // t is the point's projection onto the segment, clamped to the segment's ends, so the distance
  // is to the nearest point on the segment; a zero-length segment becomes a disc at (x0, y0).
  float t = len2 > 0.0f ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0.0f;
  t = std::min(1.0f, std::max(0.0f, t));
  // Half the width is subtracted, so w is the full stroke width.
  return std::hypot(px - (x0 + t * vx), py - (y0 + t * vy)) - w / 2.0f;
}

float Noise(int x, int y, int seed)
{
  // Hashes the integer coordinates and the seed; the same inputs always give the same value.
  uint32_t h = (uint32_t) x * 374761393u + (uint32_t) y * 668265263u + (uint32_t) seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 16 bits, 0 to 65535, map onto -1 to 1.
  return (h & 0xffff) / 32767.5f - 1.0f;
}

} // namespace Shape
