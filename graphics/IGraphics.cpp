/*
 * The editor owns the attached controls, which are deleted with it or on resize. It routes mouse
 * and key events to them and forwards parameter values from the plug-in to the bound controls
 * through a sorted index. Repainting goes into a back buffer: either every control meeting the
 * area is drawn, or, once the buffer holds a whole picture, only the damaged rectangles are, using
 * a pass buffer when a control may draw outside them. Host gestures bracket each change made from
 * the editor: one per press, and short ones for wheel, double click and prompts. Parameter text is
 * read under the plug-in's lock.
 */
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include "framework/IPlugBase.h"
#include "graphics/BitmapCache.h"
#include "graphics/FontCache.h"
#include "graphics/IBitmapControl.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/lice/lice.h"

namespace {

// The clamp keeps the float-to-int cast within int's range; outside it the cast would be
// undefined.
constexpr float kMaxCoord = 1.0e7f;

// Float coordinate truncated toward zero; false when it is not finite.
bool ToPixel(float v, int* out)
{
  if (!std::isfinite(v)) return false;
  if (v > kMaxCoord) v = kMaxCoord;
  if (v < -kMaxCoord) v = -kMaxCoord;
  *out = (int) v;
  return true;
}

LICE_pixel Pack(const IColor* c)
{
  return LICE_RGBA(c->R, c->G, c->B, c->A);
}

} // namespace

IGraphics::IGraphics(IPlugBase* plug, int width, int height, int fps)
  : mPlug(plug), mWidth(width), mHeight(height), mFPS(fps > 0 ? fps : 25)
{
}

IGraphics::~IGraphics()
{
  // The list deletes its own controls below; a key receiver outside the list is deleted here, so a
  // receiver inside it is not deleted twice.
  if (mKeyReceiver && mControls.Find(mKeyReceiver) < 0) delete mKeyReceiver;
  mKeyReceiver = nullptr;
  mControls.Empty(true);
  FreeDrawBitmaps();
  mControls.Free();
}

void IGraphics::FreeDrawBitmaps()
{
  delete mBackBuffer;
  mBackBuffer = nullptr;
  delete mScratchBitmap;
  mScratchBitmap = nullptr;
  delete mPassBuffer;
  mPassBuffer = nullptr;
  mBackBufferWhole = false;
}

// ---- Platform operations with a body here

bool IGraphics::MeasureText(IText* text, const char* str, IRECT* area)
{
  return DrawIText(text, str, area, true);
}

void IGraphics::Resize(int width, int height)
{
  mWidth = width;
  mHeight = height;
  // Positions and capture indexes refer to controls about to be deleted, so they are dropped, and
  // an open host gesture is ended first.
  mLastMouseX = mLastMouseY = -1;
  mCaptureIdx = -1;
  mMouseOverIdx = -1;
  EndGesture();
  mSwallowMouseUp = false;
  // The receiver is deleted with the list, so the pointer is cleared before it can be deleted
  // again.
  if (mKeyReceiver && mControls.Find(mKeyReceiver) >= 0) mKeyReceiver = nullptr;
  mControls.Empty(true);
  IndexParamControls();
  FreeDrawBitmaps();
  // The pass buffer is freed too, so the next partial redraw builds one at the new size, and the
  // picture is no longer whole.
  CreateDrawBitmaps();
  if (mPlug) mPlug->RequestEditorResize(width, height);
}

// ---- Controls

void IGraphics::AttachBackground(int id, const char* fileName)
{
  IBitmap bg = LoadBitmap(id, fileName, 1);
  // Inserted at 0 so the background is drawn first and hit last; every other index shifts by one,
  // hence the re-index.
  mControls.Insert(0, new IBitmapControl(mPlug, 0, 0, -1, &bg, kBlendCopy));
  IndexParamControls();
}

int IGraphics::AttachControl(IControl* control)
{
  mControls.Add(control);
  IndexParamControls();
  return mControls.GetSize() - 1;
}

