/*
 * A control that fills its rectangle with one colour at alpha blend and has no parameter (index
 * -1); AttachColourBackground uses it as a window background.
 */
#include "extras/IPanelControl.h"

#include "graphics/IGraphics.h"

IPanelControl::IPanelControl(IPlugBase* plug, IRECT rect, const IColor* color)
  : IControl(plug, rect, -1, IChannelBlend(kBlendAlpha, 1.0f))
{
  if (color) mColor = *color;
}

bool IPanelControl::Draw(IGraphics* g)
{
  g->FillRectangle(&mColor, &mRect, &mBlend);
  return true;
}
