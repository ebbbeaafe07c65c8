#pragma once
// Pixels, rectangles, colour packing and the mode and text flags of the LICE layer.
#include <cstdint>
#ifdef _WIN32
// windows.h renames DrawText; every LICE user sees the same name.
#include <windows.h>
#endif

// One pixel, 0xAARRGGBB in a native 32-bit word.
typedef uint32_t LICE_pixel;

#define LICE_RGBA(r, g, b, a) \
  ((LICE_pixel) ((((uint32_t) (a) & 0xff) << 24) | (((uint32_t) (r) & 0xff) << 16) | \
                 (((uint32_t) (g) & 0xff) << 8) | ((uint32_t) (b) & 0xff)))
#define LICE_GETA(p) ((int) (((p) >> 24) & 0xff))
#define LICE_GETR(p) ((int) (((p) >> 16) & 0xff))
#define LICE_GETG(p) ((int) (((p) >> 8) & 0xff))
#define LICE_GETB(p) ((int) ((p) & 0xff))

// Edges in pixels; right and bottom are exclusive.
struct LICE_RECT
{
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Blit and line modes.
enum
{
  LICE_BLIT_MODE_COPY = 0,       // copy (source alpha ignored), weighted by the opacity
  LICE_BLIT_MODE_ADD = 1,        // add, clamped at 255
  LICE_BLIT_MODE_DODGE = 2,      // colour dodge
  LICE_BLIT_MODE_MASK = 0xff,
  LICE_BLIT_USE_ALPHA = 0x10000, // weight by the source's alpha as well
};

// Text flags of LICE_IFont::DrawText.
enum
{
  LICE_DT_LEFT = 0,
  LICE_DT_CENTER = 1,
  LICE_DT_RIGHT = 2,
  LICE_DT_NOCLIP = 0x100,
  LICE_DT_CALCRECT = 0x400,          // measure only: right/bottom become left/top + extent
  LICE_DT_USEFGALPHA = 0x40000000,   // blend with the text colour's alpha
};
