/*
 * The constructor clips the window to the parent once; getBits offsets the parent's pixels by the
 * window origin using the parent's row span.
 */
#include "platform/lice/LICE_SubBitmap.h"

#include <cstddef>

LICE_SubBitmap::LICE_SubBitmap(LICE_IBitmap* parent, int x, int y, int w, int h) : mParent(parent)
{
  if (!parent) return;
  const long long pw = parent->getWidth(), ph = parent->getHeight();
  // Edges in long long so x + w cannot overflow; x = -3, w = 10 on a 5-wide parent gives left 0,
  // right 5.
  long long l = x, t = y, r = (long long) x + w, b = (long long) y + h;
  if (l < 0) l = 0;
  if (t < 0) t = 0;
  if (r > pw) r = pw;
  if (b > ph) b = ph;
  // An empty window keeps width zero, so getBits returns null.
  if (r <= l || b <= t) return;
  mX = (int) l;
  mY = (int) t;
  mWidth = (int) (r - l);
  mHeight = (int) (b - t);
}

LICE_pixel* LICE_SubBitmap::getBits()
{
  LICE_pixel* bits = mParent && mWidth > 0 ? mParent->getBits() : nullptr;
  return bits ? bits + (std::size_t) mY * mParent->getRowSpan() + mX : nullptr;
}

const LICE_pixel* LICE_SubBitmap::getBits() const
{
  const LICE_IBitmap* parent = mParent;
  const LICE_pixel* bits = parent && mWidth > 0 ? parent->getBits() : nullptr;
  return bits ? bits + (std::size_t) mY * parent->getRowSpan() + mX : nullptr;
}

bool LICE_SubBitmap::resize(int w, int h)
{
  *this = LICE_SubBitmap(mParent, mX, mY, w, h);
  // False when the parent clipped the requested size.
  return mWidth == w && mHeight == h;
}
