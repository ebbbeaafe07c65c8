/*
 * Heap bitmap: resize allocates a new zeroed buffer before freeing the old one, so a failed
 * allocation leaves the bitmap as it was.
 */
#include "platform/lice/LICE_MemBitmap.h"

#include <cstdlib>
#include <cstring>

LICE_MemBitmap::LICE_MemBitmap(int w, int h)
{
  if (w > 0 && h > 0) resize(w, h);
}

LICE_MemBitmap::~LICE_MemBitmap()
{
  std::free(mBits);
}

bool LICE_MemBitmap::resize(int w, int h)
{
  if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return false;
  // A zero side empties both, so 0 x 5 and 5 x 0 are the same bitmap.
  if (w == 0 || h == 0) w = h = 0;
  if (w == mWidth && h == mHeight) return true;
  const size_t n = (size_t) w * (size_t) h;
  LICE_pixel* p = nullptr;
  if (n)
  {
    p = (LICE_pixel*) std::calloc(n, sizeof(LICE_pixel));
    if (!p) return false;
  }
  std::free(mBits);
  mBits = p;
  mWidth = w;
  mHeight = h;
  return true;
}
