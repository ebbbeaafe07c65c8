/*
 * Adds a printed value text to the bitmap knob, placed by TextRectFor, and grows the hit rectangle
 * to take it in. TakeShown captures the value and its text, from AddDamage or from a full redraw's
 * Draw, so every rectangle of a partial redraw shows the same frame and text. A written parameter
 * only sets an atomic flag. IsDirty later formats the text on the editor thread and marks the
 * control dirty when the text differs from what is shown.
 */
#include "graphics/IKnobMultiControlText.h"

#include <cstring>
#include <typeinfo>
#include "framework/IPlugBase.h"
#include "graphics/IGraphics.h"

IKnobMultiControlText::IKnobMultiControlText(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                             IText* text, bool showLabel, TextPlacement placement)
  : IKnobMultiControl(plug, x, y, paramIdx, bitmap, kKnobVertical, 4.0), mShowLabel(showLabel)
{
  mPromptDisabled = false;
  if (text) mText = *text;
  mKnobRect = mRect;
  // mTextSlot keeps the place as built, while mTextRect is re-fitted to the text on each draw.
  mTextRect = mTextSlot = TextRectFor(mRect, mText, placement);
  // Centred text lies over the knob, so the hit rectangle is not grown for it.
  switch (placement)
  {
    case kTextBelow: mHitRect.B = mTextRect.B; break;
    case kTextAbove: mHitRect.T = mTextRect.T; break;
    case kTextLeft: mHitRect.L = mTextRect.L; break;
    case kTextRight: mHitRect.R = mTextRect.R; break;
    default: break;
  }
}

IKnobMultiControlText::~IKnobMultiControlText() = default;

IRECT IKnobMultiControlText::TextRectFor(const IRECT& k, const IText& text, int placement)
{
  const int w = k.R - k.L, t = text.mPixelSize + 4;
  // m centres the text 2 pixels low. Example: a knob at T 0, 40 high, with pixel size 12, gives t
  // 16 and m = 0 + 2 + 20 - 8 = 14.
  const int m = k.T + 2 + (k.B - k.T) / 2 - t / 2;
  switch (placement)
  {
    case kTextBelow: return IRECT(k.L, k.B + 4, k.R, k.B + 4 + t);
    case kTextAbove: return IRECT(k.L, k.T - t - 4, k.R, k.T);
    case kTextCentred: return IRECT(k.L, m, k.R, m + t);
    case kTextLeft: return IRECT(k.L - w, m + 4, k.L, m + 4 + t);
    case kTextRight: return IRECT(k.R, m + 4, k.R + w, m + 4 + t);
    default: return IRECT();
  }
}

IRECT IKnobMultiControlText::GetRedrawRect() const
{
  return mRect.Union(mTextSlot).Union(mTextRect);
}

void IKnobMultiControlText::OnMouseDown(int x, int y, IMouseState* mouse)
{
  if (mTextRect.Contains(x, y))
  {
    IRECT area = mTextRect;
    PromptUserInput(&area);
    return;
  }
  // A press outside the text acts as a drag of zero, which marks the control dirty and leaves the
  // value as it is.
  OnMouseDrag(x, y, 0, 0, mouse);
}

bool IKnobMultiControlText::FormatText(WDL_String* text) const
{
  const IParam* param = mPlug ? mPlug->GetParam(mParamIdx) : nullptr;
  if (!param) return false;
  char value[IParam::kTextLen * 2];
  // The audio thread may write the parameter (auto gain, model ranges).
  WDL_MutexLock lock(mPlug->GetMutex());
  param->FormatValue(param->Value(), false, value, sizeof(value), true);
  text->Set(value);
  if (mShowLabel)
  {
    text->Append(" ");
    text->Append(param->GetLabel());
  }
  // Tests only the formatted value, not the label.
  return value[0] != 0;
}

void IKnobMultiControlText::TakeShown()
{
  mShownSet = true;
  mShownValue = mValue;
  mShownHasText = FormatText(&mString);
}

void IKnobMultiControlText::OnParamValueWritten()
{
  mValueWritten = true;
}

bool IKnobMultiControlText::IsDirty()
{
  // exchange clears the flag in every case. Formatting is skipped while the control is already
  // dirty or before anything has been shown.
  if (mValueWritten.exchange(false) && !mDirty && mShownSet)
  {
    WDL_String text;
    FormatText(&text);
    if (std::strcmp(text.Get(), mString.Get()) != 0) mDirty = true;
  }
  return mDirty;
}

void IKnobMultiControlText::AddDamage(IDamageMap* damage)
{
  TakeShown();
  IKnobMultiControl::AddDamage(damage);
}

bool IKnobMultiControlText::Draw(IGraphics* g)
{
  // One value and one text in every rectangle of a redraw.
  if (!g->InPartialRedraw() || !mShownSet) TakeShown();
  // Uses mShownValue, not mValue, so a value pushed during a redraw cannot change the frame
  // between its rectangles.
  DrawFrame(g, mShownValue);
  if (!mShownHasText) return true;
  // Re-fit the rectangle to this text, then draw into it.
  g->DrawIText(&mText, mString.Get(), &mTextRect, true);
  return g->DrawIText(&mText, mString.Get(), &mTextRect, false);
}

bool IKnobMultiControlText::DrawsOnlyInDrawArea() const
{
  return typeid(*this) == typeid(IKnobMultiControlText);
}
