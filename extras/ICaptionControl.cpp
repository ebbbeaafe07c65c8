/*
 * Provides a text control that redraws its parameter's current value, optionally followed by the
 * parameter's label, and opens a value prompt on a left or right press or on a double click.
 */
#include "extras/ICaptionControl.h"

#include "framework/IPlugBase.h"
#include "graphics/IGraphics.h"

ICaptionControl::ICaptionControl(IPlugBase* plug, IRECT rect, int paramIdx, IText* text, bool showParamLabel)
  : ITextControl(plug, rect, text, ""), mShowParamLabel(showParamLabel)
{
  mParamIdx = paramIdx;
  // The prompt has to be enabled, since that is what PromptUserInput opens.
  mPromptDisabled = false;
}

void ICaptionControl::OnMouseDown(int /*x*/, int /*y*/, IMouseState* mouse)
{
  if (mouse && (mouse->left || mouse->right)) PromptUserInput();
}

void ICaptionControl::OnMouseDblClick(int /*x*/, int /*y*/, IMouseState* /*mouse*/)
{
  PromptUserInput();
}

bool ICaptionControl::Draw(IGraphics* g)
{
  // Without a plug-in or parameter, the previous text is drawn again.
  const IParam* param = mPlug ? mPlug->GetParam(mParamIdx) : nullptr;
  if (param)
  {
    // The buffer leaves room for twice the parameter's text length.
    char text[IParam::kTextLen * 2 + 2];
    param->FormatValue(param->Value(), false, text, sizeof(text), true);
    mString.Set(text);
    if (mShowParamLabel)
    {
      mString.Append(" ");
      mString.Append(param->GetLabel());
    }
  }
  return ITextControl::Draw(g);
}
