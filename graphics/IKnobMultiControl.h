#pragma once
// A knob drawn as one frame of a multi-frame bitmap chosen by its value.
#include "graphics/IBitmap.h"
#include "graphics/IKnobControl.h"

class IKnobMultiControl : public IKnobControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  // The rectangle is one frame of the bitmap placed at (x, y).
  IKnobMultiControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                    KnobDirection direction = kKnobVertical, double gearing = 4.0);

  bool Draw(IGraphics* g) override;
  // The frame of a value.
  bool DrawFrame(IGraphics* g, double value);

  IBitmap mBitmap;
};
