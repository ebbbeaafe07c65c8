/*
 * On Windows the pixels are a DIB section kept selected into a private memory DC; resize creates
 * the new section before releasing the old one, so a failure keeps the old pixels.
 */
#include "platform/lice/LICE_SysBitmap.h"

#ifdef _WIN32

LICE_SysBitmap::LICE_SysBitmap(int w, int h)
{
  mDC = CreateCompatibleDC(nullptr);
  if (w > 0 && h > 0) resize(w, h);
}

LICE_SysBitmap::~LICE_SysBitmap()
{
  // The DC's original bitmap goes back in before the DIB is deleted, and the DC itself is deleted
  // last.
  if (mDC && mOldBitmap) SelectObject(mDC, mOldBitmap);
  if (mBitmap) DeleteObject(mBitmap);
  if (mDC) DeleteDC(mDC);
}

bool LICE_SysBitmap::resize(int w, int h)
{
  if (w < 0 || h < 0 || w > LICE_MemBitmap::kMaxSide || h > LICE_MemBitmap::kMaxSide) return false;
  if (w == 0 || h == 0) w = h = 0;
  if (w == mWidth && h == mHeight) return true;
  if (!mDC) return false;

  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  if (w)
  {
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top row first, like every LICE bitmap
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
    {
      if (bitmap) DeleteObject(bitmap);
      return false;
    }
    GdiFlush();
  }
  if (mOldBitmap)
  {
    SelectObject(mDC, mOldBitmap);
    mOldBitmap = nullptr;
  }
  if (mBitmap) DeleteObject(mBitmap);
  mBitmap = bitmap;
  mBits = (LICE_pixel*) bits;
  // A zero size selects no section, so getBits returns null and the DC keeps its original bitmap.
  if (mBitmap) mOldBitmap = SelectObject(mDC, mBitmap);
  mWidth = w;
  mHeight = h;
  return true;
}

#endif
