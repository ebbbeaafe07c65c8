#pragma once
// A line of static text drawn in the control's rectangle.
#include "graphics/IControl.h"
#include "platform/wdl/wdlstring.h"

class ITextControl : public IControl
{
public:
  ITextControl(IPlugBase* plug, IRECT rect, IText* text, const char* str = "");
  ~ITextControl() override;

  bool Draw(IGraphics* g) override;
  // Marks the control when the text changes.
  void SetTextFromPlug(const char* str);

  WDL_String mString;
};