void IGraphics::IndexParamControls()
{
  int n = 0;
  // Upper bound of one link per control plus one per aux binding; duplicate bindings are left out
  // below and the buffer is shrunk to the real count.
  for (int i = 0; i < mControls.GetSize(); ++i) n += 1 + mControls.Get(i)->NAuxParams();
  ParamLink* links = mParamLinks.Resize(n);
  n = 0;
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    const IControl* c = mControls.Get(i);
    // A control without a parameter still gets a link, under index -1.
    links[n++] = {c->mParamIdx, i, -1};
    // Only the first aux binding of a parameter takes its values.
    for (int a = 0; a < c->NAuxParams(); ++a)
    {
      const int p = c->GetAuxParam(a)->mParamIdx;
      if (c->GetAuxParamIdx(p) == a) links[n++] = {p, i, a};
    }
  }
  mParamLinks.Resize(n);
  // Sorted by parameter so lower_bound finds a parameter's run, then by control and aux index so
  // calls keep the order of the linear scan.
  std::sort(links, links + n, [](const ParamLink& a, const ParamLink& b) {
    if (a.mParamIdx != b.mParamIdx) return a.mParamIdx < b.mParamIdx;
    if (a.mControlIdx != b.mControlIdx) return a.mControlIdx < b.mControlIdx;
    return a.mAuxIdx < b.mAuxIdx;
  });
  // Remembered so a later change to the list or to the aux bindings shows the index is stale.
  mIndexedControls = mControls.GetSize();
  mIndexedAuxBindings = IControl::AuxBindingCount();
}

// A control list changed behind the attach calls, or an aux parameter bound
// since, leaves the index out of date.
bool IGraphics::ParamIndexIsCurrent() const
{
  return mIndexedControls == mControls.GetSize() && mIndexedAuxBindings == IControl::AuxBindingCount();
}

void IGraphics::GrayOutControl(int paramIdx, bool gray)
{
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->mParamIdx == paramIdx) c->GrayOut(gray);
  }
}

// ---- Values and the redraw cycle

template <class F>
void IGraphics::ForEachBinding(int paramIdx, F f)
{
  // A stale index falls back to scanning every control, which gives the same calls in the same
  // order.
  if (!ParamIndexIsCurrent())
  {
    for (int i = 0; i < mControls.GetSize(); ++i)
    {
      IControl* c = mControls.Get(i);
      if (c->mParamIdx == paramIdx) f(c, -1);
      const int auxIdx = c->GetAuxParamIdx(paramIdx);
      if (auxIdx >= 0) f(c, auxIdx);
    }
    return;
  }
  const ParamLink* begin = mParamLinks.Get();
  const ParamLink* end = begin + mParamLinks.GetSize();
  const ParamLink* link = std::lower_bound(begin, end, paramIdx,
                                           [](const ParamLink& l, int p) { return l.mParamIdx < p; });
  for (; link != end && link->mParamIdx == paramIdx; ++link) f(mControls.Get(link->mControlIdx), link->mAuxIdx);
}

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized)
{
  if (value != value) return;  // NaN
  if (!normalized)
  {
    const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    // A plain value is mapped with the parameter's own normalization before it reaches the
    // controls.
    value = param->GetNormalized(value);
  }
  ForEachBinding(paramIdx, [value](IControl* c, int auxIdx) {
    if (auxIdx < 0)
      c->SetValueFromPlug(value);
    else
      c->SetAuxParamValueFromPlug(auxIdx, value);
  });
}

void IGraphics::ParamValueWritten(int paramIdx)
{
  ForEachBinding(paramIdx, [](IControl* c, int auxIdx) {
    // Aux bindings get no notice here.
    if (auxIdx < 0) c->OnParamValueWritten();
  });
}

void IGraphics::SetAllControlsDirty()
{
  // false: marking controls dirty pushes nothing to the plug-in.
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->SetDirty(false);
}

bool IGraphics::IsDirty(IRECT* area)
{
  bool dirty = false;
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->IsDirty())
    {
      *area = area->Union(c->GetRedrawRect());
      dirty = true;
    }
  }
  return dirty;
}

