/*
 * Keeps the open pools as a stack; Add hands an object to the innermost one, and a destroyed pool
 * leaves the stack, then releases its objects.
 */
#include "platform/mac/NSAutoreleasePool.h"
#include <algorithm>
#include "platform/mac/MacStandIn.h"

namespace
{
std::vector<NSAutoreleasePool*> gPools;
} // namespace

NSAutoreleasePool::NSAutoreleasePool() { gPools.push_back(this); }

NSAutoreleasePool::~NSAutoreleasePool()
{
  gPools.erase(std::remove(gPools.begin(), gPools.end(), this), gPools.end());
  for (NSObject* o : mObjects) o->release();
}

void NSAutoreleasePool::Add(NSObject* object)
{
  if (gPools.empty())
  {
    MacStandIn::Log("autorelease without a pool");
    return;
  }
  gPools.back()->mObjects.push_back(object);
}
