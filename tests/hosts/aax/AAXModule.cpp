#include "tests/hosts/aax/AAXModule.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

AAXModule::AAXModule(const std::string& path)
{
#ifdef _WIN32
  // Build paths are Unix paths; Wine maps drive Z: to the root.
  std::string native = path;
  if (!native.empty() && native[0] == '/')
  {
    native = "Z:" + native;
    for (char& c : native)
      if (c == '/') c = '\\';
  }
  mHandle = (void*) LoadLibraryA(native.c_str());
  if (!mHandle) mError = "LoadLibrary failed: " + std::to_string(GetLastError());
#else
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* e = dlerror();
    mError = e ? e : "dlopen failed";
  }
#endif
}

AAXModule::~AAXModule()
{
  if (!mHandle) return;
#ifdef _WIN32
  FreeLibrary((HMODULE) mHandle);
#else
  dlclose(mHandle);
#endif
}

void* AAXModule::Symbol(const char* name) const
{
  if (!mHandle) return nullptr;
#ifdef _WIN32
  return (void*) GetProcAddress((HMODULE) mHandle, name);
#else
  return dlsym(mHandle, name);
#endif
}

AAX_Result AAXModule::Register(AAX_ICollection* collection) const
{
  auto reg = (ACFRegisterPluginProc) Symbol("ACFRegisterPlugin");
  if (!reg) return AAX_ERROR_NULL_OBJECT;
  void* definition = nullptr;
  return reg(collection, &definition);
}
