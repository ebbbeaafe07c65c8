/*
 * A click area that flips its parameter between 0 and 1 and draws nothing; the value prompt is
 * turned off for it.
 */
#include "extras/IInvisibleSwitchControl.h"

IInvisibleSwitchControl::IInvisibleSwitchControl(IPlugBase* plug, IRECT rect, int paramIdx)
  : IControl(plug, rect, paramIdx, IChannelBlend(kBlendCopy, 1.0f))
{
  mPromptDisabled = true;
}

void IInvisibleSwitchControl::OnMouseDown(int /*x*/, int /*y*/, IMouseState* /*mouse*/)
{
  // Anything below 0.5 becomes 1 and anything else becomes 0.
  mValue = mValue < 0.5 ? 1.0 : 0.0;
  SetDirty(true);
}

bool IInvisibleSwitchControl::Draw(IGraphics* /*g*/)
{
  return true;
}
