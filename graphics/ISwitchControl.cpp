/*
 * Cycles a control's value through the steps of its bitmap's frames on each left click and wraps
 * to zero; a right click opens the user prompt instead. Frame count n gives a step of 1/(n-1), and
 * the value stored is what the frame drawing reads.
 */
#include "graphics/ISwitchControl.h"

#include <typeinfo>

ISwitchControl::ISwitchControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode)
  : IBitmapControl(plug, x, y, paramIdx, bitmap, mode)
{
}

void ISwitchControl::OnMouseDown(int /*x*/, int /*y*/, IMouseState* mouse)
{
  if (mouse && mouse->right)
  {
    PromptUserInput();
    return;
  }
  const int n = mBitmap.mFrames;
  // With 4 frames the step is 1/3, so 0 → 0.333 → 0.667 → 1.0 and then 1.333, which wraps; with 0
  // or 1 frames the step is 1.0, so the value toggles between 0 and 1.
  double v = mValue + (n > 1 ? 1.0 / (n - 1) : 1.0);
  // The 0.001 margin keeps the value reached by summed steps, which can sit just above 1.0, from
  // wrapping a step early.
  if (v > 1.001) v = 0.0;
  mValue = v;
  SetDirty(true);
}

void ISwitchControl::OnMouseDblClick(int x, int y, IMouseState* mouse)
{
  OnMouseDown(x, y, mouse);
}

bool ISwitchControl::DrawsOnlyInDrawArea() const
{
  // True only when the object's dynamic type is exactly this class, so any subclass reports false
  // unless it overrides this.
  return typeid(*this) == typeid(ISwitchControl);
}
