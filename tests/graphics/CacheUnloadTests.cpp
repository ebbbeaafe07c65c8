// The process-wide caches release their contents when the library unloads.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include "platform/lice/lice.h"

namespace {

int sDeleted = 0;

class CountingBitmap : public LICE_MemBitmap
{
public:
  CountingBitmap() : LICE_MemBitmap(2, 2) {}
  ~CountingBitmap() override { ++sDeleted; }
};

} // namespace

TEST(CacheUnload, UnloadingTheModuleDeletesEveryCachedImage)
{
  void* module = dlopen(ORV_CACHE_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto add = (void (*)(LICE_IBitmap*, int)) dlsym(module, "ProbeAddBitmap");
  auto entries = (int (*)()) dlsym(module, "ProbeEntries");
  ASSERT_TRUE(add && entries);
  add(new CountingBitmap, 1);
  add(new CountingBitmap, 1);  // a second add under the same id is kept too
  add(new CountingBitmap, 2);
  EXPECT_EQ(entries(), 3);
  EXPECT_EQ(sDeleted, 0);
  ASSERT_EQ(dlclose(module), 0);
  EXPECT_EQ(sDeleted, 3);
}
