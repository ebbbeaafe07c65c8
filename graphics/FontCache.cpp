/*
 * Keeps one lazily built cache of fonts behind a mutex. Each entry records the pixel size, angle,
 * style and face name of the IText it was added with. Find returns the first entry whose four
 * fields all match.
 */
#include "graphics/FontCache.h"

#include <cstring>
#include "graphics/IText.h"
#include "platform/lice/lice.h"

FontCache& FontCache::Instance()
{
  static FontCache sCache;
  return sCache;
}

LICE_CachedFont* FontCache::Find(const IText* text)
{
  // A null text neither matches nor adds anything.
  if (!text) return nullptr;
  FontCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  for (int i = 0; i < c.mEntries.GetSize(); ++i)
  {
    const Entry* e = c.mEntries.Get(i);
    // The face comparison is bounded by the stored field's 32 bytes.
    if (e->mSize == text->mPixelSize && e->mAngle == text->mAngle && e->mStyle == text->mFontStyle &&
        std::strncmp(e->mFace, text->mFaceName, sizeof(e->mFace)) == 0)
      return e->mFont;
  }
  return nullptr;
}

void FontCache::Add(LICE_CachedFont* font, const IText* text)
{
  if (!text) return;
  // The entry is filled before locking, so only the append happens under the mutex.
  Entry* e = new Entry {};
  e->mSize = text->mPixelSize;
  e->mAngle = text->mAngle;
  e->mStyle = text->mFontStyle;
  std::memcpy(e->mFace, text->mFaceName, sizeof(e->mFace));
  // Forces a terminator, so a longer face name is stored cut to 31 characters.
  e->mFace[sizeof(e->mFace) - 1] = 0;
  e->mFont = font;
  FontCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  c.mEntries.Add(e);
}

int FontCache::NEntries()
{
  FontCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  return c.mEntries.GetSize();
}

FontCache::~FontCache()
{
  WDL_MutexLock lock(&mMutex);
  for (int i = mEntries.GetSize() - 1; i >= 0; --i)
  {
    Entry* e = mEntries.Get(i);
    delete e->mFont;
    mEntries.Delete(i, true);
  }
  mEntries.Free();
}
