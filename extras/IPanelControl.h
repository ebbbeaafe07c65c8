#pragma once
// A rectangle filled with one colour.
#include "graphics/IControl.h"

class IPanelControl : public IControl
{
public:
  IPanelControl(IPlugBase* plug, IRECT rect, const IColor* color);

  bool Draw(IGraphics* g) override;

  IColor mColor;
};
