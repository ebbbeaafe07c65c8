/*
 * Binds the three entry points the tests call. On Windows, the constructor loads the library at
 * the path and looks each entry up by its exported name, keeping the library's error or a
 * missing-entry message. Elsewhere, the path is ignored and the linked functions are taken
 * directly.
 */
#include "tests/hosts/rtas/PlugInModule.h"

#ifdef _WIN32
PlugInModule::PlugInModule(const char* path) : mLibrary(new SharedLibrary(path))
{
  if (!mLibrary->IsLoaded())
  {
    mError = mLibrary->Error();
    return;
  }
  mOpen = (int32_t(*)(int32_t, const DAEHostCalls*)) mLibrary->Symbol("WinPlugInOpen");
  mClose = (int32_t(*)()) mLibrary->Symbol("WinPlugInClose");
  mDescriptor = (void* (*) (int32_t)) mLibrary->Symbol("_PI_GetRoutineDescriptor");
  // IsLoaded needs all three pointers, so any single missing symbol is reported.
  if (!IsLoaded()) mError = "an entry point is missing";
}

PlugInModule::~PlugInModule() = default;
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
