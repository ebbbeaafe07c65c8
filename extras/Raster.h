#pragma once
// Pixel work the LICE layer has no call for: filled convex shapes, filtered
// sampling, turned and scaled copies. Everything is clipped to the bitmap.
#include "platform/lice/lice.h"

// Blends colour into the pixel at (x, y) when it lies inside bmp.
void RasterPut(LICE_IBitmap* bmp, int x, int y, LICE_pixel color, float alpha, int mode);

// Fills the convex polygon through the n points, sampling each pixel centre.
void RasterFillConvex(LICE_IBitmap* bmp, const double* x, const double* y, int n, LICE_pixel color, float alpha,
                      int mode);

// Fills the disc of radius r about (cx, cy).
void RasterFillDisc(LICE_IBitmap* bmp, double cx, double cy, double r, LICE_pixel color, float alpha, int mode);

// Bilinear sample of src at (x, y) in pixel units (pixel centres at +0.5);
// outside the image the colour fades to transparent.
LICE_pixel RasterSample(const LICE_IBitmap* src, double x, double y);

// src turned by angle (radians, clockwise) about its point (px, py), which
// lands on (dx, dy) of dest; each covered pixel blended with alpha and mode.
void RasterRotatedBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, double px, double py, double dx, double dy,
                       double angle, float alpha, int mode);

// dest (already sized) filled with a filtered scaling of src.
void RasterScale(LICE_IBitmap* dest, const LICE_IBitmap* src);
