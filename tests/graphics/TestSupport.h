#pragma once
// Helpers shared by the editor tests: synthetic images, a fake font and a
// control that counts its draws.
#include <string>
#include <vector>
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "platform/lice/lice.h"

// A file name in the temporary folder, unique to this process.
std::string TempPath(const char* name);

// PNG file bytes of bmp.
std::vector<unsigned char> EncodePNG(const LICE_IBitmap& bmp);

// Registers a synthetic w x h PNG under id whose pixel (x, y) is opaque
// (x & 255, y & 255, seed). The bytes live until the program ends.
void RegisterCoordinatePNG(int id, int w, int h, int seed = 0);

// A bitmap whose pixel (x, y) is opaque (x & 255, y & 255, 0).
void FillWithCoordinates(LICE_IBitmap* bmp, int seed = 0);

LICE_pixel PixelAt(const LICE_IBitmap* bmp, int x, int y);

// A font of fixed extent that records what it is asked to do.
class FakeFont : public LICE_IFont
{
public:
  FakeFont(int w, int h) : mW(w), mH(h) {}
  void SetTextColor(LICE_pixel c) override { mColor = c; }
  LICE_pixel GetTextColor() const override { return mColor; }
  int DrawText(LICE_IBitmap*, const char* str, int, LICE_RECT* rect, int flags) override
  {
    mFlags.push_back(flags);
    mTexts.push_back(str);
    mRects.push_back(*rect);
    if (flags & LICE_DT_CALCRECT)
    {
      rect->right = rect->left + mW;
      rect->bottom = rect->top + mH;
    }
    return mH;
  }

  int mW, mH;
  LICE_pixel mColor = 0;
  std::vector<int> mFlags;
  std::vector<std::string> mTexts;
  std::vector<LICE_RECT> mRects;
};

class CountingControl : public IControl
{
public:
  CountingControl(IPlugBase* plug, IRECT rect, int paramIdx = -1) : IControl(plug, rect, paramIdx) {}
  bool Draw(IGraphics*) override
  {
    ++mDraws;
    return true;
  }
  IRECT GetRedrawRect() const override { return mRedrawRect.Empty() ? mRect : mRedrawRect; }

  int mDraws = 0;
  IRECT mRedrawRect;
};
