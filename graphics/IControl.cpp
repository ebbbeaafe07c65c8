/*
 * Base control behaviour. The plug-in writes values through SetValueFromPlug and the aux variant,
 * and the editor writes them through mouse events and text entry. Every change goes through
 * SetDirty, which clamps the value to mClampMin..mClampMax, marks the control for redraw and, on
 * request, pushes the value to the bound parameter. Values that come from the plug-in are never
 * pushed back, so they do not echo. mRedrawPending is raised after each store so that SetClean on
 * the editor thread cannot lose the change. Aux parameters live in a raw buffer, built with
 * placement new and destroyed by hand.
 */
#include "graphics/IControl.h"

#include <cassert>
#include <new>
#include "framework/IPlugBase.h"
#include "graphics/IDamageMap.h"
#include "graphics/IGraphics.h"
#include "graphics/ITextControl.h"

IControl::IControl(IPlugBase* plug, IRECT rect, int paramIdx, IChannelBlend blend)
  : mPlug(plug), mRect(rect), mHitRect(rect), mParamIdx(paramIdx), mBlend(blend)
{
}

IControl::~IControl()
{
  // The buffer runs no destructors, so each AuxParam built by BindAuxParam is destroyed here
  // before the memory is freed.
  for (int i = 0; i < mAuxParams.GetSize(); ++i) mAuxParams.Get()[i].~AuxParam();
  mAuxParams.Free();
}

// ---- Events

void IControl::OnMouseDown(int /*x*/, int /*y*/, IMouseState* mouse)
{
  // A right click opens the value prompt; a null mouse state does nothing.
  if (mouse && mouse->right) PromptUserInput();
}

void IControl::OnMouseDblClick(int /*x*/, int /*y*/, IMouseState* /*mouse*/)
{
  const double def = mDefaultValue;
  // A negative default means no value has come from the plug-in yet, so there is nothing to
  // restore; a restored default is pushed to the plug-in.
  if (def >= 0.0)
  {
    mValue = def;
    SetDirty(true);
  }
}

// ---- Values and flags

void IControl::SetValueFromPlug(double value)
{
  // NaN is the only value unequal to itself.
  if (value != value) return;  // NaN
  // The first value the plug-in sends becomes the double-click default.
  if (mDefaultValue < 0.0)
  {
    mValue = value;
    mDefaultValue = value;
  }
  if (value != mValue)
  {
    mValue = value;
    // false: a value from the plug-in is not sent back to it. The pending flag is raised after the
    // store so a SetClean running meanwhile still sees the change.
    SetDirty(false);
    mRedrawPending = true;
  }
}

void IControl::Hide(bool hide)
{
  mHidden = hide;
  mRedrawPending = true;
  mBlend.mOpacity = hide ? 0.0f : 1.0f;
  SetDirty(false);
}

void IControl::GrayOut(bool gray)
{
  mGreyed = gray;
  mRedrawPending = true;
  mBlend.mOpacity = gray ? 0.25f : 1.0f;
  SetDirty(false);
}

bool IControl::IsHit(int x, int y)
{
  return mHitRect.Contains(x, y);
}

void IControl::SetDirty(bool pushToPlug)
{
  double v = mValue;
  // The negated >= test also turns NaN, which fails every comparison, into mClampMin. With the
  // range 0..1, 1.3 becomes 1.0 and -0.2 becomes 0.0.
  if (!(v >= mClampMin)) v = mClampMin;  // NaN too
  else if (v > mClampMax) v = mClampMax;
  mValue = v;
  mDirty = true;
  // Only a bound control pushes, and it pushes the clamped value.
  if (pushToPlug && mPlug && mParamIdx >= 0) mPlug->SetParameterFromGUI(mParamIdx, v);
  if (!mValueTextControl && !mNameTextControl) return;
  // Linked value and name labels show the parameter's own text; without a parameter nothing is
  // updated.
  const IParam* param = mPlug ? mPlug->GetParam(mParamIdx) : nullptr;
  if (!param) return;
  if (auto* text = dynamic_cast<ITextControl*>(mValueTextControl))
  {
    char display[IParam::kTextLen * 2];
    param->FormatValue(param->Value(), false, display, sizeof(display), true);
    text->SetTextFromPlug(display);
  }
  if (auto* text = dynamic_cast<ITextControl*>(mNameTextControl)) text->SetTextFromPlug(param->GetName());
}

