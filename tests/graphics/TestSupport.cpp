/*
 * Builds test images as PNG bytes. TempPath names a file in the test temp folder with the process
 * id in it. EncodePNG writes a bitmap to such a file through LICE and reads the bytes back.
 * RegisterCoordinatePNG fills a bitmap with its coordinates, encodes it and gives the bytes to
 * EmbeddedResources under an id.
 */
#include "tests/graphics/TestSupport.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <deque>
#include "graphics/headless/EmbeddedResources.h"
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

std::string TempPath(const char* name)
{
  return ::testing::TempDir() + "orv-" + std::to_string((long) getpid()) + "-" + name;
}

std::vector<unsigned char> EncodePNG(const LICE_IBitmap& bmp)
{
  static int sCounter = 0;
  const std::string path = TempPath(("encode-" + std::to_string(++sCounter) + ".png").c_str());
  std::vector<unsigned char> bytes;
  // Gives an empty vector when writing fails, and also when the file cannot be reopened.
  if (!LICE_WritePNG(path.c_str(), &bmp)) return bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb"))
  {
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  std::remove(path.c_str());
  return bytes;
}

void FillWithCoordinates(LICE_IBitmap* bmp, int seed)
{
  for (int y = 0; y < bmp->getHeight(); ++y)
    for (int x = 0; x < bmp->getWidth(); ++x)
      bmp->getBits()[y * bmp->getRowSpan() + x] = LICE_RGBA(x & 255, y & 255, seed, 255);
}

void RegisterCoordinatePNG(int id, int w, int h, int seed)
{
  // deque push_back leaves earlier elements in place, so pointers already handed to
  // EmbeddedResources stay valid.
  static std::deque<std::vector<unsigned char>> sKeep;
  LICE_MemBitmap bmp(w, h);
  FillWithCoordinates(&bmp, seed);
  sKeep.push_back(EncodePNG(bmp));
  EmbeddedResources::Add(id, sKeep.back().data(), sKeep.back().size());
}

LICE_pixel PixelAt(const LICE_IBitmap* bmp, int x, int y)
{
  return bmp->getBits()[y * bmp->getRowSpan() + x];
}
