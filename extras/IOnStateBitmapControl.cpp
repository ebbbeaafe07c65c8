/*
 * A bitmap control that draws only while its value is at least 0.5. Each Draw also chooses the
 * click area: the control's own rectangle while on, and mOffTargetRect while off.
 */
#include "extras/IOnStateBitmapControl.h"

IOnStateBitmapControl::IOnStateBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                             BlendMode mode, IRECT offTargetRect)
  : IBitmapControl(plug, x, y, paramIdx, bitmap, mode), mOffTargetRect(offTargetRect)
{
}

bool IOnStateBitmapControl::Draw(IGraphics* g)
{
  if (mValue < 0.5)
  {
    // The hit area changes only when Draw runs, so it follows the value as of the last draw.
    mHitRect = mOffTargetRect;
    return true;
  }
  mHitRect = mRect;
  IBitmapControl::Draw(g);
  return true;
}
