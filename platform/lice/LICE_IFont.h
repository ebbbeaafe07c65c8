#pragma once
// A font that draws single-line text into a bitmap.
#include "platform/lice/LICE_IBitmap.h"

class LICE_IFont
{
public:
  virtual ~LICE_IFont() = default;

  // Colour used by the following DrawText calls.
  virtual void SetTextColor(LICE_pixel color) = 0;
  virtual LICE_pixel GetTextColor() const = 0;

  // Draws len bytes of UTF-8 text (-1: up to the terminating zero) at the top
  // of rect, aligned by the LICE_DT_ flags; clipped to rect unless
  // LICE_DT_NOCLIP. With LICE_DT_CALCRECT nothing is drawn and rect's right
  // and bottom become left + width and top + height. Returns the text height.
  virtual int DrawText(LICE_IBitmap* bm, const char* str, int len, LICE_RECT* rect, int flags) = 0;
};
