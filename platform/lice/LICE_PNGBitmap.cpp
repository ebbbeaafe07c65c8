/*
 * Reads a PNG's size from its signature and IHDR header at creation and decodes lazily: every
 * pixel access or resize first calls Decode, which std::call_once runs a single time even when
 * several threads race, leaving the pixels in mPixels.
 */
#include "platform/lice/LICE_PNGBitmap.h"

#include <cstring>

#include "platform/lice/lice.h"

namespace
{
uint32_t BigEndian32(const unsigned char* p)
{
  return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3];
}
}  // namespace

LICE_PNGBitmap* LICE_PNGBitmap::FromMemory(const void* data, int size)
{
  // Signature, then the IHDR chunk: length 13, type, width, height, ...
  static const unsigned char kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
  const unsigned char* p = (const unsigned char*) data;
  // 33 bytes hold the 8-byte signature, IHDR's length and type, its 13 data bytes and a 4-byte
  // CRC; width is read at offset 16 and height at 20, big-endian.
  if (!p || size < 33 || std::memcmp(p, kSignature, 8) != 0 || BigEndian32(p + 8) != 13 ||
      std::memcmp(p + 12, "IHDR", 4) != 0)
    return nullptr;
  const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  if (w < 1 || h < 1 || w > (uint32_t) LICE_MemBitmap::kMaxSide || h > (uint32_t) LICE_MemBitmap::kMaxSide)
    return nullptr;
  return new LICE_PNGBitmap(data, size, (int) w, (int) h);
}

void LICE_PNGBitmap::Decode() const
{
  std::call_once(mOnce, [this] {
    LICE_IBitmap* decoded = LICE_LoadPNGFromMemory(mData, mSize, &mPixels);
    if (!decoded || mPixels.getWidth() != mWidth || mPixels.getHeight() != mHeight)
    {
      // Broken data behind a good header draws as nothing, at the promised size.
      if (mPixels.resize(mWidth, mHeight) && mPixels.getBits())
        std::memset(mPixels.getBits(), 0, sizeof(LICE_pixel) * (size_t) mWidth * (size_t) mHeight);
    }
    // Release pairs with IsDecoded's acquire load, so a thread that sees true also sees the
    // pixels.
    mDecoded.store(true, std::memory_order_release);
  });
}

LICE_pixel* LICE_PNGBitmap::getBits()
{
  Decode();
  return mPixels.getBits();
}

const LICE_pixel* LICE_PNGBitmap::getBits() const
{
  Decode();
  return mPixels.getBits();
}

bool LICE_PNGBitmap::resize(int w, int h)
{
  // Decoding first stops a later first access from decoding over the new size.
  Decode();
  if (!mPixels.resize(w, h)) return false;
  mWidth = w;
  mHeight = h;
  return true;
}
