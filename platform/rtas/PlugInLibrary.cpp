/*
 * Keeps one process group, the open count and the resource file name under one lock. Only the
 * first Open installs the host table, names the resource file and builds the group; later opens
 * only count. The Close that brings the count to 0 deletes the group and clears the view classes
 * and host table.
 */
#include "platform/rtas/PlugInLibrary.h"

#include <mutex>

namespace
{
std::mutex gLock;
CEffectGroup* gGroup = nullptr;
int gOpenCount = 0;
void* gModule = nullptr;
std::string gResourceFile;
}  // namespace

int32_t PlugInLibrary::Open(int32_t value, const DAEHostCalls* host, const char* modulePath)
{
  if (value != kWinPlugInOpenMagic) return -1;
  std::unique_lock<std::mutex> lock(gLock);
  if (gOpenCount == 0)
  {
    DAEHost::Set(host);
    gResourceFile = std::string(modulePath ? modulePath : "") + ".rsr";
    // The lock is released while NewPlugIn runs because NewPlugIn takes the same lock to install
    // its group.
    lock.unlock();
    const int32_t err = NewPlugIn();
    lock.lock();
    // A failed first open leaves the count at 0, so the next Open tries again from the start.
    if (err != noErr) return err;
  }
  ++gOpenCount;
  return noErr;
}

int32_t PlugInLibrary::Close()
{
  std::lock_guard<std::mutex> lock(gLock);
  if (gOpenCount == 0) return -1;
  if (--gOpenCount == 0)
  {
    delete gGroup;
    gGroup = nullptr;
    CPlugInView::ClearClasses();
    DAEHost::Set(nullptr);
  }
  return noErr;
}

int32_t PlugInLibrary::NewPlugIn()
{
  CEffectGroup* group = nullptr;
  try
  {
    group = CreateProcessGroup();
    if (!group) return kNoProcessGroupErr;
    group->Initialize();
  }
  catch (...)
  {
    delete group;
    return kPlugInOpenErr;
  }
  std::lock_guard<std::mutex> lock(gLock);
  // A group built by an earlier NewPlugIn is deleted and replaced.
  delete gGroup;
  gGroup = group;
  return noErr;
}

CEffectGroup* PlugInLibrary::GetGroup()
{
  std::lock_guard<std::mutex> lock(gLock);
  return gGroup;
}

void PlugInLibrary::SetModule(void* module)
{
  gModule = module;
}

void* PlugInLibrary::GetModule()
{
  return gModule;
}

std::string PlugInLibrary::ResourceFileName()
{
  std::lock_guard<std::mutex> lock(gLock);
  return gResourceFile;
}
