#pragma once
// Process-wide cache of decoded images by resource id, shared by every
// editor. It owns the images; they live until the library is unloaded.
#include <functional>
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
  // The image under id; on a miss, decode() makes it and it is added (a
  // null image is not). One step under the cache's mutex, so threads that
  // miss the same id at once decode it once.
  static LICE_IBitmap* FindOrAdd(int id, const std::function<LICE_IBitmap*()>& decode);
  static int NEntries();

  ~BitmapCache();  // runs when the library is unloaded

private:
  struct Entry
  {
    int mID;
    LICE_IBitmap* mImage;
  };

  BitmapCache() = default;
  LICE_IBitmap* FindLocked(int id) const;
  static BitmapCache& Instance();

  WDL_Mutex mMutex;
  WDL_PtrList<Entry> mEntries;
};
