/*
 * A fader: the control's rectangle is a track, length long and as thick as one frame of the handle
 * image. Mouse down and drag move the handle's centre under the pointer and derive the value from
 * that position, and a right click opens the value prompt instead. The wheel nudges the value, and
 * Draw places frame 1 of the handle by the value. GetHandleRECT is shared by Draw and by IsHit,
 * which tests it when only the handle takes clicks.
 */
#include "extras/IFaderControl.h"

#include "graphics/IGraphics.h"

namespace
{
IRECT TrackRect(int x, int y, int length, const IBitmap* handle, KnobDirection direction)
{
  // With no handle bitmap both frame sizes are 0, so the track has no thickness.
  const int w = handle ? handle->FrameWidth() : 0, h = handle ? handle->FrameHeight() : 0;
  return direction == kKnobHorizontal ? IRECT(x, y, x + length, y + h) : IRECT(x, y, x + w, y + length);
}
}  // namespace

IFaderControl::IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, IBitmap* handle,
                             KnobDirection direction, bool onlyHandle)
  : IControl(plug, TrackRect(x, y, length, handle, direction), paramIdx, IChannelBlend(kBlendAlpha, 1.0f)),
    mLength(length), mDirection(direction), mOnlyHandle(onlyHandle)
{
  if (handle) mHandleBitmap = *handle;
  // The handle's extent along the track decides how far it can travel: the travel is length minus
  // this.
  mHandleExtent = direction == kKnobHorizontal ? mHandleBitmap.FrameWidth() : mHandleBitmap.FrameHeight();
  mHitRect = mRect;
}

IRECT IFaderControl::GetHandleRECT(double value) const
{
  double v = value < 0.0 ? (double) mValue : value;
  // The value is clamped to 0..1 for placement only, so an out-of-range mValue still draws the
  // handle at an end of the track.
  if (!(v >= 0.0)) v = 0.0;  // NaN too
  if (v > 1.0) v = 1.0;
  IRECT r(mRect.L, mRect.T, mRect.L + mHandleBitmap.FrameWidth(), mRect.T + mHandleBitmap.FrameHeight());
  // Example: length 100 and a 20-pixel handle give 80 pixels of travel.
  const int travel = mLength - mHandleExtent;
  if (mDirection == kKnobHorizontal)
  {
    const int dx = (int) (travel * v);
    r.L += dx;
    r.R += dx;
  }
  else
  {
    // Vertical is inverted so 1 is at the top: with 80 pixels of travel and v = 0.25 the handle
    // drops 60 pixels from the top.
    const int dy = (int) (travel * (1.0 - v));
    r.T += dy;
    r.B += dy;
  }
  return r;
}

void IFaderControl::SnapToMouse(int x, int y)
{
  const int travel = mLength - mHandleExtent;
  // A handle as long as the track has no travel: the value stays.
  if (travel > 0)
  {
    if (mDirection == kKnobHorizontal)
      mValue = (double) (x - mRect.L - mHandleExtent / 2) / travel;
    else
      mValue = 1.0 - (double) (y - mRect.T - mHandleExtent / 2) / travel;
  }
  SetDirty(true);
}

void IFaderControl::OnMouseDown(int x, int y, IMouseState* mouse)
{
  if (mouse && mouse->right)
  {
    // A right click prompts for a typed value and does not move the handle.
    PromptUserInput();
    return;
  }
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseDrag(int x, int y, int /*dX*/, int /*dY*/, IMouseState* /*mouse*/)
{
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseWheel(int /*x*/, int /*y*/, IMouseState* mouse, int notches)
{
  // Either shift or control selects the fine step.
  const bool fine = mouse && (mouse->shift || mouse->ctrl);
  mValue += notches * (fine ? 0.001 : 0.01);
  SetDirty(true);
}

bool IFaderControl::Draw(IGraphics* g)
{
  IRECT r = GetHandleRECT();
  return g->DrawBitmapFrame(&mHandleBitmap, &r, 1, &mBlend);
}

bool IFaderControl::IsHit(int x, int y)
{
  // With mOnlyHandle the hit area follows the handle, so clicks on the bare track are ignored.
  return mOnlyHandle ? GetHandleRECT().Contains(x, y) : mHitRect.Contains(x, y);
}
