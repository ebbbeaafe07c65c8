/*
 * Holds a map from resource id to a byte pointer and size, guarded by one mutex, for registration,
 * removal and lookup from any thread. The map lives in a function-local static, so it is built on
 * first use.
 */
#include "graphics/headless/EmbeddedResources.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Registry
{
  std::mutex mLock;
  std::map<int, std::pair<const unsigned char*, size_t>> mItems;
};

Registry& GetRegistry()
{
  // A function-local static is constructed on the first call, so Registrar objects in other files'
  // static initialisers can add entries whatever the order of static initialisation.
  static Registry sRegistry;
  return sRegistry;
}

} // namespace

void EmbeddedResources::Add(int id, const unsigned char* data, size_t size)
{
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mLock);
  // Assignment through operator[] replaces any entry already under this id.
  r.mItems[id] = std::make_pair(data, size);
}

void EmbeddedResources::Remove(int id)
{
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mLock);
  r.mItems.erase(id);
}

bool EmbeddedResources::Find(int id, const unsigned char** data, size_t* size)
{
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mLock);
  auto it = r.mItems.find(id);
  // On a miss, data and size are left untouched; both pointers must be non-null.
  if (it == r.mItems.end()) return false;
  *data = it->second.first;
  *size = it->second.second;
  return true;
}
