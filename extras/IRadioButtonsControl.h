#pragma once
// A row or column of buttons, one frame of the bitmap each (frame 1 off,
// frame 2 on); button i selects the value i / (buttons - 1).
#include "graphics/IBitmap.h"
#include "graphics/IKnobControl.h"
#include "platform/wdl/heapbuf.h"

class IRadioButtonsControl : public IControl
{
public:
  // Buttons spread evenly over rect from its top (vertical) or left edge;
  // reversed, from the bottom or right edge, mirroring the normal row.
  IRadioButtonsControl(IPlugBase* plug, IRECT rect, int paramIdx, int nButtons, IBitmap* bitmap,
                       KnobDirection direction = kKnobVertical, bool reverse = false);

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  bool Draw(IGraphics* g) override;

  int NButtons() const { return mButtonRects.GetSize(); }
  const IRECT& ButtonRect(int i) const { return mButtonRects.Get()[i]; }

  WDL_TypedBuf<IRECT> mButtonRects;
  IBitmap mBitmap;
};
