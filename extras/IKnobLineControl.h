#pragma once
// A knob drawn as one line from an inner to an outer radius, at an angle
// that follows the value (0 up, clockwise, radians).
#include "graphics/IKnobControl.h"

class IKnobLineControl : public IKnobControl
{
public:
  // An outer radius of 0 is half the rectangle's width.
  IKnobLineControl(IPlugBase* plug, IRECT rect, int paramIdx, const IColor* color, double innerRadius = 0.0,
                   double outerRadius = 0.0, double minAngle = -0.75 * 3.14159265358979323846,
                   double maxAngle = 0.75 * 3.14159265358979323846, KnobDirection direction = kKnobVertical,
                   double gearing = 4.0);

  bool Draw(IGraphics* g) override;

  IColor mColor;
  float mMinAngle, mMaxAngle, mInnerRadius, mOuterRadius;
};
