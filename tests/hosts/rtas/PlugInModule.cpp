#include "tests/hosts/rtas/PlugInModule.h"

#ifdef _WIN32
#include <windows.h>

namespace
{
// Build paths are Unix paths; Wine maps drive Z: to the root.
std::string NativePath(const std::string& path)
{
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}
}  // namespace

PlugInModule::PlugInModule(const char* path)
{
  mHandle = (void*) LoadLibraryA(NativePath(path).c_str());
  if (!mHandle)
  {
    mError = "LoadLibrary failed: " + std::to_string(GetLastError());
    return;
  }
  HMODULE m = (HMODULE) mHandle;
  mOpen = (int32_t(*)(int32_t, const DAEHostCalls*)) (void*) GetProcAddress(m, "WinPlugInOpen");
  mClose = (int32_t(*)()) (void*) GetProcAddress(m, "WinPlugInClose");
  mDescriptor = (void* (*) (int32_t))(void*) GetProcAddress(m, "_PI_GetRoutineDescriptor");
  if (!IsLoaded()) mError = "an entry point is missing";
}

PlugInModule::~PlugInModule()
{
  if (mHandle) FreeLibrary((HMODULE) mHandle);
}
#else
extern "C" int32_t WinPlugInOpen(int32_t value, const DAEHostCalls* host);
extern "C" int32_t WinPlugInClose();
extern "C" void* _PI_GetRoutineDescriptor(int32_t selector);

PlugInModule::PlugInModule(const char*)
{
  mOpen = WinPlugInOpen;
  mClose = WinPlugInClose;
  mDescriptor = _PI_GetRoutineDescriptor;
}

PlugInModule::~PlugInModule() = default;
#endif
