#pragma once
// A knob of three images: a fixed base, a turning mask added over it and a
// turning top image.
#include "graphics/IBitmap.h"
#include "graphics/IKnobControl.h"

class IMaskedSpinningKnobControl : public IKnobControl
{
public:
  // The rectangle is the base image at (x, y); angles in degrees, clockwise.
  IMaskedSpinningKnobControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* base, IBitmap* mask, IBitmap* top,
                             double minAngle = -135.0, double maxAngle = 135.0);

  bool Draw(IGraphics* g) override;

  IBitmap mBase, mMask, mTop;
  double mMinAngle, mMaxAngle;
};
