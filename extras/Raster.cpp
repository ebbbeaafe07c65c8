/*
 * Draws into LICE bitmaps in software. It blends single pixels through LICE_BlendPixel, fills
 * convex polygons and discs row by row, and samples bilinearly, with rotated and scaled copies
 * built on that sampling. Fills and copies work at pixel centres (x + 0.5). The fills and the
 * rotated copy write through RasterPut, which drops pixels outside the bitmap.
 */
#include "extras/Raster.h"

#include <algorithm>
#include <cmath>

namespace
{
// This also keeps every (int) cast of a coordinate within int range.
constexpr double kMaxExtent = 1.0e6;  // coordinates beyond this are not drawn
}  // namespace

void RasterPut(LICE_IBitmap* bmp, int x, int y, LICE_pixel color, float alpha, int mode)
{
  if (!bmp || !bmp->getBits() || x < 0 || y < 0 || x >= bmp->getWidth() || y >= bmp->getHeight()) return;
  // The row span counts pixels here, since it indexes a LICE_pixel pointer.
  LICE_pixel* p = bmp->getBits() + (size_t) y * bmp->getRowSpan() + x;
  *p = LICE_BlendPixel(*p, color, alpha, mode);
}

void RasterFillConvex(LICE_IBitmap* bmp, const double* x, const double* y, int n, LICE_pixel color, float alpha,
                      int mode)
{
  if (!bmp || !x || !y || n < 3) return;
  double top = y[0], bottom = y[0];
  for (int i = 0; i < n; ++i)
  {
    // One unusable vertex drops the whole polygon.
    if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || std::fabs(x[i]) > kMaxExtent || std::fabs(y[i]) > kMaxExtent)
      return;
    top = std::min(top, y[i]);
    bottom = std::max(bottom, y[i]);
  }
  const int y0 = std::max(0, (int) std::floor(top));
  const int y1 = std::min(bmp->getHeight() - 1, (int) std::ceil(bottom));
  for (int row = y0; row <= y1; ++row)
  {
    const double sy = row + 0.5;
    double left = kMaxExtent, right = -kMaxExtent;
    for (int i = 0; i < n; ++i)
    {
      const int j = (i + 1) % n;
      const double ya = y[i], yb = y[j];
      // Edges this row's centre line misses are skipped, and so are horizontal edges, whose ends
      // are met by their neighbouring edges.
      if ((sy < ya && sy < yb) || (sy > ya && sy > yb) || ya == yb) continue;
      const double sx = x[i] + (sy - ya) * (x[j] - x[i]) / (yb - ya);
      // Only the outermost crossings are kept, so a concave shape fills as the span between them;
      // a row with no crossing leaves left above right and draws nothing.
      left = std::min(left, sx);
      right = std::max(right, sx);
    }
    // Pixels whose centres lie inside the span.
    const int a = (int) std::ceil(left - 0.5), b = (int) std::floor(right - 0.5);
    // Left 2.3 and right 5.5 give a = 2 and b = 5, so columns 2 to 5, with centres 2.5 to 5.5.
    for (int col = std::max(0, a); col <= b && col < bmp->getWidth(); ++col) RasterPut(bmp, col, row, color, alpha, mode);
  }
}

void RasterFillDisc(LICE_IBitmap* bmp, double cx, double cy, double r, LICE_pixel color, float alpha, int mode)
{
  if (!bmp || !(r > 0.0) || !std::isfinite(cx) || !std::isfinite(cy) || r > kMaxExtent) return;
  const int y0 = std::max(0, (int) std::floor(cy - r)), y1 = std::min(bmp->getHeight() - 1, (int) std::ceil(cy + r));
  for (int row = y0; row <= y1; ++row)
  {
    const double dy = row + 0.5 - cy;
    if (dy * dy > r * r) continue;
    const double half = std::sqrt(r * r - dy * dy);
    // Centre (5, 5) and radius 2: row 5 has dy 0.5 and half 1.936, so columns 3 to 6.
    const int a = (int) std::ceil(cx - half - 0.5), b = (int) std::floor(cx + half - 0.5);
    for (int col = std::max(0, a); col <= b && col < bmp->getWidth(); ++col) RasterPut(bmp, col, row, color, alpha, mode);
  }
}

