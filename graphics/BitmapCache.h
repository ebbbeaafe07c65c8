#pragma once
// Process-wide cache of decoded images by resource id, shared by every
// editor. It owns the images; they live until the library is unloaded.
#include "platform/wdl/mutex.h"
#include "platform/wdl/ptrlist.h"

class LICE_IBitmap;

class BitmapCache
{
public:
  // First image added under id, or null.
  static LICE_IBitmap* Find(int id);
  // Appends an entry; the cache takes ownership of image.
  static void Add(LICE_IBitmap* image, int id);
  static int NEntries();

  ~BitmapCache();  // runs when the library is unloaded

private:
  struct Entry
  {
    int mID;
    LICE_IBitmap* mImage;
  };

  BitmapCache() = default;
  static BitmapCache& Instance();

  WDL_Mutex mMutex;
  WDL_PtrList<Entry> mEntries;
};
