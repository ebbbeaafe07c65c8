/*
 * Keeps the process-wide registry of view classes, a map from name to creator guarded by one mutex
 * for registration, lookup and clearing.
 */
#include "platform/rtas/CPlugInView.h"

#include <map>
#include <mutex>

namespace
{
std::mutex gLock;
// A function-local static, so the map is built on first use, before any registration reaches it.
std::map<std::string, CPlugInView::Creator>& Classes()
{
  static std::map<std::string, CPlugInView::Creator> classes;
  return classes;
}
}  // namespace

bool CPlugInView::RegisterClass(const char* name, Creator creator)
{
  if (!name || !creator) return false;
  std::lock_guard<std::mutex> lock(gLock);
  // Registering a name again replaces its creator.
  Classes()[name] = creator;
  return true;
}

CPlugInView* CPlugInView::CreateOfClass(const std::string& name)
{
  Creator creator = nullptr;
  {
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Classes().find(name);
    if (it != Classes().end()) creator = it->second;
  }
  // The creator runs after the lock is released, so a creator may use the registry itself without
  // deadlocking.
  return creator ? creator() : nullptr;
}

void CPlugInView::ClearClasses()
{
  std::lock_guard<std::mutex> lock(gLock);
  Classes().clear();
}
