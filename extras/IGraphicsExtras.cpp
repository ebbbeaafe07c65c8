// IGraphics members of the RTAS Windows module: further drawing, pixel
// access, made images, glyph text and a few control and dispatch helpers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "extras/IPanelControl.h"
#include "extras/Raster.h"
#include "framework/IPlugBase.h"
#include "graphics/BitmapCache.h"
#include "graphics/IBitmapControl.h"
#include "graphics/IGraphics.h"

namespace
{
// Coordinates at or beyond kMaxCoord in magnitude are rejected along with non-finite ones.
constexpr double kPi = 3.14159265358979323846;
constexpr float kMaxCoord = 1.0e6f;

LICE_pixel Pack(const IColor* c)
{
  return LICE_RGBA(c->R, c->G, c->B, c->A);
}

// Every argument must be finite and below kMaxCoord in magnitude. Unused arguments default to 0,
// so callers can check one, two or three values.
bool Finite(float a, float b = 0.f, float c = 0.f)
{
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::fabs(a) < kMaxCoord &&
         std::fabs(b) < kMaxCoord && std::fabs(c) < kMaxCoord;
}

// Blend of a fill: the mode without the source-alpha flag and the opacity.
void FillBlend(const IChannelBlend* blend, int* mode, float* opacity)
{
  IGraphics::BlendToLice(blend, mode, opacity);
}
}  // namespace

void IGraphics::AttachColourBackground(const IColor* color)
{
  if (!color) return;
  // Inserted at index 0, ahead of every other control, covering the whole window.
  mControls.Insert(0, new IPanelControl(mPlug, IRECT(0, 0, mWidth, mHeight), color));
}

bool IGraphics::DrawBitmapFrame(IBitmap* bitmap, IRECT* dest, int frame, const IChannelBlend* blend)
{
  if (!bitmap) return false;
  int srcX, srcY;
  // FrameOffset finds where the requested frame starts in the bitmap's strip, and only that
  // frame's area is drawn.
  IBitmapControl::FrameOffset(*bitmap, frame, &srcX, &srcY);
  return DrawBitmap(bitmap, dest, srcX, srcY, blend);
}

bool IGraphics::BlitRotated(IBitmap* bitmap, int centreX, int centreY, double angleRadians, int yOffsetZeroDeg,
                            const IChannelBlend* blend)
{
  if (!mBackBuffer || !bitmap || !bitmap->mImage) return false;
  int mode;
  float opacity;
  BlendToLice(blend, &mode, &opacity);
  // The pivot is the image centre moved down by yOffsetZeroDeg, and it lands at (centreX, centreY)
  // moved down by the same amount. Example: a 40x40 image with offset 10 turns about (20, 30).
  const double px = bitmap->mImage->getWidth() / 2.0, py = bitmap->mImage->getHeight() / 2.0 + yOffsetZeroDeg;
  RasterRotatedBlit(mBackBuffer, bitmap->mImage, px, py, centreX, (double) centreY + yOffsetZeroDeg, angleRadians,
                    opacity, mode);
  return true;
}

bool IGraphics::BlitRotatedWithMask(IBitmap* base, IBitmap* mask, IBitmap* top, int x, int y, double angleDegrees,
                                    const IChannelBlend* blend)
{
  if (!mBackBuffer || !base || !base->mImage || !mask || !mask->mImage || !top || !top->mImage) return false;
  // The scratch bitmap is created on first use and reused by later calls, resized to the base
  // image each time.
  if (!mScratchBitmap) mScratchBitmap = new LICE_MemBitmap();
  const int w = base->mImage->getWidth(), h = base->mImage->getHeight();
  if (!mScratchBitmap->resize(w, h)) return false;
  // The base is copied unrotated; the mask is then added and the top copied over it, each rotated
  // about its own centre onto the base's centre.
  LICE_Blit(mScratchBitmap, base->mImage, 0, 0, nullptr, 1.0f, LICE_BLIT_MODE_COPY);
  // Degrees to radians; the other rotation helpers here take radians.
  const double a = angleDegrees * kPi / 180.0;
  const LICE_IBitmap* layers[2] = { mask->mImage, top->mImage };
  const int modes[2] = { LICE_BLIT_MODE_ADD, LICE_BLIT_MODE_COPY };
  for (int k = 0; k < 2; ++k)
  {
    const double cx = layers[k]->getWidth() / 2.0, cy = layers[k]->getHeight() / 2.0;
    RasterRotatedBlit(mScratchBitmap, layers[k], cx, cy, w / 2.0, h / 2.0, a, 1.0f, modes[k]);
  }
  IBitmap composed(mScratchBitmap, w, h);
  IRECT dest(x, y, x + w, y + h);
  // The composite is drawn at its full size with its top-left corner at (x, y), using the caller's
  // blend.
  return DrawBitmap(&composed, &dest, 0, 0, blend);
}

