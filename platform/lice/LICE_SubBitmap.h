#pragma once
// A window onto a rectangle of another bitmap: its pixels are the parent's,
// its origin the rectangle's top-left corner, and drawing into it cannot
// reach the parent's pixels outside the rectangle.
#include "platform/lice/LICE_IBitmap.h"

class LICE_SubBitmap : public LICE_IBitmap
{
public:
  // The rectangle is clipped to the parent; the parent must outlive the window.
  LICE_SubBitmap(LICE_IBitmap* parent, int x, int y, int w, int h);

  LICE_pixel* getBits() override;
  const LICE_pixel* getBits() const override;
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mParent ? mParent->getRowSpan() : 0; }
  // A new size of the window, clipped to the parent as in the constructor.
  bool resize(int w, int h) override;

private:
  LICE_IBitmap* mParent;
  int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};
