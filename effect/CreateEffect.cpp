#include "effect/CreateEffect.h"

#include <mutex>
#include <new>

#include "effect/DravoltOrvandel.h"

namespace
{
// Constant-initialised, so it exists before any host thread calls in.
std::mutex gCreationLock;
}  // namespace

DravoltOrvandel* CreateEffect(const IPlugInstanceInfo& info)
{
  std::lock_guard<std::mutex> lock(gCreationLock);
  return new (std::nothrow) DravoltOrvandel(info);
}
