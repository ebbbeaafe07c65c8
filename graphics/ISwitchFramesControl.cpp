/*
 * Splits the control's rectangle into one hit slice per bitmap frame, side by side or stacked, and
 * maps a click on a slice to that frame's value. The slices are stored in absolute coordinates in
 * mHitRects, so CutSlices must run after construction and after every move. The frame count is
 * held at one or more so that the slice division always has a divisor.
 */
#include "graphics/ISwitchFramesControl.h"

#include <typeinfo>

ISwitchFramesControl::ISwitchFramesControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                           bool imageIsHorizontal, BlendMode mode)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, mode), mImageIsHorizontal(imageIsHorizontal),
    mNFrames(mBitmap.mFrames > 1 ? mBitmap.mFrames : 1)
{
  mPromptDisabled = false;
  // Slices are cut from mRect, which the base constructor has already set.
  CutSlices();
}

// The slice buffer is released here.
ISwitchFramesControl::~ISwitchFramesControl()
{
  mHitRects.Free();
}

void ISwitchFramesControl::CutSlices()
{
  const int n = mNFrames;
  IRECT* slices = mHitRects.Resize(n);
  for (int i = 0; i < n; ++i)
  {
    if (mImageIsHorizontal)
    {
      // Integer division drops the remainder: a width of 100 with 3 frames gives slices 0–33,
      // 33–66 and 66–99, so the last pixel column falls in no slice.
      const int w = mRect.W() / n, l = mRect.L + i * w;
      slices[i] = IRECT(l, mRect.T, l + w, mRect.B);
    }
    else
    {
      const int h = mRect.H() / n, t = mRect.T + i * h;
      slices[i] = IRECT(mRect.L, t, mRect.R, t + h);
    }
  }
}

void ISwitchFramesControl::OnMouseDown(int x, int y, IMouseState* /*mouse*/)
{
  // The first slice containing the point wins; a point outside every slice leaves the value
  // unchanged. The mouse state is not read, so a right click selects like a left one.
  for (int i = 0; i < NSlices(); ++i)
  {
    if (mHitRects.Get()[i].Contains(x, y))
    {
      // A single button has nothing to step through: it selects 0.
      mValue = mNFrames > 1 ? (double) i / (mNFrames - 1) : 0.0;
      break;
    }
  }
  // The control is marked for redraw even when no slice was hit.
  SetDirty(true);
}

void ISwitchFramesControl::SetPosition(int x, int y)
{
  IControl::SetPosition(x, y);
  // The slices hold absolute coordinates, so they are cut again from the moved rectangle.
  CutSlices();
}

bool ISwitchFramesControl::DrawsOnlyInDrawArea() const
{
  // True only when the dynamic type is exactly this class, not any subclass.
  return typeid(*this) == typeid(ISwitchFramesControl);
}
