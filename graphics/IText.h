#pragma once
// A text style: face, pixel size, colours, style, alignment, angle, quality
// and the cached font found for it.
#include <cstring>
#include "framework/IPlugStructs.h"

class LICE_IFont;

struct IText
{
  enum EStyle { kStyleNormal = 0, kStyleBold = 1, kStyleItalic = 2 };
  enum EAlign { kAlignNear = 0, kAlignCenter = 1, kAlignFar = 2 };
  enum EQuality { kQualityDefault = 0, kQualityNonAntiAliased = 1, kQualityAntiAliased = 2, kQualityClearType = 3 };

#ifdef __APPLE__
  static constexpr int kDefaultPixelSize = 11;
#else
  static constexpr int kDefaultPixelSize = 12;
#endif

  char mFaceName[32] = "Arial";
  int mPixelSize = kDefaultPixelSize;
  IColor mTextColor = kDefaultTextColor;
  IColor mEntryBackColor = kDefaultTextEntryBackColor;
  IColor mEntryTextColor = kDefaultTextEntryTextColor;
  int mFontStyle = kStyleNormal;
  int mAlignment = kAlignCenter;
  int mAngle = 0;  // degrees
  int mRenderQuality = kQualityDefault;
  LICE_IFont* mFontHandle = nullptr;  // owned by the font cache

  IText() = default;
  IText(int size, const IColor* color = nullptr, const char* face = nullptr, int style = kStyleNormal,
        int align = kAlignCenter, int angle = 0, int quality = kQualityDefault)
    : mPixelSize(size), mFontStyle(style), mAlignment(align), mAngle(angle), mRenderQuality(quality)
  {
    if (color) mTextColor = *color;
    if (face) SetFace(face);
  }

  // Bounded copy of the face name.
  void SetFace(const char* face)
  {
    std::strncpy(mFaceName, face ? face : "", sizeof(mFaceName) - 1);
    mFaceName[sizeof(mFaceName) - 1] = 0;
  }
};
