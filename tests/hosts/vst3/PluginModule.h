#pragma once
// Loads a VST 3 module as a host does: dlopen and ModuleEntry on Linux,
// LoadLibrary and InitDll on Windows, then GetPluginFactory; the exit call
// and the unload on destruction.
#include <string>

#include "platform/vst3/IPluginFactory.h"
#include "tests/common/SharedLibrary.h"

class PluginModule
{
public:
  explicit PluginModule(const std::string& path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool IsLoaded() const { return mLibrary.IsLoaded() && mGetFactory != nullptr; }
  const std::string& Error() const { return mError; }
  // The entry call's answer (true when the module has none on this platform).
  bool Entered() const { return mEntered; }

  // The module's GetPluginFactory (the caller owns the reference).
  Steinberg::IPluginFactory* GetFactory() const;
  // An exported symbol, null when missing.
  void* Symbol(const char* name) const { return mLibrary.Symbol(name); }

private:
  SharedLibrary mLibrary;
  Steinberg::IPluginFactory*(PLUGIN_API* mGetFactory)() = nullptr;
  bool mEntered = false;
  std::string mError;
};