// Strict redraw only: every control meeting the area is drawn, background first.
bool IGraphics::Draw(IRECT* area)
{
  if (!mBackBuffer) return false;
  if (!mControls.GetSize()) return true;
  const IRECT editor(0, 0, mBackBuffer->getWidth(), mBackBuffer->getHeight());
  // whole means the area covers the entire back buffer; wasWhole means the buffer held a complete
  // picture before this call, which partial redraws build on.
  const bool whole = area->L <= 0 && area->T <= 0 && area->R >= editor.R && area->B >= editor.B;
  const bool wasWhole = mBackBufferWhole;
  // The damage path runs first. Otherwise a plain draw is used when the picture was not whole or
  // the whole editor is asked for, and a clipped draw through the pass buffer when it was whole.
  if (!DrawDamage(*area))
  {
    // Any other area of a whole picture (a window uncovered, a system's
    // draw request) keeps the picture whole: nothing is drawn outside it.
    if (!wasWhole || whole)
      DrawControls(*area);
    else if (PreparePassBuffer())
    {
      mPartialRedraw = true;
      // Clipped to the editor so no part of the area lies outside the buffers.
      DrawClipped(area->Intersect(editor));
      mPartialRedraw = false;
    }
    else
    {
      // Without a pass buffer the controls draw unclipped and may spill outside the area, so the
      // picture is no longer counted as whole.
      DrawControls(*area);
      mBackBufferWhole = false;
    }
  }
  // Set after drawing, since the damage and clipped paths change it for each rectangle.
  mDrawArea = *area;
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    // Once the picture is whole, a change outside the area is still to be
    // drawn: that control stays dirty for the timer.
    if (wasWhole && c->IsDirty() && !CoveredBy(*area, c->GetRedrawRect().Intersect(editor))) continue;
    // Once the picture is whole, a dirty control whose redraw rectangle reaches past the area is
    // skipped above and stays dirty; every other control is cleaned, and a change still pending
    // from the audio thread keeps it dirty.
    c->SetClean();
  }
  // Only a redraw of the entire editor makes the picture whole; a partial one keeps the earlier
  // state.
  if (whole) mBackBufferWhole = true;
  return CopyToScreen(area);
}

bool IGraphics::CoveredBy(const IRECT& area, const IRECT& r)
{
  // An empty rectangle needs nothing drawn, so it counts as covered.
  if (r.W() <= 0 || r.H() <= 0) return true;
  return r.L >= area.L && r.T >= area.T && r.R <= area.R && r.B <= area.B;
}

void IGraphics::DrawControls(const IRECT& area)
{
  // Drawing calls clip to mDrawArea, so it is set before any control draws.
  mDrawArea = area;
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    // List order is paint order, background first; hidden controls and those whose redraw
    // rectangle misses the area are skipped.
    if (!c->IsHidden() && area.Intersects(c->GetRedrawRect())) c->Draw(this);
  }
}

bool IGraphics::PreparePassBuffer()
{
  const int w = mBackBuffer->getWidth(), h = mBackBuffer->getHeight();
  // Created once and reused; it is freed with the other draw bitmaps on resize.
  if (!mPassBuffer) mPassBuffer = new LICE_SysBitmap(w, h);
  // false when a bitmap of the back buffer's size could not be made; callers then take another
  // path.
  return mPassBuffer->getWidth() == w && mPassBuffer->getHeight() == h && mPassBuffer->getBits();
}

// Pixels outside the damage are already what a full redraw would draw: the
// back buffer holds the last picture and only dirty controls changed. Each
// damaged rectangle is drawn by DrawClipped.
bool IGraphics::DrawDamage(const IRECT& area)
{
  // Extra pixels worth redrawing to save one rectangle.
  constexpr int kRectCost = 512;
  // Damage only makes sense on top of a complete earlier picture.
  if (!mBackBufferWhole) return false;
  IRECT dirty;
  // Only a redraw of exactly the dirty union qualifies; any other area, such as one the system
  // asks for, takes the plain paths.
  if (!IsDirty(&dirty) || dirty != area) return false;
  if (!PreparePassBuffer()) return false;
  // Sized and emptied on every pass.
  mDamage.Reset(mBackBuffer->getWidth(), mBackBuffer->getHeight());
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->IsDirty()) c->AddDamage(&mDamage);
  }
  // kRectCost trades extra redrawn pixels for fewer rectangles.
  mDamage.BuildRects(area, kRectCost, &mDamageRects);

  // While mPartialRedraw is set, line, rectangle and text calls clip to mDrawArea.
  mPartialRedraw = true;
  for (const IRECT& r : mDamageRects) DrawClipped(r);
  mPartialRedraw = false;
  return true;
}

// r drawn from the background up, straight into the back buffer when every
// control meeting it stays inside mDrawArea; otherwise in a copy of the back
// buffer, so that drawing which is not clipped to mDrawArea cannot touch the
// back buffer outside it, and then r is copied back.
void IGraphics::DrawClipped(const IRECT& r)
{
  if (r.W() <= 0 || r.H() <= 0) return;
  // Fast path: no control here draws outside r, so drawing straight into the back buffer cannot
  // touch pixels outside it.
  if (AllDrawInside(r))
  {
    DrawControls(r);
    return;
  }
  LICE_SysBitmap* const back = mBackBuffer;
  LICE_RECT src;
  src.left = r.L;
  src.top = r.T;
  src.right = r.R;
  src.bottom = r.B;
  // Not needed when the first control drawn sets every pixel (the background).
  if (!FirstDrawCovers(r)) LICE_Blit(mPassBuffer, back, r.L, r.T, &src, 1.0f, LICE_BLIT_MODE_COPY);
  // Controls draw through mBackBuffer, so swapping the pointer sends their drawing to the pass
  // buffer; it is restored before the copy back.
  mBackBuffer = mPassBuffer;
  DrawControls(r);
  mBackBuffer = back;
  // Only r is copied back, which drops anything drawn beyond it.
  LICE_Blit(back, mPassBuffer, r.L, r.T, &src, 1.0f, LICE_BLIT_MODE_COPY);
}

