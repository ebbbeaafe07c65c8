/*
 * A text control drawn with glyph images instead of a font. Draw hands the string, the cell size,
 * the spacing and the flags to IGraphics::DrawGlyphText, which picks one frame of the glyph bitmap
 * per character.
 */
#include "extras/IGlyphTextControl.h"

#include "graphics/IGraphics.h"

IGlyphTextControl::IGlyphTextControl(IPlugBase* plug, IRECT rect, IBitmap* glyphs, IText* text, const char* str,
                                     int charWidth, int charHeight, int charOffset, bool multiLine, bool vCentre)
  : ITextControl(plug, rect, text, str), mCharWidth(charWidth), mCharHeight(charHeight), mCharOffset(charOffset),
    mMultiLine(multiLine), mVCentre(vCentre)
{
  if (glyphs) mGlyphs = *glyphs;
}

void IGlyphTextControl::SetTextFromPlug(const char* str)
{
  ITextControl::SetTextFromPlug(str);
}

bool IGlyphTextControl::Draw(IGraphics* g)
{
  // An empty string draws nothing but still counts as drawn.
  if (!mString.Get()[0]) return true;
  g->DrawGlyphText(&mGlyphs, &mRect, &mText, &mBlend, mString.Get(), mVCentre, mMultiLine, mCharWidth, mCharHeight,
                   mCharOffset);
  return true;
}
