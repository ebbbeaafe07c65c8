#pragma once
// Our LICE layer: bitmaps, blits, lines, rectangles, fonts and PNG files.
#include "platform/lice/lice_types.h"
#include "platform/lice/LICE_IBitmap.h"
#include "platform/lice/LICE_MemBitmap.h"
#include "platform/lice/LICE_SubBitmap.h"
#include "platform/lice/LICE_SysBitmap.h"
#include "platform/lice/LICE_IFont.h"
#include "platform/lice/LICE_CachedFont.h"

// Copies srcrect of src to (dstx, dsty) of dest with a mode and an opacity
// (0..1); clipped to both bitmaps. A null srcrect is the whole source.
void LICE_Blit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty,
               const LICE_RECT* srcrect, float alpha, int mode);

// One-pixel line including both end points, clipped to the bitmap; with aa
// the pixels beside the ideal line share its coverage. Our addition: with
// clip, only the line's pixels inside that rectangle are drawn, each exactly
// as without it.
void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color,
               float alpha, int mode, bool aa, const LICE_RECT* clip = nullptr);

// Outline of the w x h rectangle at (x, y): its outermost pixels.
void LICE_DrawRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color,
                   float alpha, int mode);

// Fills the w x h rectangle at (x, y), clipped to the bitmap.
void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color,
                   float alpha, int mode);

// Blends one colour onto one pixel with a mode and a weight; exposed for
// the tests of the blend arithmetic.
LICE_pixel LICE_BlendPixel(LICE_pixel dest, LICE_pixel src, float alpha, int mode);

// PNG decoding into bmp (resized) or, when bmp is null, into a new
// LICE_MemBitmap the caller owns. Null when the data is not a usable PNG.
LICE_IBitmap* LICE_LoadPNGFromMemory(const void* data, int size, LICE_IBitmap* bmp = nullptr);
LICE_IBitmap* LICE_LoadPNG(const char* filename, LICE_IBitmap* bmp = nullptr);

// Writes bmp as an 8-bit RGBA PNG (alpha forced opaque unless wantAlpha).
bool LICE_WritePNG(const char* filename, const LICE_IBitmap* bmp, bool wantAlpha = true);
