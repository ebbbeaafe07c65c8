#pragma once
// Bitmap in heap memory; a new one is empty (0 x 0) unless given a size.
#include "platform/lice/LICE_IBitmap.h"

class LICE_MemBitmap : public LICE_IBitmap
{
public:
  // Largest accepted width or height.
  static constexpr int kMaxSide = 32768;

  LICE_MemBitmap(int w = 0, int h = 0);
  ~LICE_MemBitmap() override;
  LICE_MemBitmap(const LICE_MemBitmap&) = delete;
  LICE_MemBitmap& operator=(const LICE_MemBitmap&) = delete;

  LICE_pixel* getBits() override { return mBits; }
  const LICE_pixel* getBits() const override { return mBits; }
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mWidth; }
  bool resize(int w, int h) override;

private:
  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
};
