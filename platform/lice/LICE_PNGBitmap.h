#pragma once
// A PNG image kept as its encoded bytes: the size is read from the header at
// once, the pixels are decoded on first use, once, whichever thread asks
// first. The bytes must outlive the bitmap (an image resource of the module).
#include <atomic>
#include <mutex>

#include "platform/lice/LICE_MemBitmap.h"

class LICE_PNGBitmap : public LICE_IBitmap
{
public:
  // Null when the bytes do not begin with a PNG header of a usable size.
  static LICE_PNGBitmap* FromMemory(const void* data, int size);

  LICE_pixel* getBits() override;
  const LICE_pixel* getBits() const override;
  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  int getRowSpan() const override { return mWidth; }
  bool resize(int w, int h) override;

  bool IsDecoded() const { return mDecoded.load(std::memory_order_acquire); }

private:
  LICE_PNGBitmap(const void* data, int size, int w, int h) : mData(data), mSize(size), mWidth(w), mHeight(h) {}
  void Decode() const;

  const void* mData;
  int mSize;
  int mWidth;
  int mHeight;
  mutable std::once_flag mOnce;
  mutable std::atomic<bool> mDecoded{false};
  // Pixels of the header's size; transparent when the data turns out broken.
  mutable LICE_MemBitmap mPixels;
};
