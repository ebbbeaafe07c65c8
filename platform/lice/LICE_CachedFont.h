#pragma once
// A font that draws single-line text into any LICE bitmap. On Windows a GDI
// font renders the text; elsewhere the face is found through fontconfig and
// its glyphs are rasterised once with FreeType and kept.
#include <memory>
#include "platform/lice/LICE_IFont.h"

class LICE_CachedFont : public LICE_IFont
{
public:
  enum Quality
  {
    kQualityDefault = 0,
    kQualityNonAntialiased = 1,
    kQualityAntialiased = 2,
    kQualityClearType = 3,
  };

  LICE_CachedFont();
  ~LICE_CachedFont() override;
  LICE_CachedFont(const LICE_CachedFont&) = delete;
  LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

  // Opens the best match for the face name at a cell height (ascent plus
  // descent) of height pixels. False when no font could be opened.
  bool SetFromFace(const char* face, int height, bool bold, bool italic, int quality);

  void SetTextColor(LICE_pixel color) override;
  LICE_pixel GetTextColor() const override;
  int DrawText(LICE_IBitmap* bm, const char* str, int len, LICE_RECT* rect, int flags) override;

  // Resolved font file, on Windows the resolved face name (empty when none);
  // for diagnostics.
  const char* GetFilePath() const;

private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};
