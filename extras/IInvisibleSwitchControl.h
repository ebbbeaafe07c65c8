#pragma once
// A click area that toggles its parameter between 0 and 1 and draws nothing.
#include "graphics/IControl.h"

class IInvisibleSwitchControl : public IControl
{
public:
  IInvisibleSwitchControl(IPlugBase* plug, IRECT rect, int paramIdx);

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  bool Draw(IGraphics* g) override;
};
