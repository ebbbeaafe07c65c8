/*
 * Draws the bitmap frame chosen by the control's value and tracks what the back buffer holds, so
 * damage and cover queries can be narrowed. Current derives the image, source point and blend.
 * Draw records that in mShown on full redraws. AddDamage compares it with the new Current to
 * damage only the changed pixels, and DrawCovers tells the redraw whether this control alone fills
 * an area. Exact typeid checks keep subclasses on whole-rectangle damage with no cover claims.
 */
#include "graphics/IBitmapControl.h"

#include <typeinfo>
#include "graphics/IDamageMap.h"
#include "graphics/IGraphics.h"
#include "platform/lice/LICE_IBitmap.h"

namespace {

IRECT FrameRect(int x, int y, const IBitmap* b)
{
  // With no bitmap, the control gets an empty rectangle at (x, y).
  return b ? IRECT(x, y, x + b->FrameWidth(), y + b->FrameHeight()) : IRECT(x, y, x, y);
}

} // namespace

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode)
  : IControl(plug, FrameRect(x, y, bitmap), paramIdx, IChannelBlend(mode, 1.0f))
{
  if (bitmap) mBitmap = *bitmap;
}

IBitmapControl::IBitmapControl(IPlugBase* plug, int x, int y, IBitmap* bitmap, BlendMode mode)
  : IBitmapControl(plug, x, y, -1, bitmap, mode)
{
}

int IBitmapControl::FrameForValue(int frames, double value)
{
  // A single-frame bitmap always shows frame 1.
  if (frames <= 1) return 1;
  // Rounds to the nearest frame. For example, with 5 frames a value of 0.6 gives k = 2.9, which is
  // frame 3; 0 gives frame 1 and 1 gives k = 4.5, which is frame 5.
  double k = (frames - 1) * value + 0.5;
  if (!(k >= 0.0)) k = 0.0;  // NaN too
  if (k > frames) k = frames;
  // Values above 1 are clamped here and by the final check, so the result stays in 1..frames.
  const int frame = (int) k + 1;
  return frame > frames ? frames : frame;
}

void IBitmapControl::FrameOffset(const IBitmap& bitmap, int frame, int* srcX, int* srcY)
{
  *srcX = *srcY = 0;
  if (frame <= 1 || bitmap.mFrames <= 1) return;
  // The offset is rounded from an exact division, so sizes that do not divide evenly still spread.
  // For example, width 300 with 3 frames puts frame 3 at 200.
  if (bitmap.mHorizontalFrames)
    *srcX = (int) ((double) (frame - 1) * bitmap.mWidth / bitmap.mFrames + 0.5);
  else
    *srcY = (int) ((double) (frame - 1) * bitmap.mHeight / bitmap.mFrames + 0.5);
}

IBitmapControl::Shown IBitmapControl::Current() const
{
  Shown s;
  s.image = mBitmap.mImage;
  FrameOffset(mBitmap, FrameForValue(mBitmap.mFrames, mValue), &s.srcX, &s.srcY);
  s.mode = mBlend.mMode;
  s.opacity = mBlend.mOpacity;
  return s;
}

bool IBitmapControl::Draw(IGraphics* g)
{
  // A partial redraw draws what AddDamage recorded, even if the value moved
  // since; a full one records what it draws, known when it covers the control.
  if (!g->InPartialRedraw() || !mShownSet)
  {
    mShown = Current();
    mShownSet = true;
    // The record counts as known only if this draw repainted the whole rectangle; a clipped draw
    // may leave older pixels outside the draw area.
    mShownKnown = g->mDrawArea.Contains(mRect);
  }
  const IChannelBlend blend(mShown.mode, mShown.opacity);
  return g->DrawBitmap(&mBitmap, &mRect, mShown.srcX, mShown.srcY, &blend);
}

