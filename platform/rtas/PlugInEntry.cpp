// The module's entry points, compiled into the module itself (not into a
// library) so that the linker keeps the exports.
#include <cstdint>
#include <string>

#include "platform/rtas/PlugInLibrary.h"

#ifdef _WIN32
#include <windows.h>
#define ORV_RTAS_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define ORV_RTAS_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace
{
std::string ModulePath()
{
#ifdef _WIN32
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA((HMODULE) PlugInLibrary::GetModule(), path, MAX_PATH);
  return (n > 0 && n < MAX_PATH) ? std::string(path, n) : std::string();
#else
  Dl_info info {};
  return (dladdr((void*) &ModulePath, &info) && info.dli_fname) ? std::string(info.dli_fname) : std::string();
#endif
}
}  // namespace

#ifdef _WIN32
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  if (reason == DLL_PROCESS_ATTACH) PlugInLibrary::SetModule((void*) instance);
  return TRUE;
}
#endif

ORV_RTAS_EXPORT int32_t WinPlugInOpen(int32_t value, const DAEHostCalls* host)
{
  try
  {
    return PlugInLibrary::Open(value, host, ModulePath().c_str());
  }
  catch (...)
  {
    return kPlugInOpenErr;
  }
}

ORV_RTAS_EXPORT int32_t WinPlugInClose()
{
  return PlugInLibrary::Close();
}

ORV_RTAS_EXPORT int32_t NewPlugIn()
{
  return PlugInLibrary::NewPlugIn();
}

// Selector 0: the library's process group; null for any other selector.
ORV_RTAS_EXPORT void* _PI_GetRoutineDescriptor(int32_t selector)
{
  return selector == 0 ? (void*) PlugInLibrary::GetGroup() : nullptr;
}
