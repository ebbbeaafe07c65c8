#pragma once
// The plug-in module as the host opens it: on Windows the DLL loaded and its
// exported entries looked up; natively the same entries linked in.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtas/CEffectGroup.h"
#include "platform/rtas/DAEHost.h"
#include "tests/common/SharedLibrary.h"

class PlugInModule
{
public:
  explicit PlugInModule(const char* path);
  ~PlugInModule();
  PlugInModule(const PlugInModule&) = delete;
  PlugInModule& operator=(const PlugInModule&) = delete;

  bool IsLoaded() const { return mOpen && mClose && mDescriptor; }
  const std::string& Error() const { return mError; }

  int32_t Open(int32_t value, const DAEHostCalls* host) { return mOpen(value, host); }
  int32_t Close() { return mClose(); }
  // The library's group, null while the plug-in is not open.
  CEffectGroup* Group() { return (CEffectGroup*) mDescriptor(0); }
  void* Descriptor(int32_t selector) { return mDescriptor(selector); }

private:
  std::unique_ptr<SharedLibrary> mLibrary;  // Windows: the loaded DLL
  int32_t (*mOpen)(int32_t, const DAEHostCalls*) = nullptr;
  int32_t (*mClose)() = nullptr;
  void* (*mDescriptor)(int32_t) = nullptr;
  std::string mError;
};