bool IGraphics::AllDrawInside(const IRECT& area)
{
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    // Hidden controls are skipped because DrawControls does not draw them either.
    if (!c->IsHidden() && area.Intersects(c->GetRedrawRect()) && !c->DrawsOnlyInDrawArea()) return false;
  }
  return true;
}

bool IGraphics::FirstDrawCovers(const IRECT& area)
{
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    // Only the first control drawn in the area decides; later controls draw over it.
    if (!c->IsHidden() && area.Intersects(c->GetRedrawRect())) return c->DrawCovers(area);
  }
  return false;
}

void IGraphics::CreateDrawBitmaps()
{
  FreeDrawBitmaps();
  // Frees first, so repeated calls do not leak.
  mBackBuffer = new LICE_SysBitmap(mWidth, mHeight);
  mScratchBitmap = new LICE_MemBitmap();
}

LICE_IBitmap* IGraphics::GetDrawBitmap() const
{
  return mBackBuffer;
}

// ---- Mouse and keys

int IGraphics::GetControlIdxAt(int x, int y, bool mouseOver)
{
  // While a press is captured, every lookup returns the captured control wherever the mouse is.
  if (mCaptureIdx >= 0) return mCaptureIdx;
  // Searched from the end, so the last attached control, which is drawn on top, wins.
  for (int i = mControls.GetSize() - 1; i >= 0; --i)
  {
    IControl* c = mControls.Get(i);
    if (c->IsHidden()) continue;
    // Greyed controls take no clicks; a mouse-over lookup reaches one only when its flag asks for
    // it.
    if (c->IsGrayed() && !(mouseOver && c->mMouseOverWhenGreyed)) continue;
    if (c->IsHit(x, y)) return i;
  }
  return -1;
}

void IGraphics::BeginGesture(int paramIdx)
{
  // At most one gesture is open, so a new one closes the last.
  EndGesture();
  if (!mPlug || paramIdx < 0) return;
  mGestureParamIdx = paramIdx;
  mPlug->BeginInformHostOfParamChange(paramIdx);
}

void IGraphics::EndGesture()
{
  const int paramIdx = mGestureParamIdx;
  // Cleared before the host call, so a nested EndGesture does nothing.
  mGestureParamIdx = -1;
  if (paramIdx >= 0 && mPlug) mPlug->EndInformHostOfParamChange(paramIdx);
}

template <class F>
void IGraphics::InGesture(IControl* control, F push)
{
  const int paramIdx = control->mParamIdx;
  // No nested pair when the press gesture for this parameter is already open; otherwise a short
  // begin and end wrap push.
  const bool own = mPlug && paramIdx >= 0 && paramIdx != mGestureParamIdx;
  if (own) mPlug->BeginInformHostOfParamChange(paramIdx);
  push();
  if (own) mPlug->EndInformHostOfParamChange(paramIdx);
}

void IGraphics::OnMouseDown(int x, int y, IMouseState* mouse)
{
  // A press whose release never came still gets its gesture closed.
  EndGesture();
  mSwallowMouseUp = false;
  mCaptureIdx = mLastMouseX = mLastMouseY = -1;
  const int i = GetControlIdxAt(x, y, false);
  if (i < 0) return;
  IControl* c = mControls.Get(i);
  // Captured so that drags and the release reach this control even outside its rectangle.
  mCaptureIdx = i;
  mLastMouseX = x;
  mLastMouseY = y;
  const int paramIdx = c->mParamIdx;
  // Under VST3 a right click on a bound control shows the host's menu instead, and the release is
  // swallowed so the control never sees half a click.
  if (paramIdx >= 0 && mouse && mouse->right && mPlug && mPlug->GetAPI() == kAPIVST3)
  {
    mCaptureIdx = mLastMouseX = mLastMouseY = -1;
    mSwallowMouseUp = true;
    mPlug->ShowHostParamMenu(paramIdx, x, y);
    return;
  }
  // The AAX host gets first refusal of a click on a bound control.
  if (mHostViewContainer && paramIdx >= 0 && OfferClickToHost(paramIdx, mouse))
  {
    mCaptureIdx = mLastMouseX = mLastMouseY = -1;
    mSwallowMouseUp = true;
    return;
  }
  // The gesture opens before the control's handler, so any value it pushes falls inside it;
  // paramIdx -1 opens none.
  BeginGesture(paramIdx);
  c->OnMouseDown(x, y, mouse);
}