bool IBitmapControl::DrawCovers(const IRECT& area)
{
  // Subclasses may draw otherwise, so only a plain, visible IBitmapControl that contains the area
  // can answer true.
  if (typeid(*this) != typeid(IBitmapControl) || IsHidden() || !mRect.Contains(area)) return false;
  // What Draw would show in a partial redraw.
  const Shown s = mShownSet ? mShown : Current();
  // Only a copy at full opacity replaces every pixel. Written with !(>=), the test also rejects a
  // NaN opacity.
  if (s.mode != kBlendCopy || !(s.opacity >= 1.0f) || !s.image || s.image != mBitmap.mImage) return false;
  LICE_IBitmap* img = mBitmap.mImage;
  // Without pixel memory, the frame cannot be checked against the area.
  if (!img->getBits()) return false;
  // Maps the area into source-image coordinates; all of it must lie inside the image.
  const int l = s.srcX + area.L - mRect.L, t = s.srcY + area.T - mRect.T;
  return l >= 0 && t >= 0 && l + area.W() <= img->getWidth() && t + area.H() <= img->getHeight();
}

void IBitmapControl::Hide(bool hide)
{
  IControl::Hide(hide);
  mHideChanged = true;
}

void IBitmapControl::AddDamage(IDamageMap* damage)
{
  // exchange clears the flag, so one Hide forces exactly one full damage.
  const bool hideChanged = mHideChanged.exchange(false);
  const Shown now = Current();
  const Shown before = mShown;
  // The previous frame can be trusted only if the back buffer held it over the whole rectangle,
  // visibility has not changed since, and the control is visible.
  const bool known = mShownKnown && !hideChanged && !IsHidden();
  mShown = now;
  mShownSet = true;
  // The damage recorded now will be repainted, so the next call may compare against now unless the
  // control is hidden.
  mShownKnown = !IsHidden();
  // A class of its own may draw otherwise than Current says.
  const LICE_IBitmap* img = now.image;
  if (!known || typeid(*this) != typeid(IBitmapControl) || !img || before.image != img || before.mode != now.mode ||
      before.opacity != now.opacity)
  {
    IControl::AddDamage(damage);
    return;
  }
  // Same image, frame and blend: nothing on screen changes.
  if (before == now) return;
  // The box of the pixels in which the two frames differ.
  const int w = mRect.W(), h = mRect.H();
  const int iw = img->getWidth(), ih = img->getHeight(), span = img->getRowSpan();
  // If either frame reaches outside the image, the pixels cannot be compared, so the whole
  // rectangle is damaged.
  if (before.srcX < 0 || before.srcY < 0 || now.srcX < 0 || now.srcY < 0 || before.srcX + w > iw ||
      now.srcX + w > iw || before.srcY + h > ih || now.srcY + h > ih)
  {
    IControl::AddDamage(damage);
    return;
  }
  const LICE_pixel* a = img->getBits() + (size_t) before.srcY * span + before.srcX;
  const LICE_pixel* b = img->getBits() + (size_t) now.srcY * span + now.srcX;
  // Starts with an empty box; a bottom of -1 means no row differed.
  int top = h, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y)
  {
    const LICE_pixel* ra = a + (size_t) y * span;
    const LICE_pixel* rb = b + (size_t) y * span;
    int x = 0;
    while (x < w && ra[x] == rb[x]) ++x;
    // Rows where both frames match add nothing to the box.
    if (x == w) continue;
    // The backward scan always stops by x, since the pixel at x differs.
    int xr = w - 1;
    while (ra[xr] == rb[xr]) --xr;
    if (y < top) top = y;
    bottom = y;
    if (x < left) left = x;
    if (xr > right) right = xr;
  }
  if (bottom < 0) return;
  // Right and bottom are exclusive. For example, differences in columns 3..7 of rows 2..4 give
  // IRECT(L+3, T+2, L+8, T+5).
  damage->AddRect(IRECT(mRect.L + left, mRect.T + top, mRect.L + right + 1, mRect.T + bottom + 1));
}

bool IBitmapControl::DrawsOnlyInDrawArea() const
{
  // Only the exact class makes this promise; any subclass reports false.
  return typeid(*this) == typeid(IBitmapControl);
}
