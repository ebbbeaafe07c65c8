#pragma once
// A bitmap knob with its parameter's value (and label) printed beside it.
// A press on the text opens the value prompt there.
#include "graphics/IKnobMultiControl.h"
#include "platform/wdl/wdlstring.h"

enum TextPlacement : int
{
  kTextBelow = 0,
  kTextAbove = 1,
  kTextCentred = 2,
  kTextLeft = 3,
  kTextRight = 4,
};

class IKnobMultiControlText : public IKnobMultiControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  IKnobMultiControlText(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, IText* text,
                        bool showLabel = true, TextPlacement placement = kTextBelow);
  ~IKnobMultiControlText() override;

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  bool Draw(IGraphics* g) override;
  // The knob, the text's place and the text last drawn, so a changed text is
  // always repainted.
  IRECT GetRedrawRect() const override;
  // Takes the value and its text that the next redraw shows in every
  // rectangle it draws; the whole redraw rectangle is damaged.
  void AddDamage(IDamageMap* damage) override;
  // Any thread: the parameter's value was written; the text is checked at
  // the next IsDirty.
  void OnParamValueWritten() override;
  // Also dirty when a written value gives a text other than the one shown
  // (formatted here, on the editor thread); the knob's frame waits for a
  // value pushed to it.
  bool IsDirty() override;

  // Where the text goes for a knob rectangle, a text style and a placement;
  // empty for an unknown placement.
  static IRECT TextRectFor(const IRECT& knob, const IText& text, int placement);

  IRECT mTextRect;   // fitted to the text on every draw
  IRECT mKnobRect;
  WDL_String mString;
  bool mShowLabel = true;
  IRECT mTextSlot;   // the text's place as built

private:
  // The value and text (mString) to draw: taken by a full redraw's Draw and
  // by AddDamage; a partial redraw draws them as taken (editor thread).
  void TakeShown();
  // The parameter's text as Draw prints it; false when the value's text is empty.
  bool FormatText(WDL_String* text) const;
  double mShownValue = 0.0;
  bool mShownSet = false;
  bool mShownHasText = false;  // the formatted value was not empty
  RelaxedAtomic<bool> mValueWritten { false };
};
