#pragma once
// The editor's back buffer. On Windows a 32-bit top-down DIB section selected
// into its own memory device context, so the window can copy from it with
// one BitBlt; elsewhere plain memory pixels.
#include "platform/lice/LICE_MemBitmap.h"

#ifdef _WIN32

class LICE_SysBitmap : public LICE_IBitmap
{
public:
  LICE_SysBitmap(int w = 0, int h = 0);
  ~LICE_SysBitmap() override;
  LICE_SysBitmap(const LICE_SysBitmap&) = delete;
  LICE_SysBitmap& operator=(const LICE_SysBitmap&) = delete;

  LICE_pixel* getBits() override { return mBits; }
  const LICE_pixel* getBits() const override { return mBits; }
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mWidth; }
  bool resize(int w, int h) override;

  // The memory device context holding the DIB; null only when the system
  // refused one.
  HDC getDC() const { return mDC; }

private:
  HDC mDC = nullptr;
  HBITMAP mBitmap = nullptr;
  HGDIOBJ mOldBitmap = nullptr;
  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
};

#else

class LICE_SysBitmap : public LICE_MemBitmap
{
public:
  LICE_SysBitmap(int w = 0, int h = 0) : LICE_MemBitmap(w, h) {}
};

#endif