bool IGraphics::FillRectangle(const IColor* color, IRECT* rect, const IChannelBlend* blend)
{
  if (!mBackBuffer || !color || !rect) return false;
  int mode;
  float opacity;
  FillBlend(blend, &mode, &opacity);
  LICE_FillRect(mBackBuffer, rect->L, rect->T, rect->W(), rect->H(), Pack(color), opacity, mode);
  return true;
}

bool IGraphics::FillRoundedRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                                bool antiAlias)
{
  if (!mBackBuffer || !color || !rect) return false;
  // The radius is clamped to 0 and half the shorter side. Example: a 40x20 rectangle asked for 15
  // gets 10.
  const int r = std::max(0, std::min(cornerRadius, std::min(rect->W(), rect->H()) / 2));
  if (r == 0) return FillRectangle(color, rect, blend);
  // Three rectangles and four discs.
  IRECT middle(rect->L + r, rect->T, rect->R - r, rect->B);
  // The side strips span only between the corners, and the four discs centred r in from each
  // corner round them off.
  IRECT left(rect->L, rect->T + r, rect->L + r, rect->B - r);
  IRECT right(rect->R - r, rect->T + r, rect->R, rect->B - r);
  FillRectangle(color, &middle, blend);
  FillRectangle(color, &left, blend);
  FillRectangle(color, &right, blend);
  FillDisc(color, rect->L + r, rect->T + r, (float) r, blend, antiAlias);
  FillDisc(color, rect->R - r, rect->T + r, (float) r, blend, antiAlias);
  FillDisc(color, rect->L + r, rect->B - r, (float) r, blend, antiAlias);
  FillDisc(color, rect->R - r, rect->B - r, (float) r, blend, antiAlias);
  return true;
}

bool IGraphics::StrokeRoundedRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                                  bool antiAlias)
{
  if (!mBackBuffer || !color || !rect) return false;
  // The edges stop r short of each corner, and the arcs close the gaps.
  const int r = std::max(0, std::min(cornerRadius, std::min(rect->W(), rect->H()) / 2));
  const float l = (float) rect->L, t = (float) rect->T, rr = (float) rect->R, b = (float) rect->B, fr = (float) r;
  DrawLine(color, l + fr, t, rr - fr, t, blend, antiAlias);
  DrawLine(color, l + fr, b, rr - fr, b, blend, antiAlias);
  DrawLine(color, l, t + fr, l, b - fr, blend, antiAlias);
  DrawLine(color, rr, t + fr, rr, b - fr, blend, antiAlias);
  if (r > 0)
  {
    const float q = (float) (kPi / 2.0);
    // Angles run from 0 at the top, clockwise on screen; this arc turns from the left of the
    // corner's centre up to its top.
    StrokeArc(color, l + fr, t + fr, fr, -q, 0.f, blend, antiAlias);
    StrokeArc(color, rr - fr, t + fr, fr, 0.f, q, blend, antiAlias);
    StrokeArc(color, rr - fr, b - fr, fr, q, 2.f * q, blend, antiAlias);
    StrokeArc(color, l + fr, b - fr, fr, 2.f * q, 3.f * q, blend, antiAlias);
  }
  return true;
}

