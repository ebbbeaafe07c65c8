#pragma once
// CoreGraphics as the Mac editor calls it: contexts, colour spaces, images,
// the main display's cursor. Contexts keep what was drawn into them so that
// tests can look at the picture.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef double CGFloat;
// Plain C structures, without initialisers, as the system declares them.
struct CGPoint { CGFloat x, y; };
struct CGSize { CGFloat width, height; };
struct CGRect { CGPoint origin; CGSize size; };
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect { { x, y }, { w, h } }; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return CGSize { w, h }; }
inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return CGPoint { x, y }; }

typedef uint32_t CGBitmapInfo;
typedef uint32_t CGDirectDisplayID;
typedef int32_t CGError;
enum : CGBitmapInfo
{
  kCGImageAlphaNoneSkipFirst = 6,  // 32-bit pixels, first component unused
  kCGBitmapByteOrderDefault = 0,   // components in memory order, first component first
  kCGBitmapByteOrder32Little = 2 << 12,  // a little-endian 32-bit word per pixel
};
enum { kCGRenderingIntentDefault = 0 };

// One image as it was drawn: its pixels as 0x00RRGGBB words, top row first.
struct CGDrawnImage
{
  int width = 0, height = 0;
  CGRect dest {};
  std::vector<uint32_t> pixels;
};

struct CGContext
{
  std::vector<CGDrawnImage> drawn;
};
typedef CGContext* CGContextRef;

struct CGColorSpace { int fromProfile = 0; };
typedef CGColorSpace* CGColorSpaceRef;
struct CGDataProvider { const void* data = nullptr; size_t size = 0; };
typedef CGDataProvider* CGDataProviderRef;
struct CGImage
{
  size_t width = 0, height = 0, bytesPerRow = 0;
  CGBitmapInfo info = 0;
  const uint8_t* bytes = nullptr;
};
typedef CGImage* CGImageRef;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, size_t size);
typedef void* CMProfileRef;

// Appends a translation / scale to the context's transformation.
void CGContextTranslateCTM(CGContextRef ctx, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContextRef ctx, CGFloat sx, CGFloat sy);
// A user-space size in device pixels: 2 x 2 for 1 x 1 on a double-density display.
CGSize CGContextConvertSizeToDeviceSpace(CGContextRef ctx, CGSize size);
// Draws image scaled into rect; here the pixels are kept with the context.
void CGContextDrawImage(CGContextRef ctx, CGRect rect, CGImageRef image);

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
// A colour space from a ColorSync profile.
CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(CMProfileRef profile);
void CGColorSpaceRelease(CGColorSpaceRef space);
// ColorSync: the system's display profile; closed again with CMCloseProfile.
int32_t CMGetSystemProfile(CMProfileRef* profile);
int32_t CMCloseProfile(CMProfileRef profile);

// A provider over caller-owned bytes (no copy).
CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release);
void CGDataProviderRelease(CGDataProviderRef provider);
// An image over a provider's bytes; null when the description is refused.
CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo info,
                         CGDataProviderRef provider, const CGFloat* decode, bool shouldInterpolate,
                         int intent);
void CGImageRelease(CGImageRef image);

CGDirectDisplayID CGMainDisplayID();
// 0 on success.
CGError CGDisplayHideCursor(CGDirectDisplayID display);
CGError CGDisplayShowCursor(CGDirectDisplayID display);
// Moves the cursor to a point counted from the display's top left.
CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point);
size_t CGDisplayPixelsHigh(CGDirectDisplayID display);
