#pragma once
// Base of every editor element: a drawing and a hit rectangle, an optional
// bound parameter (and aux parameters), a normalized value and the flags of
// the redraw cycle. Value, flags and opacity are also written by the audio
// thread, so they are relaxed atomics.
#include "framework/IPlugStructs.h"
#include "graphics/IChannelBlend.h"
#include "graphics/IKeyCode.h"
#include "graphics/IMouseState.h"
#include "graphics/IText.h"
#include "graphics/RelaxedAtomic.h"
#include "platform/wdl/heapbuf.h"

class IDamageMap;
class IGraphics;
class IPlugBase;

class IControl
{
public:
  struct AuxParam
  {
    RelaxedAtomic<double> mValue { 0.0 };  // normalized
    int mParamIdx = -1;
  };

  IControl(IPlugBase* plug, IRECT rect, int paramIdx = -1, IChannelBlend blend = IChannelBlend());
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual ~IControl();

  // ---- Events
  virtual void OnMouseDown(int x, int y, IMouseState* mouse);
  virtual void OnMouseUp(int /*x*/, int /*y*/, IMouseState* /*mouse*/) {}
  virtual void OnMouseDrag(int /*x*/, int /*y*/, int /*dX*/, int /*dY*/, IMouseState* /*mouse*/) {}
  virtual void OnMouseDblClick(int x, int y, IMouseState* mouse);
  virtual void OnMouseWheel(int /*x*/, int /*y*/, IMouseState* /*mouse*/, int /*notches*/) {}
  virtual bool OnKeyDown(int /*x*/, int /*y*/, IKeyCode /*key*/) { return false; }
  virtual void OnMouseOver(int /*x*/, int /*y*/, IMouseState* /*mouse*/) {}
  virtual void OnMouseOut() {}

  // ---- Drawing and values
  virtual bool Draw(IGraphics* g) = 0;
  virtual void SetValueFromPlug(double value);
  virtual void OnTextEntryDone(const char* /*text*/) {}
  virtual void Hide(bool hide);
  virtual void GrayOut(bool gray);
  virtual bool IsHit(int x, int y);
  virtual void SetDirty(bool pushToPlug = true);
  virtual void SetClean();
  virtual bool IsDirty() { return mDirty; }
  virtual void SpareHook() {}
  virtual void SetAuxParamValueFromPlug(int auxIdx, double value);
  virtual void SetPosition(int x, int y);
  // Area this control paints; dirty collection and redraw use it. Larger than
  // mRect for a control that draws outside its mouse rectangle.
  virtual IRECT GetRedrawRect() const { return mRect; }
  // Editor thread, on a dirty control before a redraw of the dirty area:
  // adds to damage every pixel whose drawing may have changed since the
  // last redraw, within GetRedrawRect. The whole redraw rectangle here.
  virtual void AddDamage(IDamageMap* damage);
  // Editor thread: true when Draw, in a redraw of area (within the redraw
  // rectangle), sets every pixel of area whatever was there before. False
  // when unsure.
  virtual bool DrawCovers(const IRECT& /*area*/) { return false; }
  // True when Draw, in a partial redraw, changes no pixel outside
  // IGraphics::mDrawArea: it draws only through IGraphics's bitmap, line,
  // rectangle outline and text calls. A class that overrides Draw answers
  // for itself; false when unsure.
  virtual bool DrawsOnlyInDrawArea() const { return false; }
  // Any thread: the plug-in wrote the bound parameter's value without
  // pushing it here (IGraphics::ParamValueWritten). Nothing here.
  virtual void OnParamValueWritten() {}

  void SetValueFromTextEntry(double value);
  void PromptUserInput();
  void PromptUserInput(IRECT* area);
  int GetAuxParamIdx(int paramIdx) const;
  void BindAuxParam(int paramIdx);
  // Counts BindAuxParam calls of every control, so an editor can tell that
  // its parameter index is out of date.
  static unsigned AuxBindingCount() { return sAuxBindings.load(std::memory_order_relaxed); }
  void PushAuxParamsToPlug();
  int NAuxParams() const { return mAuxParams.GetSize(); }
  AuxParam* GetAuxParam(int auxIdx) const;

  bool IsHidden() const { return mHidden; }
  bool IsGrayed() const { return mGreyed; }
  int ParamIdx() const { return mParamIdx; }
  const IRECT& GetRECT() const { return mRect; }

  int mTextEntryMaxLen = 7;
  IText mText;
  IPlugBase* mPlug = nullptr;
  IRECT mRect;
  IRECT mHitRect;
  int mParamIdx = -1;  // set before the control is attached: the editor indexes it then
  WDL_TypedBuf<AuxParam> mAuxParams;
  RelaxedAtomic<double> mValue { 0.0 };
  RelaxedAtomic<double> mDefaultValue { -1.0 };  // unknown until the plug-in pushes a value
  double mClampMin = 0.0;
  double mClampMax = 1.0;
  RelaxedAtomic<bool> mDirty { true };
  RelaxedAtomic<bool> mHidden { false };
  RelaxedAtomic<bool> mGreyed { false };
  RelaxedAtomic<bool> mRedrawPending { false };
  bool mPromptDisabled = true;
  bool mDblClickAsMouseDown = false;
  bool mMouseOverWhenGreyed = false;
  IChannelBlend mBlend;
  IControl* mValueTextControl = nullptr;  // not owned
  IControl* mNameTextControl = nullptr;   // not owned
  const char* mTooltip = nullptr;         // not owned

private:
  static std::atomic<unsigned> sAuxBindings;
};
