#pragma once
// A handle image sliding along a track; a vertical fader's top is its maximum.
#include "graphics/IBitmap.h"
#include "graphics/IKnobControl.h"

class IFaderControl : public IControl
{
public:
  // The track is length long from (x, y) and as wide as the handle.
  IFaderControl(IPlugBase* plug, int x, int y, int length, int paramIdx, IBitmap* handle,
                KnobDirection direction = kKnobVertical, bool onlyHandle = false);

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseState* mouse) override;
  // As a knob: 0.01 per notch, 0.001 with shift or control.
  void OnMouseWheel(int x, int y, IMouseState* mouse, int notches) override;
  bool Draw(IGraphics* g) override;
  bool IsHit(int x, int y) override;
  // Moves the handle's centre onto the pointer and pushes the value.
  virtual void SnapToMouse(int x, int y);

  // Where the handle stands for value (the current value when negative).
  IRECT GetHandleRECT(double value = -1.0) const;

  int mLength = 0;
  int mHandleExtent = 0;
  IBitmap mHandleBitmap;
  KnobDirection mDirection = kKnobVertical;
  bool mOnlyHandle = false;
};
