#pragma once
// The module's entry points and its handle. A host calls InitDll/ExitDll
// (Windows) or ModuleEntry/ModuleExit (Linux) around its use of the module;
// every pair may repeat and nest. GetPluginFactory is defined by the plug-in.
#include "platform/vst3/IPluginFactory.h"

#ifdef _WIN32
#define ORV_VST3_EXPORT  // the exports are listed in platform/vst3/exports.def
#else
#define ORV_VST3_EXPORT __attribute__((visibility("default")))
#endif

extern "C"
{
  // The module's factory with one reference for the caller, or null.
  ORV_VST3_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

#ifdef _WIN32
  bool InitDll();
  bool ExitDll();
#else
  ORV_VST3_EXPORT bool ModuleEntry(void* sharedLibraryHandle);
  ORV_VST3_EXPORT bool ModuleExit();
#endif
}

// The module's instance handle (Windows, kept from DllMain) or its dlopen
// handle (Linux, while a host holds the module entered); null otherwise.
void* GetPluginModuleHandle();
