#include "graphics/IBitmapControl.h"

#include "graphics/IGraphics.h"

namespace {

IRECT FrameRect(int x, int y, const IBitmap* b)
{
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
  if (frames <= 1) return 1;
  double k = (frames - 1) * value + 0.5;
  if (!(k >= 0.0)) k = 0.0;  // NaN too
  if (k > frames) k = frames;
  const int frame = (int) k + 1;
  return frame > frames ? frames : frame;
}

void IBitmapControl::FrameOffset(const IBitmap& bitmap, int frame, int* srcX, int* srcY)
{
  *srcX = *srcY = 0;
  if (frame <= 1 || bitmap.mFrames <= 1) return;
  if (bitmap.mHorizontalFrames)
    *srcX = (int) ((double) (frame - 1) * bitmap.mWidth / bitmap.mFrames + 0.5);
  else
    *srcY = (int) ((double) (frame - 1) * bitmap.mHeight / bitmap.mFrames + 0.5);
}

bool IBitmapControl::Draw(IGraphics* g)
{
  int srcX, srcY;
  FrameOffset(mBitmap, FrameForValue(mBitmap.mFrames, mValue), &srcX, &srcY);
  return g->DrawBitmap(&mBitmap, &mRect, srcX, srcY, &mBlend);
}
