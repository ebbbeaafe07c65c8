/*
 * Draws one string in the control's rectangle with its own copy of a text style; the plug side
 * replaces the string through SetTextFromPlug.
 */
#include "graphics/ITextControl.h"

#include <cstring>
#include "graphics/IGraphics.h"

ITextControl::ITextControl(IPlugBase* plug, IRECT rect, IText* text, const char* str)
  : IControl(plug, rect, -1, IChannelBlend(kBlendAlpha, 1.0f)), mString(str ? str : "")
{
  if (text) mText = *text;
}

ITextControl::~ITextControl() = default;

bool ITextControl::Draw(IGraphics* g)
{
  // An empty string draws nothing and still reports success.
  if (!mString.Get()[0]) return true;
  return g->DrawIText(&mText, mString.Get(), &mRect, false);
}

void ITextControl::SetTextFromPlug(const char* str)
{
  if (!str) str = "";
  // An unchanged string returns before marking, so repeated identical updates cost no redraw.
  if (std::strcmp(str, mString.Get()) == 0) return;
  SetDirty(false);
  mString.Set(str);
}
