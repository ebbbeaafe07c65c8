/*
 * A knob built from three images and redrawn by BlitRotatedWithMask. The base stays fixed while
 * the mask and the top image turn together by an angle set by the value, and the inherited knob
 * behaviour handles the mouse.
 */
#include "extras/IMaskedSpinningKnobControl.h"

#include "graphics/IGraphics.h"

IMaskedSpinningKnobControl::IMaskedSpinningKnobControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* base,
                                                       IBitmap* mask, IBitmap* top, double minAngle, double maxAngle)
  : IKnobControl(plug, IRECT(x, y, x + (base ? base->mWidth : 0), y + (base ? base->mHeight : 0)), paramIdx),
    mMinAngle(minAngle), mMaxAngle(maxAngle)
{
  if (base) mBase = *base;
  if (mask) mMask = *mask;
  if (top) mTop = *top;
}

bool IMaskedSpinningKnobControl::Draw(IGraphics* g)
{
  // Example: with the default range of -135 to 135 degrees, a value of 0.5 gives 0 degrees.
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  return g->BlitRotatedWithMask(&mBase, &mMask, &mTop, mRect.L, mRect.T, angle, &mBlend);
}
