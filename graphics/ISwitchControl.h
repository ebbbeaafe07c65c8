#pragma once
// A click steps the value through the bitmap's frames and wraps to the first.
#include "graphics/IBitmapControl.h"

class ISwitchControl : public IBitmapControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  ISwitchControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode = kBlendAlpha);

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  // One more click.
  void OnMouseDblClick(int x, int y, IMouseState* mouse) override;
};
