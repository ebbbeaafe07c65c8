/*
 * A knob drawn as a single antialiased line, from an inner to an outer radius around the
 * rectangle's centre. The line's angle is interpolated between the minimum and maximum angles by
 * the value, and the inherited knob behaviour handles the mouse.
 */
#include "extras/IKnobLineControl.h"

#include <cmath>

#include "graphics/IGraphics.h"

IKnobLineControl::IKnobLineControl(IPlugBase* plug, IRECT rect, int paramIdx, const IColor* color,
                                   double innerRadius, double outerRadius, double minAngle, double maxAngle,
                                   KnobDirection direction, double gearing)
  : IKnobControl(plug, rect, paramIdx, direction, gearing, IChannelBlend(kBlendCopy, 1.0f)),
    mMinAngle((float) minAngle), mMaxAngle((float) maxAngle), mInnerRadius((float) innerRadius),
    mOuterRadius((float) (outerRadius == 0.0 ? 0.5 * rect.W() : outerRadius))
{
  if (color) mColor = *color;
}

bool IKnobLineControl::Draw(IGraphics* g)
{
  // Example: with the default ±0.75π range, a value of 0.5 gives angle 0 and the line points
  // straight up.
  const double a = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  const float cx = 0.5f * (float) (mRect.L + mRect.R), cy = 0.5f * (float) (mRect.T + mRect.B);
  // As in StrokeRadius, x uses sin and y uses minus cos, so angles turn clockwise from the top.
  const float s = (float) std::sin(a), c = (float) std::cos(a);
  return g->DrawLine(&mColor, cx + mInnerRadius * s, cy - mInnerRadius * c, cx + mOuterRadius * s,
                     cy - mOuterRadius * c, &mBlend, true);
}
