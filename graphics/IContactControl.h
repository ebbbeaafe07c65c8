#pragma once
// A momentary switch: pressed it steps like a switch, released it goes back to 0.
#include "graphics/ISwitchControl.h"

class IContactControl : public ISwitchControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  IContactControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode = kBlendAlpha);

  void OnMouseUp(int x, int y, IMouseState* mouse) override;
};