// The AAX host's frame gets the parameter's ID ("%i" of index + 1) with the
// modifier bits (1 shift, 4 alt, 8 ctrl, 16 right button, ORed with the
// frame's own); true when the host took the click.
bool IGraphics::OfferClickToHost(int paramIdx, const IMouseState* mouse)
{
  // Example: index 4 with shift and the right button sends "5" and 1 | 16 = 17, ORed with the
  // host's bits.
  uint32_t bits = 0;
  if (mouse)
  {
    if (mouse->shift) bits |= 1;
    if (mouse->alt) bits |= 4;
    if (mouse->ctrl) bits |= 8;
    if (mouse->right) bits |= 16;
  }
  uint32_t hostBits = 0;
  if (mHostViewContainer->GetModifiers(&hostBits) == AAX_SUCCESS) bits |= hostBits;
  char id[16];
  std::snprintf(id, sizeof(id), "%i", paramIdx + 1);
  return mHostViewContainer->HandleParameterMouseDown(id, bits) == AAX_SUCCESS;
}

void IGraphics::OnMouseUp(int x, int y, IMouseState* mouse)
{
  // This is the release of a click the host or the host's menu took.
  if (mSwallowMouseUp)
  {
    mSwallowMouseUp = false;
    mCaptureIdx = mLastMouseX = mLastMouseY = -1;
    return;
  }
  // Still the captured control, because capture is cleared only after the lookup.
  const int i = GetControlIdxAt(x, y, false);
  mCaptureIdx = mLastMouseX = mLastMouseY = -1;
  if (IControl* c = mControls.Get(i)) c->OnMouseUp(x, y, mouse);
  // Closed after the control's last value has been pushed.
  EndGesture();
}

void IGraphics::OnMouseDrag(int x, int y, IMouseState* mouse)
{
  IControl* c = mControls.Get(mCaptureIdx);
  // A move to the same point would give zero deltas, so it is dropped.
  if (!c || (x == mLastMouseX && y == mLastMouseY)) return;
  const int dX = x - mLastMouseX, dY = y - mLastMouseY;
  mLastMouseX = x;
  mLastMouseY = y;
  c->OnMouseDrag(x, y, dX, dY, mouse);
}

int IGraphics::FindParamUnderPoint(int x, int y)
{
  const int i = GetControlIdxAt(x, y, false);
  IControl* c = i > 0 ? mControls.Get(i) : nullptr;
  mClickedParam = c ? c->mParamIdx : -1;
  mSwallowMouseUp = true;
  return mClickedParam;
}

int IGraphics::TakeClickedParam()
{
  // Read once: a second call gives -1 until FindParamUnderPoint runs again.
  const int paramIdx = mClickedParam;
  mClickedParam = -1;
  return paramIdx;
}

bool IGraphics::OnMouseDblClick(int x, int y, IMouseState* mouse)
{
  // A double click starts fresh, like a press: no capture and no open gesture.
  EndGesture();
  mSwallowMouseUp = false;
  mCaptureIdx = mLastMouseX = mLastMouseY = -1;
  const int i = GetControlIdxAt(x, y, false);
  IControl* c = mControls.Get(i);
  if (!c) return false;
  if (c->mDblClickAsMouseDown)
  {
    // A press like any other, gesture included, so its drags and release balance.
    mCaptureIdx = i;
    mLastMouseX = x;
    mLastMouseY = y;
    BeginGesture(c->mParamIdx);
    c->OnMouseDown(x, y, mouse);
    return true;
  }
  // Otherwise the double click is a one-shot change in its own gesture, with no capture.
  InGesture(c, [&] { c->OnMouseDblClick(x, y, mouse); });
  return false;
}

bool IGraphics::OnMouseOver(int x, int y, IMouseState* mouse)
{
  if (!mTrackMouseOver) return false;
  const int i = GetControlIdxAt(x, y, true);
  IControl* c = mControls.Get(i);
  // true even when nothing is under the mouse, since tracking is on.
  if (!c) return true;
  mLastMouseX = x;
  mLastMouseY = y;
  c->OnMouseOver(x, y, mouse);
  // The new control hears OnMouseOver before the old one hears OnMouseOut.
  if (mMouseOverIdx >= 0 && mMouseOverIdx != i)
    if (IControl* old = mControls.Get(mMouseOverIdx)) old->OnMouseOut();
  mMouseOverIdx = i;
  return true;
}

