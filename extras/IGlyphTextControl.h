#pragma once
// Text drawn from a bitmap of character frames (frame 1 the blank, frame k
// character code k + 31).
#include "graphics/IBitmap.h"
#include "graphics/ITextControl.h"

class IGlyphTextControl : public ITextControl
{
public:
  IGlyphTextControl(IPlugBase* plug, IRECT rect, IBitmap* glyphs, IText* text, const char* str, int charWidth,
                    int charHeight, int charOffset = 0, bool multiLine = false, bool vCentre = false);

  // Marks the control when the text changes.
  void SetTextFromPlug(const char* str);
  bool Draw(IGraphics* g) override;

  int mCharWidth, mCharHeight, mCharOffset;
  IBitmap mGlyphs;
  bool mMultiLine, mVCentre;
};
