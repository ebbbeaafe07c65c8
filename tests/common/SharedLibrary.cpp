/*
 * Loads a module by path with the platform loader, keeps the handle for symbol lookups, and
 * unloads it in the destructor. A failed load leaves the handle null and records a message; Symbol
 * then returns null.
 */
#include "tests/common/SharedLibrary.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

SharedLibrary::SharedLibrary(const std::string& path)
{
#ifdef _WIN32
  // Build paths are Unix paths; Wine maps drive Z: to the root.
  std::string native = path;
  if (!native.empty() && native[0] == '/')
  {
    // For example, /opt/x.dll becomes Z:\opt\x.dll; a path not starting with a slash is passed as
    // it is.
    native = "Z:" + native;
    for (char& c : native)
      if (c == '/') c = '\\';
  }
  mHandle = (void*) LoadLibraryA(native.c_str());
  if (!mHandle) mError = "LoadLibrary failed: " + std::to_string(GetLastError());
#else
  // RTLD_NOW resolves every symbol at load, so a missing import fails here; RTLD_LOCAL keeps its
  // symbols out of later lookups by other modules.
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* e = dlerror();
    mError = e ? e : "dlopen failed";
  }
#endif
}

SharedLibrary::~SharedLibrary()
{
  if (!mHandle) return;
#ifdef _WIN32
  FreeLibrary((HMODULE) mHandle);
#else
  dlclose(mHandle);
#endif
}

void* SharedLibrary::Symbol(const char* name) const
{
  if (!mHandle) return nullptr;
#ifdef _WIN32
  return (void*) GetProcAddress((HMODULE) mHandle, name);
#else
  return dlsym(mHandle, name);
#endif
}