void IGraphics::OnMouseOut()
{
  // Every control is told, not only the one last hovered.
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->OnMouseOut();
  mMouseOverIdx = -1;
}

bool IGraphics::OnKeyDown(int x, int y, IKeyCode key)
{
  const int i = GetControlIdxAt(x, y, false);
  if (i > 0) return mControls.Get(i)->OnKeyDown(x, y, key);
  // Otherwise the key receiver, if one is set, gets the key; without one the key is not handled.
  return mKeyReceiver ? mKeyReceiver->OnKeyDown(x, y, key) : false;
}

void IGraphics::OnMouseWheel(int x, int y, IMouseState* mouse, int notches)
{
  IControl* c = mControls.Get(GetControlIdxAt(x, y, false));
  if (!c) return;
  // The wheel pushes outside any press, so it gets a gesture of its own.
  InGesture(c, [&] { c->OnMouseWheel(x, y, mouse, notches); });
}

// ---- Value prompts

namespace {

bool IsListParam(const IParam* param)
{
  // Enums, and bools that have display texts, get a menu instead of a text entry.
  return param->Type() == kParamTypeEnum || (param->Type() == kParamTypeBool && param->GetNDisplayTexts() > 0);
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

} // namespace

void IGraphics::PromptUserInput(IControl* control, IParam* param, IRECT* area)
{
  if (!control || !param || !area) return;
  WDL_Mutex* mutex = mPlug ? mPlug->GetMutex() : nullptr;
  if (IsListParam(param))
  {
    IPopupMenu menu;
    {
      // The audio thread may write the parameter; read it under the instance lock.
      WDL_MutexLock lock(mutex);
      char current[IParam::kTextLen * 2];
      param->FormatValue(param->Value(), false, current, sizeof(current), true);
      for (int i = 0; i < param->GetNDisplayTexts(); ++i)
      {
        const char* text = param->GetDisplayText(i);
        // An item is checked when its text equals the formatted current value.
        menu.AddItem(text, std::strcmp(text, current) == 0 ? IPopupMenuItem::kItemChecked
                                                           : IPopupMenuItem::kNoFlags);
      }
    }
    menu.SetPrefix(0);
    menu.SetChosenItemIdx(-1);
    // null when the menu was dismissed without a choice.
    IPopupMenu* chosen = CreateIPopupMenu(&menu, area);
    if (!chosen) return;
    double v;
    {
      WDL_MutexLock lock(mutex);
      // The chosen item's index is the plain value, normalized by the parameter.
      v = param->GetNormalized(chosen->GetChosenItemIdx());
    }
    // Pushed only on a change: SetDirty clamps the value and pushes it inside the gesture.
    if (v != control->mValue)
    {
      InGesture(control, [&] {
        control->mValue = v;
        control->SetDirty(true);
      });
      // Raised last, so the editor redraws even if it cleaned the control in the meantime.
      control->mRedrawPending = true;
    }
    return;
  }
  char text[64];
  {
    WDL_MutexLock lock(mutex);
    param->FormatCurrentValue(text, sizeof(text));
  }
  // The text entry starts with the current formatted value and is styled by the control's IText.
  CreateTextEntry(control, &control->mText, area, text, param);
}

double IGraphics::ParseLeadingNumber(const char* text)
{
  if (!text) return 0.0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  // from_chars accepts no leading '+', so the sign is taken here and applied at the end.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Only a decimal number: digits, or a point followed by a digit.
  if (!IsDigit(p[0]) && !(p[0] == '.' && IsDigit(p[1]))) return 0.0;
  // The digit check above also keeps text such as "inf" or "nan" from being parsed.
  double value = 0.0;
  const char* end = p + std::strlen(p);
  // Parsing stops at the first character that cannot continue the number: "  -12.5 dB" gives
  // -12.5.
  const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
  // from_chars leaves value untouched when the number is out of range, so the result is chosen
  // here: "1e999" gives the largest double and "1e-999" gives 0.
  if (r.ec == std::errc::result_out_of_range)
  {
    // Too large or too small for a double: the nearer end of what it can hold.
    int exponentSign = 1;
    const char* e = p;
    while (e < end && (IsDigit(*e) || *e == '.')) ++e;
    // Scans past the mantissa to see whether the exponent is negative.
    if (e < end && (*e == 'e' || *e == 'E') && e + 1 < end && e[1] == '-') exponentSign = -1;
    value = exponentSign > 0 ? std::numeric_limits<double>::max() : 0.0;
  }
  else if (r.ec != std::errc())
    value = 0.0;
  return negative ? -value : value;
}

void IGraphics::SetControlFromTextEntry(IControl* control, IParam* param, const char* text)
{
  if (!control || !param) return;
  double normalized;
  {
    WDL_MutexLock lock(mPlug ? mPlug->GetMutex() : nullptr);
    double value = 0.0;
    if (param->Type() == kParamTypeBool || param->Type() == kParamTypeEnum)
    {
      int v = 0;
      // Text that matches no display text gives 0.
      if (param->FindDisplayText(text, &v)) value = v;
    }
    else
    {
      value = ParseLeadingNumber(text);
      // This parameter's displayed values are negated, so typed text is negated back.
      if (param->mNegateDisplay) value = -value;
    }
    normalized = param->GetNormalized(value);
  }
  // Nothing is pushed, and no gesture is made, when the value is unchanged.
  if (normalized == control->mValue) return;
  InGesture(control, [&] { control->SetValueFromTextEntry(normalized); });
}

// ---- Images, fonts and drawing

IBitmap IGraphics::LoadBitmap(int id, const char* fileName, int nFrames, bool framesAreHorizontal)
{
  // Cached by id, so a later load with the same id reuses the first image whatever fileName it
  // passes.
  LICE_IBitmap* image = BitmapCache::FindOrAdd(id, [&] { return LoadBitmapResource(id, fileName); });
  const bool imgResourceFound = image != nullptr;
  assert(imgResourceFound);
  // Without the assert, a missing image gives an empty bitmap, which DrawBitmap then refuses.
  if (!imgResourceFound) return IBitmap(nullptr, 0, 0, nFrames, framesAreHorizontal);
  return IBitmap(image, image->getWidth(), image->getHeight(), nFrames, framesAreHorizontal);
}

void IGraphics::BlendToLice(const IChannelBlend* blend, int* mode, float* opacity)
{
  // No blend means alpha blending at full opacity.
  if (!blend)
  {
    *mode = LICE_BLIT_USE_ALPHA;
    *opacity = 1.0f;
    return;
  }
  *opacity = blend->mOpacity;
  switch (blend->mMode)
  {
    case kBlendCopy: *mode = LICE_BLIT_MODE_COPY; break;
    case kBlendAdd: *mode = LICE_BLIT_MODE_ADD | LICE_BLIT_USE_ALPHA; break;
    case kBlendDodge: *mode = LICE_BLIT_MODE_DODGE | LICE_BLIT_USE_ALPHA; break;
    // Any other mode copies with alpha.
    default: *mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA; break;
  }
}

bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend)
{
  if (!mBackBuffer || !bitmap || !bitmap->mImage || !dest) return false;
  // The source rectangle moves by as much as the clip does: dest L 10, draw area L 15 and srcX 0
  // give src.left 5.
  const IRECT clip = dest->Intersect(mDrawArea);
  if (clip.Empty()) return true;
  int mode;
  float opacity;
  BlendToLice(blend, &mode, &opacity);
  LICE_RECT src;
  src.left = srcX + clip.L - dest->L;
  src.top = srcY + clip.T - dest->T;
  src.right = srcX + clip.R - dest->L;
  src.bottom = srcY + clip.B - dest->T;
  LICE_Blit(mBackBuffer, bitmap->mImage, clip.L, clip.T, &src, opacity, mode);
  return true;
}

