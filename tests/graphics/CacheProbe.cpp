// A loadable module holding its own copy of the bitmap cache, to watch the
// cache empty itself when the module is unloaded.
#include "graphics/BitmapCache.h"

extern "C" __attribute__((visibility("default"))) void ProbeAddBitmap(LICE_IBitmap* image, int id)
{
  BitmapCache::Add(image, id);
}

extern "C" __attribute__((visibility("default"))) int ProbeEntries()
{
  return BitmapCache::NEntries();
}
