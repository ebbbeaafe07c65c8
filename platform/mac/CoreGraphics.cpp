/*
 * Implements the CoreGraphics and ColorSync calls by logging them and answering from the script,
 * while a context keeps a copy of each image drawn into it. Images are built over a data
 * provider's bytes without copying, and drawing turns those bytes into 0x00RRGGBB words. Colour
 * spaces, providers and images count in "cg", and open profiles in "profile", from creation to
 * release.
 */
#include "platform/mac/CoreGraphics.h"
#include <cstring>
#include "platform/mac/MacStandIn.h"

void CGContextTranslateCTM(CGContextRef, CGFloat tx, CGFloat ty)
{
  MacStandIn::Logf("CGContextTranslateCTM %g %g", tx, ty);
}

void CGContextScaleCTM(CGContextRef, CGFloat sx, CGFloat sy)
{
  MacStandIn::Logf("CGContextScaleCTM %g %g", sx, sy);
}

CGSize CGContextConvertSizeToDeviceSpace(CGContextRef, CGSize size)
{
  const double s = MacStandIn::GetScript().displayScale;
  return CGSizeMake(size.width * s, size.height * s);
}

void CGContextDrawImage(CGContextRef ctx, CGRect rect, CGImageRef image)
{
  MacStandIn::Logf("CGContextDrawImage %g %g %g %g %zux%zu", rect.origin.x, rect.origin.y, rect.size.width,
                   rect.size.height, image ? image->width : 0, image ? image->height : 0);
  // The call is logged even when the context or image is null, with 0x0 as the size.
  if (!ctx || !image) return;
  CGDrawnImage d;
  d.width = (int) image->width;
  d.height = (int) image->height;
  d.dest = rect;
  // rect is only recorded; pixels are copied at the image's own size, not scaled into it.
  d.pixels.resize(image->width * image->height);
  const bool little = (image->info & kCGBitmapByteOrder32Little) != 0;
  for (size_t y = 0; y < image->height; ++y)
  {
    // Rows are bytesPerRow apart, so padding at the end of a row is skipped; each pixel is read as
    // 4 bytes, the 32 bits CGImageCreate requires.
    const uint8_t* row = image->bytes + y * image->bytesPerRow;
    for (size_t x = 0; x < image->width; ++x)
    {
      // Little-endian words store B, G, R, unused, so bytes 30 20 10 FF give 0x102030; the default
      // order stores unused, R, G, B, so FF 10 20 30 gives the same word.
      const uint8_t* p = row + x * 4;
      // Skip-first: the first component in the pixel's order is unused.
      const uint32_t rgb = little ? ((uint32_t) p[2] << 16 | (uint32_t) p[1] << 8 | p[0])
                                  : ((uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3]);
      d.pixels[y * image->width + x] = rgb;
    }
  }
  ctx->drawn.push_back(std::move(d));
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB()
{
  MacStandIn::Log("CGColorSpaceCreateDeviceRGB");
  ++MacStandIn::LiveCounter("cg");
  return new CGColorSpace;
}

CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(CMProfileRef profile)
{
  MacStandIn::Log("CGColorSpaceCreateWithPlatformColorSpace");
  // A null profile returns null without touching the live count.
  if (!profile) return nullptr;
  ++MacStandIn::LiveCounter("cg");
  CGColorSpace* s = new CGColorSpace;
  s->fromProfile = 1;
  return s;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
  if (!space) return;
  --MacStandIn::LiveCounter("cg");
  delete space;
}

namespace
{
int gProfile = 0;
} // namespace

int32_t CMGetSystemProfile(CMProfileRef* profile)
{
  MacStandIn::Log("CMGetSystemProfile");
  // Without a scripted system profile the out value is nulled and -1 returned; closing that null
  // profile changes no count.
  if (!MacStandIn::GetScript().systemProfileAvailable)
  {
    *profile = nullptr;
    return -1;
  }
  *profile = &gProfile;
  ++MacStandIn::LiveCounter("profile");
  return 0;
}

int32_t CMCloseProfile(CMProfileRef profile)
{
  if (profile) --MacStandIn::LiveCounter("profile");
  return 0;
}

CGDataProviderRef CGDataProviderCreateWithData(void*, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback)
{
  ++MacStandIn::LiveCounter("cg");
  CGDataProvider* p = new CGDataProvider;
  // Only the pointer is kept, so the bytes must outlive the provider and any image made from it.
  p->data = data;
  p->size = size;
  return p;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
  if (!provider) return;
  --MacStandIn::LiveCounter("cg");
  delete provider;
}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo info,
                         CGDataProviderRef provider, const CGFloat*, bool shouldInterpolate, int intent)
{
  MacStandIn::Logf("CGImageCreate %zu %zu %zu %zu %zu %u %d %d", width, height, bitsPerComponent, bitsPerPixel,
                   bytesPerRow, (unsigned) info, shouldInterpolate ? 1 : 0, intent);
  // Width 10, height 5 and bytesPerRow 40 need at least 200 provider bytes; 39 bytes per row or
  // 199 bytes give null, with no count taken.
  if (MacStandIn::GetScript().imageCreateFails || !space || !provider || bitsPerPixel != 32 ||
      bytesPerRow < width * 4 || provider->size < bytesPerRow * height)
    return nullptr;
  ++MacStandIn::LiveCounter("cg");
  CGImage* im = new CGImage;
  im->width = width;
  im->height = height;
  im->bytesPerRow = bytesPerRow;
  im->info = info;
  // The image reads the provider's bytes directly, so it stays usable after the provider is
  // released while those bytes live.
  im->bytes = (const uint8_t*) provider->data;
  return im;
}

void CGImageRelease(CGImageRef image)
{
  if (!image) return;
  --MacStandIn::LiveCounter("cg");
  delete image;
}

CGDirectDisplayID CGMainDisplayID() { return 1; }

CGError CGDisplayHideCursor(CGDirectDisplayID)
{
  MacStandIn::Log("CGDisplayHideCursor");
  // A scripted failure reports 1000; moving the cursor always reports 0.
  return MacStandIn::GetScript().cursorCallsFail ? 1000 : 0;
}

CGError CGDisplayShowCursor(CGDirectDisplayID)
{
  MacStandIn::Log("CGDisplayShowCursor");
  return MacStandIn::GetScript().cursorCallsFail ? 1000 : 0;
}

CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID, CGPoint point)
{
  MacStandIn::Logf("CGDisplayMoveCursorToPoint %g %g", point.x, point.y);
  return 0;
}

size_t CGDisplayPixelsHigh(CGDirectDisplayID) { return (size_t) MacStandIn::GetScript().mainDisplayHeight; }
