#pragma once
// A parameter's value as text (with its label when asked); a click or a
// double click prompts for a new value.
#include "graphics/ITextControl.h"

class ICaptionControl : public ITextControl
{
public:
  ICaptionControl(IPlugBase* plug, IRECT rect, int paramIdx, IText* text, bool showParamLabel = true);

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  void OnMouseDblClick(int x, int y, IMouseState* mouse) override;
  bool Draw(IGraphics* g) override;

  bool mShowParamLabel = true;
};