bool IGraphics::StrokeArc(const IColor* color, float cx, float cy, float r, float minAngle, float maxAngle,
                          const IChannelBlend* blend, bool antiAlias)
{
  if (!mBackBuffer || !color) return false;
  // Bad or huge coordinates and non-positive radii draw nothing but still report success.
  if (!Finite(cx, cy, r) || !Finite(minAngle, maxAngle) || r <= 0.f) return true;
  // Segments of about two pixels.
  const double span = (double) maxAngle - minAngle;
  // Example: a full circle of radius 10 gives ceil(2π·10/2) = 32 segments. The count is kept
  // between 1 and 4096.
  const int n = std::max(1, std::min(4096, (int) std::ceil(std::fabs(span) * r / 2.0)));
  // sin for x and minus cos for y put angle 0 straight up.
  float px = cx + r * std::sin(minAngle), py = cy - r * std::cos(minAngle);
  for (int i = 1; i <= n; ++i)
  {
    const double a = minAngle + span * i / n;
    const float x = cx + r * (float) std::sin(a), y = cy - r * (float) std::cos(a);
    DrawLine(color, px, py, x, y, blend, antiAlias);
    px = x;
    py = y;
  }
  return true;
}

bool IGraphics::StrokeCircle(const IColor* color, float cx, float cy, float r, const IChannelBlend* blend,
                             bool antiAlias)
{
  return StrokeArc(color, cx, cy, r, 0.f, (float) (2.0 * kPi), blend, antiAlias);
}

bool IGraphics::FillDisc(const IColor* color, int cx, int cy, float r, const IChannelBlend* blend, bool /*antiAlias*/)
{
  if (!mBackBuffer || !color) return false;
  int mode;
  float opacity;
  FillBlend(blend, &mode, &opacity);
  // The antiAlias flag is ignored; the disc goes straight to the raster helper.
  RasterFillDisc(mBackBuffer, cx, cy, r, Pack(color), opacity, mode);
  return true;
}

bool IGraphics::FillPolygon(const IColor* color, int* x, int* y, int nPoints, const IChannelBlend* blend)
{
  if (!mBackBuffer || !color || !x || !y) return false;
  // Fewer than three points fill nothing but still report success.
  if (nPoints < 3) return true;
  // The integer points are copied to doubles for the convex fill.
  std::vector<double> xs(x, x + nPoints), ys(y, y + nPoints);
  int mode;
  float opacity;
  FillBlend(blend, &mode, &opacity);
  RasterFillConvex(mBackBuffer, xs.data(), ys.data(), nPoints, Pack(color), opacity, mode);
  return true;
}

bool IGraphics::FillTri(const IColor* color, int x1, int y1, int x2, int y2, int x3, int y3, const IChannelBlend* blend)
{
  int x[3] = { x1, x2, x3 }, y[3] = { y1, y2, y3 };
  return FillPolygon(color, x, y, 3, blend);
}

bool IGraphics::PlotPixel(const IColor* color, float x, float y, const IChannelBlend* blend)
{
  if (!mBackBuffer || !color) return false;
  if (!Finite(x, y)) return true;
  int mode;
  float opacity;
  BlendToLice(blend, &mode, &opacity);
  const int m = mode & LICE_BLIT_MODE_MASK;
  // Only the add and dodge modes are kept; every other mode becomes a copy, at the blend's
  // opacity.
  if (m != LICE_BLIT_MODE_ADD && m != LICE_BLIT_MODE_DODGE) mode = LICE_BLIT_MODE_COPY;
  // Rounds to the nearest pixel centre.
  RasterPut(mBackBuffer, (int) std::floor(x + 0.5f), (int) std::floor(y + 0.5f), Pack(color), opacity, mode);
  return true;
}

bool IGraphics::PokePixel(const IColor* color, int x, int y)
{
  if (!mBackBuffer || !color || !mBackBuffer->getBits()) return false;
  // Outside the buffer nothing is written, yet the call still reports success. Inside, the packed
  // colour replaces the pixel with no blending.
  if (x < 0 || y < 0 || x >= mBackBuffer->getWidth() || y >= mBackBuffer->getHeight()) return true;
  // Each row is getRowSpan() pixels apart, which can be wider than the visible width.
  mBackBuffer->getBits()[(size_t) y * mBackBuffer->getRowSpan() + x] = Pack(color);
  return true;
}

