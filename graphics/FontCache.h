#pragma once
// Process-wide cache of fonts keyed by size, angle, style and face name,
// shared by every editor. It owns the fonts; they live until the library is
// unloaded. Colour, alignment and quality are not part of the key.
#include "platform/wdl/mutex.h"
#include "platform/wdl/ptrlist.h"

class LICE_CachedFont;
struct IText;

class FontCache
{
public:
  // First font added under the text's key, or null.
  static LICE_CachedFont* Find(const IText* text);
  // Appends an entry under the text's key; the cache takes ownership of font.
  static void Add(LICE_CachedFont* font, const IText* text);
  static int NEntries();

  ~FontCache();  // runs when the library is unloaded

private:
  struct Entry
  {
    int mSize;
    int mAngle;
    int mStyle;
    char mFace[32];
    LICE_CachedFont* mFont;
  };

  FontCache() = default;
  static FontCache& Instance();

  WDL_Mutex mMutex;
  WDL_PtrList<Entry> mEntries;
};