bool IGraphics::DrawLine(const IColor* color, float x1, float y1, float x2, float y2,
                         const IChannelBlend* blend, bool antiAlias)
{
  if (!mBackBuffer || !color) return false;
  int ix1, iy1, ix2, iy2;
  // A non-finite end point draws nothing but still reports success.
  if (!ToPixel(x1, &ix1) || !ToPixel(y1, &iy1) || !ToPixel(x2, &ix2) || !ToPixel(y2, &iy2)) return true;
  int mode;
  float opacity;
  BlendToLice(blend, &mode, &opacity);
  // A partial redraw keeps only mDrawArea, so nothing else need be drawn.
  LICE_RECT clip;
  // Outside a partial redraw the line is not clipped.
  if (mPartialRedraw)
  {
    clip.left = mDrawArea.L;
    clip.top = mDrawArea.T;
    clip.right = mDrawArea.R;
    clip.bottom = mDrawArea.B;
  }
  LICE_Line(mBackBuffer, ix1, iy1, ix2, iy2, Pack(color), opacity, mode, antiAlias, mPartialRedraw ? &clip : nullptr);
  return true;
}

bool IGraphics::DrawRect(const IColor* color, IRECT* rect)
{
  if (!mBackBuffer || !color || !rect) return false;
  const LICE_pixel c = Pack(color);
  LICE_RECT area;
  area.left = mDrawArea.L;
  area.top = mDrawArea.T;
  area.right = mDrawArea.R;
  area.bottom = mDrawArea.B;
  // The outline is drawn as opaque copies at full opacity, clipped only in a partial redraw.
  const LICE_RECT* clip = mPartialRedraw ? &area : nullptr;
  LICE_Line(mBackBuffer, rect->L, rect->T, rect->R, rect->T, c, 1.0f, LICE_BLIT_MODE_COPY, false, clip);
  LICE_Line(mBackBuffer, rect->L, rect->B, rect->R, rect->B, c, 1.0f, LICE_BLIT_MODE_COPY, false, clip);
  LICE_Line(mBackBuffer, rect->L, rect->T, rect->L, rect->B, c, 1.0f, LICE_BLIT_MODE_COPY, false, clip);
  LICE_Line(mBackBuffer, rect->R, rect->T, rect->R, rect->B, c, 1.0f, LICE_BLIT_MODE_COPY, false, clip);
  return true;
}