IColor IGraphics::ReadPixel(int x, int y)
{
  if (!mBackBuffer || !mBackBuffer->getBits() || x < 0 || y < 0 || x >= mBackBuffer->getWidth() ||
      y >= mBackBuffer->getHeight())
    return IColor();
  const LICE_pixel p = mBackBuffer->getBits()[(size_t) y * mBackBuffer->getRowSpan() + x];
  // IColor takes alpha first, then red, green and blue.
  return IColor(LICE_GETA(p), LICE_GETR(p), LICE_GETG(p), LICE_GETB(p));
}

bool IGraphics::StrokeRectLines(const IColor* color, IRECT* rect)
{
  if (!mBackBuffer || !color || !rect) return false;
  // A one-pixel outline, copied at full opacity whatever the blends elsewhere.
  LICE_DrawRect(mBackBuffer, rect->L, rect->T, rect->W(), rect->H(), Pack(color), 1.0f, LICE_BLIT_MODE_COPY);
  return true;
}

bool IGraphics::StrokeVLineAt(const IColor* color, IRECT* rect, float fraction)
{
  if (!mBackBuffer || !color || !rect) return false;
  // NaN fails this test and becomes 0 as well.
  if (!(fraction >= 0.f)) fraction = 0.f;
  if (fraction > 1.f) fraction = 1.f;
  const float x = rect->L + rect->W() * fraction;
  return DrawLine(color, x, (float) rect->T, x, (float) rect->B);
}

bool IGraphics::StrokeHLineAt(const IColor* color, IRECT* rect, float fraction)
{
  if (!mBackBuffer || !color || !rect) return false;
  // The fraction is measured up from the bottom: 0 is the bottom edge and 1 the top.
  const float y = rect->B - rect->H() * fraction;
  return DrawLine(color, (float) rect->L, y, (float) rect->R, y);
}

bool IGraphics::StrokeRadius(const IColor* color, float cx, float cy, float angle, float rMin, float rMax,
                             const IChannelBlend* blend, bool antiAlias)
{
  // Same angle convention as StrokeArc: 0 points up and angles turn clockwise.
  const float s = std::sin(angle), c = std::cos(angle);
  return DrawLine(color, cx + rMin * s, cy - rMin * c, cx + rMax * s, cy - rMax * c, blend, antiAlias);
}

IBitmap IGraphics::MakeScaledBitmap(IBitmap* bitmap, int width, int height)
{
  // Bad input and failed allocation both return an empty IBitmap.
  if (!bitmap || !bitmap->mImage || width < 1 || height < 1) return IBitmap();
  LICE_MemBitmap* image = new LICE_MemBitmap(width, height);
  if (!image->getBits())
  {
    delete image;
    return IBitmap();
  }
  RasterScale(image, bitmap->mImage);
  // The new image is registered with BitmapCache under id -1.
  BitmapCache::Add(image, -1);
  // The frame count and layout are kept, so each frame is scaled in place.
  return IBitmap(image, width, height, bitmap->mFrames, bitmap->mHorizontalFrames);
}

IBitmap IGraphics::MakeCroppedBitmap(IBitmap* bitmap, IRECT* rect)
{
  if (!bitmap || !bitmap->mImage || !rect) return IBitmap();
  const IRECT bounds(0, 0, bitmap->mImage->getWidth(), bitmap->mImage->getHeight());
  // The request is clipped to the image. Example: a 100x50 image cropped to (80, 40, 120, 60)
  // yields the 20x10 area (80, 40, 100, 50).
  const IRECT r = rect->Intersect(bounds);
  if (r.W() < 1 || r.H() < 1) return IBitmap();
  LICE_MemBitmap* image = new LICE_MemBitmap(r.W(), r.H());
  if (!image->getBits())
  {
    delete image;
    return IBitmap();
  }
  LICE_RECT src;
  src.left = r.L;
  src.top = r.T;
  src.right = r.R;
  src.bottom = r.B;
  LICE_Blit(image, bitmap->mImage, 0, 0, &src, 1.0f, LICE_BLIT_MODE_COPY);
  BitmapCache::Add(image, -1);
  // The result is a single-frame bitmap.
  return IBitmap(image, r.W(), r.H());
}

