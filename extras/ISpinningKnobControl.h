#pragma once
// A knob whose image turns with the value, about the rectangle's middle.
#include "graphics/IBitmap.h"
#include "graphics/IKnobControl.h"

class ISpinningKnobControl : public IKnobControl
{
public:
  // Angles in radians, 0 upright, clockwise.
  ISpinningKnobControl(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, double minAngle, double maxAngle,
                       int yOffsetZeroDeg = 0, KnobDirection direction = kKnobVertical, double gearing = 4.0);

  bool Draw(IGraphics* g) override;

  IBitmap mBitmap;
  double mMinAngle, mMaxAngle;
  int mYOffsetZeroDeg = 0;
};
