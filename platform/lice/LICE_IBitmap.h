#pragma once
// A 32-bit bitmap: rows of LICE_pixel, top row first.
#include "platform/lice/lice_types.h"

class LICE_IBitmap
{
public:
  virtual ~LICE_IBitmap() = default;

  virtual LICE_pixel* getBits() = 0;
  virtual const LICE_pixel* getBits() const = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  // Pixels from the start of one row to the start of the next.
  virtual int getRowSpan() const = 0;
  // New size; contents are undefined afterwards. False when the size is refused.
  virtual bool resize(int w, int h) = 0;
};
