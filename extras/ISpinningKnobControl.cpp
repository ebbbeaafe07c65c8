/*
 * Draws a knob bitmap turned about the rectangle's centre, its angle moving linearly from
 * mMinAngle at value 0 to mMaxAngle at value 1.
 */
#include "extras/ISpinningKnobControl.h"

#include "graphics/IGraphics.h"

ISpinningKnobControl::ISpinningKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap,
                                           double minAngle, double maxAngle, int yOffsetZeroDeg,
                                           KnobDirection direction, double gearing)
  : IKnobControl(plug, rect, paramIdx, direction, gearing, IChannelBlend(kBlendAlpha, 1.0f)),
    mMinAngle(minAngle), mMaxAngle(maxAngle), mYOffsetZeroDeg(yOffsetZeroDeg)
{
  if (bitmap) mBitmap = *bitmap;
}

bool ISpinningKnobControl::Draw(IGraphics* g)
{
  // A minimum of -2 and a maximum of 2 at value 0.75 give an angle of 1.
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  return g->BlitRotated(&mBitmap, (mRect.L + mRect.R) / 2, (mRect.T + mRect.B) / 2, angle, mYOffsetZeroDeg, &mBlend);
}