void IControl::AddDamage(IDamageMap* damage)
{
  damage->AddRect(GetRedrawRect());
}

void IControl::SetClean()
{
  // Takes and clears the pending flag in one step, so the control stays dirty when a change was
  // pending.
  mDirty = mRedrawPending.exchange(false);
  // A value pushed by the audio thread between the two steps stays dirty.
  if (mRedrawPending) mDirty = true;
}

void IControl::SetAuxParamValueFromPlug(int idx, double value)
{
  assert(idx > -1 && idx < mAuxParams.GetSize());
  AuxParam* aux = GetAuxParam(idx);
  // Out-of-range indexes and NaN are dropped silently once the assert is compiled out.
  if (!aux || value != value) return;
  if (value != aux->mValue)
  {
    aux->mValue = value;
    SetDirty(false);
    mRedrawPending = true;
  }
}

void IControl::SetPosition(int x, int y)
{
  // Moves without resizing; the hit rectangle is reset to the new drawing rectangle.
  mRect = IRECT(x, y, x + mRect.W(), y + mRect.H());
  mHitRect = mRect;
}

void IControl::SetValueFromTextEntry(double value)
{
  if (value != mValue)
  {
    mValue = value;
    // Unlike a value from the plug-in, text entry pushes to the plug-in.
    SetDirty(true);
    mRedrawPending = true;
  }
}

// ---- Value prompt

void IControl::PromptUserInput()
{
  if (mParamIdx < 0 || mPromptDisabled || !mPlug) return;
  const IParam* param = mPlug->GetParam(mParamIdx);
  if (!param) return;
  IRECT area = mRect;
  if (param->GetNDisplayTexts() == 0)
  {
    // A parameter without display texts gets a 40 x 16 box at the centre of the control: rect
    // 0,0,100,50 gives centre 50,25 and box 30,17,70,33. List parameters keep the whole rectangle.
    const int cx = (int) ((float) (mRect.L + mRect.R) / 2.0f);
    const int cy = (int) ((float) (mRect.T + mRect.B) / 2.0f);
    area = IRECT(cx - 20, cy - 8, cx + 20, cy + 8);
  }
  PromptUserInput(&area);
}

void IControl::PromptUserInput(IRECT* area)
{
  if (mParamIdx < 0 || mPromptDisabled || !mPlug) return;
  IParam* param = mPlug->GetParam(mParamIdx);
  IGraphics* g = static_cast<IGraphics*>(mPlug->GetGUI());
  if (!param || !g) return;
  // The editor picks a popup menu or a text entry from the parameter's type.
  g->PromptUserInput(this, param, area);
  mRedrawPending = true;
}

// ---- Aux parameters

int IControl::GetAuxParamIdx(int paramIdx) const
{
  for (int i = 0; i < mAuxParams.GetSize(); ++i)
    if (mAuxParams.Get()[i].mParamIdx == paramIdx) return i;
  return -1;
}

IControl::AuxParam* IControl::GetAuxParam(int auxIdx) const
{
  return (auxIdx >= 0 && auxIdx < mAuxParams.GetSize()) ? mAuxParams.Get() + auxIdx : nullptr;
}

std::atomic<unsigned> IControl::sAuxBindings {0u};

void IControl::BindAuxParam(int paramIdx)
{
  // The count changes before the list grows, so IGraphics treats its parameter index as stale and
  // scans linearly until it re-indexes.
  sAuxBindings.fetch_add(1u, std::memory_order_relaxed);
  const int n = mAuxParams.GetSize();
  AuxParam* list = mAuxParams.Resize(n + 1);
  // Constructs the new element in the slot the resize added.
  AuxParam* aux = new (list + n) AuxParam();
  aux->mParamIdx = paramIdx;
}

void IControl::PushAuxParamsToPlug()
{
  if (!mPlug) return;
  for (int i = 0; i < mAuxParams.GetSize(); ++i)
  {
    const AuxParam& aux = mAuxParams.Get()[i];
    mPlug->SetParameterFromGUI(aux.mParamIdx, aux.mValue);
  }
}
