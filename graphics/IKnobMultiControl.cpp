/*
 * Draws a knob as the frame of its bitmap that its value selects. The control's rectangle is sized
 * to one frame at construction. Which frame to use and where it sits in the image come from
 * IBitmapControl's helpers.
 */
#include "graphics/IKnobMultiControl.h"

#include <typeinfo>
#include "graphics/IBitmapControl.h"
#include "graphics/IGraphics.h"

namespace {

IRECT FrameRect(int x, int y, const IBitmap* b)
{
  // A null bitmap gives an empty rectangle at (x, y).
  return b ? IRECT(x, y, x + b->FrameWidth(), y + b->FrameHeight()) : IRECT(x, y, x, y);
}

} // namespace

IKnobMultiControl::IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                     KnobDirection direction, double gearing)
  : IKnobControl(plug, FrameRect(x, y, bitmap), paramIdx, direction, gearing, IChannelBlend(kBlendAlpha, 1.0f))
{
  if (bitmap) mBitmap = *bitmap;
}

bool IKnobMultiControl::Draw(IGraphics* g)
{
  return DrawFrame(g, mValue);
}

bool IKnobMultiControl::DrawFrame(IGraphics* g, double value)
{
  int srcX, srcY;
  // The frame index becomes a source point, so DrawBitmap, clipped to mRect, shows that frame
  // alone.
  IBitmapControl::FrameOffset(mBitmap, IBitmapControl::FrameForValue(mBitmap.mFrames, value), &srcX, &srcY);
  return g->DrawBitmap(&mBitmap, &mRect, srcX, srcY, &mBlend);
}

bool IKnobMultiControl::DrawsOnlyInDrawArea() const
{
  // Matches the exact dynamic type, so a derived class gets false here unless it overrides this.
  return typeid(*this) == typeid(IKnobMultiControl);
}
