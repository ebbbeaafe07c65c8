#pragma once
// A scope that releases what was autoreleased inside it.
#include <vector>
#include "platform/mac/NSObject.h"

// Releases what was autoreleased while it was the innermost pool.
class NSAutoreleasePool
{
public:
  NSAutoreleasePool();
  ~NSAutoreleasePool();
  NSAutoreleasePool(const NSAutoreleasePool&) = delete;
  NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;
  static void Add(NSObject* object);

private:
  std::vector<NSObject*> mObjects;
};
