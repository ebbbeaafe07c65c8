#include "tests/hosts/vst3/PluginModule.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace
{
#ifdef _WIN32
// Build paths are Unix paths; Wine maps drive Z: to the root.
std::string NativePath(const std::string& path)
{
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}
#endif
}  // namespace

PluginModule::PluginModule(const std::string& path)
{
#ifdef _WIN32
  mHandle = (void*) LoadLibraryA(NativePath(path).c_str());
  if (!mHandle)
  {
    mError = "LoadLibrary failed: " + std::to_string(GetLastError());
    return;
  }
  using Entry = bool (*)();
  if (Entry init = (Entry) Symbol("InitDll"))
    mEntered = init();
  else
    mEntered = true;
#else
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle)
  {
    const char* e = dlerror();
    mError = e ? e : "dlopen failed";
    return;
  }
  using Entry = bool (*)(void*);
  if (Entry entry = (Entry) Symbol("ModuleEntry")) mEntered = entry(mHandle);
#endif
  mGetFactory = (Steinberg::IPluginFactory*(PLUGIN_API*) ()) Symbol("GetPluginFactory");
  if (!mGetFactory) mError = "GetPluginFactory is not exported";
}

PluginModule::~PluginModule()
{
  if (!mHandle) return;
  using Exit = bool (*)();
#ifdef _WIN32
  if (Exit exitDll = (Exit) Symbol("ExitDll")) exitDll();
  FreeLibrary((HMODULE) mHandle);
#else
  if (Exit exit = (Exit) Symbol("ModuleExit")) exit();
  dlclose(mHandle);
#endif
}

Steinberg::IPluginFactory* PluginModule::GetFactory() const
{
  return mGetFactory ? mGetFactory() : nullptr;
}

void* PluginModule::Symbol(const char* name) const
{
  if (!mHandle) return nullptr;
#ifdef _WIN32
  return (void*) GetProcAddress((HMODULE) mHandle, name);
#else
  return dlsym(mHandle, name);
#endif
}
