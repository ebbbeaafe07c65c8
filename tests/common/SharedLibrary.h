#pragma once
// A module loaded as a host loads it: dlopen on Linux, LoadLibrary on
// Windows (a Unix build path is mapped to Wine's drive Z:); unloaded on
// destruction.
#include <string>

class SharedLibrary
{
public:
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool IsLoaded() const { return mHandle != nullptr; }
  void* Handle() const { return mHandle; }
  // Why loading failed; empty when it did not.
  const std::string& Error() const { return mError; }
  // An exported symbol, null when missing.
  void* Symbol(const char* name) const;

private:
  void* mHandle = nullptr;
  std::string mError;
};
