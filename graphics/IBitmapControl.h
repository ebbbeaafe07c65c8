#pragma once
// Shows one frame of a multi-frame bitmap, chosen by the control's value:
// value 0 the first frame, 1 the last.
#include "graphics/IBitmap.h"
#include "graphics/IControl.h"

class IBitmapControl : public IControl
{
public:
  // The rectangle is one frame of the bitmap placed at (x, y).
  IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode);
  IBitmapControl(IPlugBase* plug, int x, int y, IBitmap* bitmap, BlendMode mode);

  bool Draw(IGraphics* g) override;

  // Frame 1..frames shown for value.
  static int FrameForValue(int frames, double value);
  // Source point of frame (1-based) of bitmap.
  static void FrameOffset(const IBitmap& bitmap, int frame, int* srcX, int* srcY);

  IBitmap mBitmap;
};
