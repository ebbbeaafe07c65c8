/*
 * Keeps the module handle in one atomic pointer that any thread may set or read.
 */
#include "framework/ModuleHandle.h"

#include <atomic>

namespace
{
std::atomic<void*> gPlugModule{nullptr};
}

void SetPlugModuleHandle(void* module)
{
  gPlugModule.store(module);
}

void* GetPlugModuleHandle()
{
  return gPlugModule.load();
}
