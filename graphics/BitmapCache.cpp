/*
 * Keeps one lazily built cache of decoded images, keyed by id, behind a mutex. The public static
 * calls all lock it before touching the list. Lookup is a linear scan, and the first entry with an
 * id wins.
 */
#include "graphics/BitmapCache.h"

#include "platform/lice/lice.h"

BitmapCache& BitmapCache::Instance()
{
  static BitmapCache sCache;
  return sCache;
}

// The caller must already hold mMutex.
LICE_IBitmap* BitmapCache::FindLocked(int id) const
{
  for (int i = 0; i < mEntries.GetSize(); ++i)
  {
    const Entry* e = mEntries.Get(i);
    if (e->mID == id) return e->mImage;
  }
  return nullptr;
}

LICE_IBitmap* BitmapCache::Find(int id)
{
  BitmapCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  return c.FindLocked(id);
}

LICE_IBitmap* BitmapCache::FindOrAdd(int id, const std::function<LICE_IBitmap*()>& decode)
{
  BitmapCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  // decode runs while the mutex is held, so lookups from other threads wait until it finishes.
  if (LICE_IBitmap* image = c.FindLocked(id)) return image;
  LICE_IBitmap* image = decode();
  if (image) c.mEntries.Add(new Entry { id, image });
  return image;
}

void BitmapCache::Add(LICE_IBitmap* image, int id)
{
  BitmapCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  // No duplicate check is made; a later entry under an existing id is never found, but it is still
  // freed by the destructor.
  c.mEntries.Add(new Entry { id, image });
}

int BitmapCache::NEntries()
{
  BitmapCache& c = Instance();
  WDL_MutexLock lock(&c.mMutex);
  return c.mEntries.GetSize();
}

BitmapCache::~BitmapCache()
{
  WDL_MutexLock lock(&mMutex);
  // Walks backwards so that each deletion leaves the remaining indices valid. Delete with true
  // also frees the Entry itself.
  for (int i = mEntries.GetSize() - 1; i >= 0; --i)
  {
    Entry* e = mEntries.Get(i);
    delete e->mImage;
    mEntries.Delete(i, true);
  }
  mEntries.Free();
}
