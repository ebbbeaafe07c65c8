/*
 * Switch that goes back to value 0 when the mouse is released, and claims clipped drawing only for
 * its own exact class.
 */
#include "graphics/IContactControl.h"

#include <typeinfo>

IContactControl::IContactControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode)
  : ISwitchControl(plug, x, y, paramIdx, bitmap, mode)
{
}

void IContactControl::OnMouseUp(int /*x*/, int /*y*/, IMouseState* /*mouse*/)
{
  mValue = 0.0;
  SetDirty(true);
}

bool IContactControl::DrawsOnlyInDrawArea() const
{
  // Exact type test: a subclass may draw differently, so it gets false unless it overrides this
  // itself.
  return typeid(*this) == typeid(IContactControl);
}