void IGraphics::SetControlClampFromPlug(int paramIdx, double lo, double hi, bool normalized)
{
  // A non-finite bound leaves every clamp unchanged.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  if (!normalized)
  {
    const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    // Plain values are mapped into the parameter's normalized range first.
    lo = param->GetNormalized(lo);
    hi = param->GetNormalized(hi);
  }
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    // Every control bound to the parameter gets the same clamp range.
    if (c->mParamIdx != paramIdx) continue;
    c->mClampMin = lo;
    c->mClampMax = hi;
  }
}

void IGraphics::SetControlValueFromPlug(int controlIdx, double normalized)
{
  // controlIdx is a position in the control list, not a parameter index.
  IControl* c = mControls.Get(controlIdx);
  if (c) c->SetValueFromPlug(normalized);
}

void IGraphics::DispatchWheel(int x, int y, IMouseState* mouse, int notches)
{
  OnMouseWheel(x, y, mouse, notches);
}

void IGraphics::SetKeyReceiver(IControl* control)
{
  // The old receiver is deleted only when it is not in the control list and is not the new
  // receiver.
  if (mKeyReceiver && mKeyReceiver != control && mControls.Find(mKeyReceiver) < 0) delete mKeyReceiver;
  mKeyReceiver = control;
}

bool IGraphics::DrawGlyphText(IBitmap* glyphs, IRECT* rect, IText* text, const IChannelBlend* blend, const char* str,
                              bool vCentre, bool multiLine, int charWidth, int charHeight, int charOffset)
{
  // An empty string succeeds with nothing drawn. Missing glyphs or a missing rectangle fail, and a
  // zero cell size succeeds with nothing drawn.
  if (!str || !*str) return true;
  if (!glyphs || !rect) return false;
  if (charWidth < 1 || charHeight < 1) return true;
  const int len = (int) std::strlen(str);
  const int fit = rect->W() / charWidth;  // characters on one line
  int perLine, nLines;
  if (!multiLine)
  {
    // On one line the text is cut to what fits, possibly nothing.
    perLine = std::min(len, fit);
    nLines = 1;
  }
  else
  {
    perLine = std::min(len, std::max(1, fit));  // never fewer than one, so nothing is dropped
    // Example: 10 characters with room for 4 give 4 per line on 3 lines.
    nLines = (len + perLine - 1) / perLine;
  }
  // Placed by the width of the characters a line holds.
  const int lineWidth = perLine * charWidth;
  const int align = text ? text->mAlignment : IText::kAlignNear;
  int x0 = rect->L;
  if (align == IText::kAlignCenter)
    x0 = rect->L + (rect->W() - lineWidth) / 2;
  else if (align == IText::kAlignFar)
    x0 = rect->R - lineWidth;
  // Centring uses one character's height, whatever the number of lines.
  int y = vCentre ? rect->T + (rect->H() - charHeight) / 2 : rect->T;

  int k = 0;
  for (int line = 0; line < nLines && k < len; ++line, y += charHeight)
    for (int col = 0; col < perLine && k < len; ++col, ++k)
    {
      // Codes map to frames by subtracting 31, so a space (32) is frame 1 and 'A' (65) is frame
      // 34.
      const int frame = (unsigned char) str[k] - 31;
      if (frame < 1 || frame > glyphs->mFrames) continue;  // no glyph for this code
      // charOffset adds spacing between columns. It is left out of lineWidth, so alignment ignores
      // it.
      const int x = x0 + col * (charWidth + charOffset);
      IRECT dest(x, y, x + charWidth, y + charHeight);
      DrawBitmapFrame(glyphs, &dest, frame, blend);
    }
  return true;
}