int IGraphics::TextFlags(const IText* text)
{
  // The text is laid out within the caller's rectangle but not clipped to it.
  int flags = LICE_DT_NOCLIP;
  if (text->mTextColor.A < 255) flags |= LICE_DT_USEFGALPHA;
  if (text->mAlignment == IText::kAlignCenter)
    flags |= LICE_DT_CENTER;
  else if (text->mAlignment != IText::kAlignNear)
    flags |= LICE_DT_RIGHT;
  return flags;
}

bool IGraphics::DrawIText(IText* text, const char* str, IRECT* rect, bool measure)
{
  // Empty text succeeds without drawing or measuring.
  if (!str || !*str) return true;
  if (!text || !rect) return false;
  // A font handle stored on the IText by GetCachedFont skips the cache lookup.
  LICE_IFont* font = text->mFontHandle ? text->mFontHandle : GetCachedFont(text);
  if (!font) return false;
  font->SetTextColor(Pack(&text->mTextColor));
  const int flags = TextFlags(text);
  if (measure)
  {
    LICE_RECT r;
    // CALCRECT only measures: the width and height come back in right and bottom.
    font->DrawText(nullptr, str, -1, &r, flags | LICE_DT_CALCRECT);
    const int w = r.right, h = r.bottom;
    if (text->mAlignment == IText::kAlignNear)
      rect->R = rect->L + w;
    else if (text->mAlignment == IText::kAlignCenter)
    {
      // Example: L 0, R 100 and width 40 give L 30, R 70.
      rect->L = (rect->L + rect->R) / 2 - w / 2;
      rect->R = rect->L + w;
    }
    else
      rect->L = rect->R - w;
    rect->B = rect->T + h;
    return true;
  }
  if (!mBackBuffer) return false;
  LICE_RECT r;
  r.left = rect->L;
  r.top = rect->T;
  r.right = rect->R;
  r.bottom = rect->B;
  if (mPartialRedraw)
  {
    // Only mDrawArea is kept: the text goes through a window onto it.
    LICE_SubBitmap area(mBackBuffer, mDrawArea.L, mDrawArea.T, mDrawArea.W(), mDrawArea.H());
    // The sub-bitmap clips the text to mDrawArea and has its origin at mDrawArea's corner, so the
    // rectangle shifts into its coordinates: with draw area L 100, text L 120 becomes 20.
    r.left -= mDrawArea.L;
    r.right -= mDrawArea.L;
    r.top -= mDrawArea.T;
    r.bottom -= mDrawArea.T;
    font->DrawText(&area, str, -1, &r, flags);
    return true;
  }
  font->DrawText(mBackBuffer, str, -1, &r, flags);
  return true;
}

LICE_IFont* IGraphics::GetCachedFont(IText* text)
{
  // When a face cannot be set, the new font is freed and null is returned, so DrawIText fails.
  LICE_CachedFont* font = FontCache::Find(text);
  if (!font)
  {
    font = new LICE_CachedFont();
    if (!font->SetFromFace(text->mFaceName, text->mPixelSize, text->mFontStyle == IText::kStyleBold,
                           text->mFontStyle == IText::kStyleItalic, text->mRenderQuality))
    {
      delete font;
      return nullptr;
    }
    FontCache::Add(font, text);
  }
  text->mFontHandle = font;
  return font;
}
