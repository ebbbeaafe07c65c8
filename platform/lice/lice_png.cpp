// PNG reading and writing through libpng's simplified interface.
#include "platform/lice/lice.h"

#include <png.h>
#include <cstring>
#include <vector>

namespace {

// Decodes a prepared image into bmp or a new bitmap; frees the image.
LICE_IBitmap* FinishRead(png_image* img, LICE_IBitmap* bmp)
{
  // Zero-sized images and any side above LICE_MemBitmap::kMaxSide are refused before anything is
  // allocated, so the width times height vector below stays bounded. Once begin_read has
  // succeeded, FinishRead owns the image, so each early exit frees it.
  if (img->width == 0 || img->height == 0 || img->width > (png_uint_32) LICE_MemBitmap::kMaxSide ||
      img->height > (png_uint_32) LICE_MemBitmap::kMaxSide)
  {
    png_image_free(img);
    return nullptr;
  }
  // 0xAARRGGBB words are B, G, R, A bytes on the little-endian targets.
  img->format = PNG_FORMAT_BGRA;
  // Decodes into a packed temporary first, because the target bitmap's row span may be wider than
  // its width. A row stride of 0 makes libpng lay rows out exactly width pixels apart.
  std::vector<LICE_pixel> pixels((size_t) img->width * img->height);
  if (!png_image_finish_read(img, nullptr, pixels.data(), 0, nullptr))
  {
    png_image_free(img);
    return nullptr;
  }
  const int w = (int) img->width, h = (int) img->height;
  // A bitmap made here is deleted again if resize fails. A bitmap passed in by the caller is left
  // to the caller on failure.
  LICE_IBitmap* out = bmp ? bmp : new LICE_MemBitmap();
  if (!out->resize(w, h) || !out->getBits())
  {
    if (!bmp) delete out;
    return nullptr;
  }
  // Copies row by row so that getRowSpan is honoured. Example: with width 10 and span 16, source
  // rows start 10 pixels apart and destination rows start 16 pixels apart.
  for (int y = 0; y < h; ++y)
    std::memcpy(out->getBits() + (size_t) y * out->getRowSpan(), pixels.data() + (size_t) y * w,
                (size_t) w * sizeof(LICE_pixel));
  return out;
}

} // namespace

LICE_IBitmap* LICE_LoadPNGFromMemory(const void* data, int size, LICE_IBitmap* bmp)
{
  // Input of 8 bytes or fewer is rejected before libpng sees it, since the PNG signature alone
  // takes 8 bytes.
  if (!data || size <= 8) return nullptr;
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, (size_t) size)) return nullptr;
  return FinishRead(&img, bmp);
}

LICE_IBitmap* LICE_LoadPNG(const char* filename, LICE_IBitmap* bmp)
{
  if (!filename || !*filename) return nullptr;
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, filename)) return nullptr;
  return FinishRead(&img, bmp);
}

bool LICE_WritePNG(const char* filename, const LICE_IBitmap* bmp, bool wantAlpha)
{
  if (!filename || !bmp || !bmp->getBits() || bmp->getWidth() <= 0 || bmp->getHeight() <= 0)
    return false;
  const int w = bmp->getWidth(), h = bmp->getHeight();
  std::vector<LICE_pixel> pixels((size_t) w * h);
  for (int y = 0; y < h; ++y)
  {
    const LICE_pixel* row = bmp->getBits() + (size_t) y * bmp->getRowSpan();
    // Without wantAlpha, every pixel's alpha byte is forced to 0xff, so the written file is fully
    // opaque whatever the bitmap held.
    for (int x = 0; x < w; ++x)
      pixels[(size_t) y * w + x] = wantAlpha ? row[x] : (row[x] | 0xff000000u);
  }
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32) w;
  img.height = (png_uint_32) h;
  img.format = PNG_FORMAT_BGRA;
  // Stride 0 means rows of exactly w pixels, which matches how the packed copy above was filled.
  const int ok = png_image_write_to_file(&img, filename, 0, pixels.data(), 0, nullptr);
  png_image_free(&img);
  return ok != 0;
}
