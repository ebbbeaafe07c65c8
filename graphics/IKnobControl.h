#pragma once
// A control dragged with the mouse (vertically or horizontally) and turned
// with the wheel; subclasses draw it.
#include "graphics/IControl.h"

enum KnobDirection
{
  kKnobVertical = 0,    // dragging up raises the value
  kKnobHorizontal = 1,  // dragging right raises it
};

class IKnobControl : public IControl
{
public:
  // A drag across the whole rectangle changes the value by 1 / gearing.
  IKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, KnobDirection direction = kKnobVertical,
               double gearing = 4.0, IChannelBlend blend = IChannelBlend());

  // Shift or control gear the drag ten times finer.
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseState* mouse) override;
  // 0.01 per notch, 0.001 with shift or control.
  void OnMouseWheel(int x, int y, IMouseState* mouse, int notches) override;

  KnobDirection mDirection = kKnobVertical;
  double mGearing = 4.0;
};
