/*
 * Loads the library, calls the platform's entry function and looks up GetPluginFactory, recording
 * a load or lookup failure in mError. The destructor calls the exit function before the
 * SharedLibrary member unloads the library.
 */
#include "tests/hosts/vst3/PluginModule.h"

PluginModule::PluginModule(const std::string& path) : mLibrary(path)
{
  if (!mLibrary.IsLoaded())
  {
    mError = mLibrary.Error();
    return;
  }
#ifdef _WIN32
  using Entry = bool (*)();
  // Without InitDll the module counts as entered; elsewhere a missing ModuleEntry leaves mEntered
  // false.
  if (Entry init = (Entry) Symbol("InitDll"))
    mEntered = init();
  else
    mEntered = true;
#else
  using Entry = bool (*)(void*);
  if (Entry entry = (Entry) Symbol("ModuleEntry")) mEntered = entry(mLibrary.Handle());
#endif
  mGetFactory = (Steinberg::IPluginFactory*(PLUGIN_API*) ()) Symbol("GetPluginFactory");
  if (!mGetFactory) mError = "GetPluginFactory is not exported";
}

// The exit call before the library unloads.
PluginModule::~PluginModule()
{
  if (!mLibrary.IsLoaded()) return;
  using Exit = bool (*)();
#ifdef _WIN32
  if (Exit exitDll = (Exit) Symbol("ExitDll")) exitDll();
#else
  if (Exit exit = (Exit) Symbol("ModuleExit")) exit();
#endif
}

Steinberg::IPluginFactory* PluginModule::GetFactory() const
{
  return mGetFactory ? mGetFactory() : nullptr;
}
