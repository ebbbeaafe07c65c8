#pragma once
// A row (or column) of buttons drawn by one multi-frame bitmap: the control's
// rectangle is cut into one slice per frame, and pressing slice i selects
// value i / (frames - 1).
#include "graphics/ISwitchControl.h"
#include "platform/wdl/heapbuf.h"

class ISwitchFramesControl : public ISwitchControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  // imageIsHorizontal: the slices lie side by side, else stacked.
  ISwitchFramesControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, bool imageIsHorizontal = false,
                       BlendMode mode = kBlendAlpha);
  ~ISwitchFramesControl() override;

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  void SetPosition(int x, int y) override;

  int NSlices() const { return mHitRects.GetSize(); }
  IRECT GetSlice(int i) const { return (i >= 0 && i < NSlices()) ? mHitRects.Get()[i] : IRECT(); }

  WDL_TypedBuf<IRECT> mHitRects;
  bool mImageIsHorizontal = false;
  int mNFrames = 1;

private:
  void CutSlices();
};
