// Module entry and exit: compiled into the plug-in module itself, not into a
// library, so the linker keeps the exports.
#include <atomic>

#include "framework/ModuleHandle.h"
#include "platform/vst3/PluginModule.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{
std::atomic<void*> gModuleHandle { nullptr };
std::atomic<int> gEntryCount { 0 };

bool Enter()
{
  ++gEntryCount;
  return true;
}

// False for an exit without a matching entry.
bool Leave()
{
  int n = gEntryCount.load();
  while (n > 0 && !gEntryCount.compare_exchange_weak(n, n - 1)) {}
  return n > 0;
}
}  // namespace

void* GetPluginModuleHandle()
{
  return gModuleHandle.load();
}

#ifdef _WIN32
extern "C"
{
  BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
  {
    if (reason == DLL_PROCESS_ATTACH)
    {
      gModuleHandle = (void*) instance;
      // The editor's window class and images belong to this module.
      SetPlugModuleHandle((void*) instance);
    }
    return TRUE;
  }

  bool InitDll() { return Enter(); }
  bool ExitDll() { return Leave(); }
}
#else
extern "C"
{
  bool ModuleEntry(void* sharedLibraryHandle)
  {
    if (gEntryCount.load() == 0) gModuleHandle = sharedLibraryHandle;
    return Enter();
  }

  bool ModuleExit()
  {
    const bool ok = Leave();
    if (ok && gEntryCount.load() == 0) gModuleHandle = nullptr;
    return ok;
  }
}
#endif