LICE_pixel RasterSample(const LICE_IBitmap* src, double x, double y)
{
  // src must be non-null with pixels; this function does not check.
  const int w = src->getWidth(), h = src->getHeight();
  const double fx = x - 0.5, fy = y - 0.5;
  // Points more than half a pixel past any edge give transparent 0.
  if (!(fx > -1.0 && fy > -1.0 && fx < w && fy < h)) return 0;
  const int x0 = (int) std::floor(fx), y0 = (int) std::floor(fy);
  // x 1.0 and y 0.5 give ax 0.5 and ay 0, which averages pixels (0, 0) and (1, 0) half each.
  const double ax = fx - x0, ay = fy - y0;
  double acc[4] = { 0, 0, 0, 0 };  // premultiplied r, g, b and alpha
  for (int k = 0; k < 4; ++k)
  {
    // k walks the four neighbours: bit 0 picks the right column and bit 1 the lower row; missing
    // neighbours drop out, so edges fade.
    const int sx = x0 + (k & 1), sy = y0 + (k >> 1);
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
    const double wgt = ((k & 1) ? ax : 1.0 - ax) * ((k >> 1) ? ay : 1.0 - ay);
    const LICE_pixel p = src->getBits()[(size_t) sy * src->getRowSpan() + sx];
    // Colours are weighted by alpha so transparent pixels add no colour; dividing by the summed
    // alpha undoes the weighting.
    const double a = LICE_GETA(p) * wgt;
    acc[0] += LICE_GETR(p) * a;
    acc[1] += LICE_GETG(p) * a;
    acc[2] += LICE_GETB(p) * a;
    acc[3] += a;
  }
  if (acc[3] <= 0.0) return 0;
  return LICE_RGBA((int) (acc[0] / acc[3] + 0.5), (int) (acc[1] / acc[3] + 0.5), (int) (acc[2] / acc[3] + 0.5),
                   (int) (acc[3] + 0.5));
}

void RasterRotatedBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, double px, double py, double dx, double dy,
                       double angle, float alpha, int mode)
{
  if (!dest || !src || !dest->getBits() || !src->getBits() || !std::isfinite(angle) || std::fabs(dx) > kMaxExtent ||
      std::fabs(dy) > kMaxExtent || std::fabs(px) > kMaxExtent || std::fabs(py) > kMaxExtent)
    return;
  // Turning maps a source offset u from the pivot to (dx, dy) plus u rotated by angle.
  const double c = std::cos(angle), s = std::sin(angle);
  // Bounding box of the turned image: its four corners about the pivot.
  double minX = kMaxExtent, minY = kMaxExtent, maxX = -kMaxExtent, maxY = -kMaxExtent;
  const double cornersX[4] = { 0, (double) src->getWidth(), 0, (double) src->getWidth() };
  const double cornersY[4] = { 0, 0, (double) src->getHeight(), (double) src->getHeight() };
  for (int k = 0; k < 4; ++k)
  {
    const double ux = cornersX[k] - px, uy = cornersY[k] - py;
    const double tx = dx + ux * c - uy * s, ty = dy + ux * s + uy * c;
    minX = std::min(minX, tx);
    maxX = std::max(maxX, tx);
    minY = std::min(minY, ty);
    maxY = std::max(maxY, ty);
  }
  const int x0 = std::max(0, (int) std::floor(minX)), x1 = std::min(dest->getWidth() - 1, (int) std::ceil(maxX));
  const int y0 = std::max(0, (int) std::floor(minY)), y1 = std::min(dest->getHeight() - 1, (int) std::ceil(maxY));
  for (int row = y0; row <= y1; ++row)
    for (int col = x0; col <= x1; ++col)
    {
      // Back from the destination pixel centre into the source.
      const double vx = col + 0.5 - dx, vy = row + 0.5 - dy;
      const LICE_pixel p = RasterSample(src, px + vx * c + vy * s, py - vx * s + vy * c);
      // Fully transparent samples are skipped; the others blend with their own alpha.
      if (LICE_GETA(p)) RasterPut(dest, col, row, p, alpha, mode | LICE_BLIT_USE_ALPHA);
    }
}

void RasterScale(LICE_IBitmap* dest, const LICE_IBitmap* src)
{
  if (!dest || !src || !dest->getBits() || !src->getBits() || src->getWidth() < 1 || src->getHeight() < 1) return;
  // Source pixels per destination pixel; a zero-sized destination runs no loop.
  const double sx = (double) src->getWidth() / dest->getWidth(), sy = (double) src->getHeight() / dest->getHeight();
  for (int row = 0; row < dest->getHeight(); ++row)
    for (int col = 0; col < dest->getWidth(); ++col)
    {
      // Clamped inside the source so the edges do not fade.
      const double x = std::min(std::max((col + 0.5) * sx, 0.5), src->getWidth() - 0.5);
      const double y = std::min(std::max((row + 0.5) * sy, 0.5), src->getHeight() - 0.5);
      // Written directly, replacing the destination pixel with no blending.
      dest->getBits()[(size_t) row * dest->getRowSpan() + col] = RasterSample(src, x, y);
    }
}
