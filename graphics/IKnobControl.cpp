/*
 * Turns mouse drags and wheel notches into changes of the knob's value, then marks it dirty so the
 * next redraw shows it. A drag is scaled by the rectangle's size and the gearing; the wheel uses a
 * fixed step per notch.
 */
#include "graphics/IKnobControl.h"

IKnobControl::IKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, KnobDirection direction, double gearing,
                           IChannelBlend blend)
  : IControl(plug, rect, paramIdx, blend), mDirection(direction), mGearing(gearing)
{
}

void IKnobControl::OnMouseDrag(int /*x*/, int /*y*/, int dX, int dY, IMouseState* mouse)
{
  double gearing = mGearing;
  if (mouse && (mouse->shift || mouse->ctrl)) gearing *= 10.0;
  // A flat rectangle or a gearing of 0 has no travel: the value stays.
  const int travel = mDirection == kKnobVertical ? mRect.T - mRect.B : mRect.R - mRect.L;
  if (travel != 0 && gearing != 0.0)
  {
    const int delta = mDirection == kKnobVertical ? dY : dX;
    // Vertical travel is T - B, which is negative, so an upward drag (dY < 0) raises the value. A
    // knob 100 pixels high with gearing 4, dragged 50 pixels up, gains -50 / -100 / 4 = 0.125;
    // with shift, 0.0125.
    mValue += (double) delta / (double) travel / gearing;
  }
  SetDirty(true);
}

void IKnobControl::OnMouseWheel(int /*x*/, int /*y*/, IMouseState* mouse, int notches)
{
  const bool fine = mouse && (mouse->shift || mouse->ctrl);
  // Three notches add 0.03 to the value, or 0.003 with shift or control.
  mValue += notches * (fine ? 0.001 : 0.01);
  SetDirty(true);
}
