#pragma once
// Shows one frame of a multi-frame bitmap, chosen by the control's value:
// value 0 the first frame, 1 the last.
#include "graphics/IBitmap.h"
#include "graphics/IControl.h"

class IBitmapControl : public IControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  // The rectangle is one frame of the bitmap placed at (x, y).
  IBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode);
  IBitmapControl(IPlugBase* plug, int x, int y, IBitmap* bitmap, BlendMode mode);

  bool Draw(IGraphics* g) override;
  // Showing or hiding makes the next damage the whole rectangle.
  void Hide(bool hide) override;
  // Between two shown frames of a plain IBitmapControl, only the box of the
  // pixels in which the two frames differ; otherwise the whole rectangle.
  void AddDamage(IDamageMap* damage) override;
  // A plain IBitmapControl copying an opaque frame, or frame pixels of any
  // alpha at full opacity, over all of area.
  bool DrawCovers(const IRECT& area) override;

  // Frame 1..frames shown for value.
  static int FrameForValue(int frames, double value);
  // Source point of frame (1-based) of bitmap.
  static void FrameOffset(const IBitmap& bitmap, int frame, int* srcX, int* srcY);

  IBitmap mBitmap;

private:
  // What Draw shows now: image, frame source point and blend.
  struct Shown
  {
    const LICE_IBitmap* image = nullptr;
    int srcX = 0, srcY = 0, mode = 0;
    float opacity = 0.0f;
    bool operator==(const Shown& o) const
    {
      return image == o.image && srcX == o.srcX && srcY == o.srcY && mode == o.mode && opacity == o.opacity;
    }
  };
  Shown Current() const;

  // What the last redraw drew (editor thread); mShownKnown: and the back
  // buffer holds it over the whole rectangle. mHideChanged: set by Hide (any
  // thread).
  Shown mShown;
  bool mShownSet = false;
  bool mShownKnown = false;
  RelaxedAtomic<bool> mHideChanged { false };
};
