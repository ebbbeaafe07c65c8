#pragma once
// Loads an AAX module as a host does (dlopen on Linux, LoadLibrary on
// Windows) and looks up its entry points.
#include <string>

#include "platform/aax/ACFEntry.h"

class AAXModule
{
public:
  explicit AAXModule(const std::string& path);
  ~AAXModule();
  AAXModule(const AAXModule&) = delete;
  AAXModule& operator=(const AAXModule&) = delete;

  bool IsLoaded() const { return mHandle != nullptr; }
  const std::string& Error() const { return mError; }
  // An exported symbol, null when missing.
  void* Symbol(const char* name) const;
  // ACFRegisterPlugin with the host's collection.
  AAX_Result Register(AAX_ICollection* collection) const;

private:
  void* mHandle = nullptr;
  std::string mError;
};
