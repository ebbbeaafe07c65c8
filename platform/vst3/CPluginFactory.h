#pragma once
// The module's plug-in factory: factory information and the registered
// classes with their creation functions. One factory at a time is the
// module's own (Acquire/Publish); it forgets itself at its last release, so
// a later request builds a new one.
#include <atomic>
#include <vector>

#include "platform/vst3/IPluginFactory3.h"

namespace Steinberg
{
// Creates an object with one reference, or null; context is the one given
// at registration.
using CreateFunction = FUnknown* (*) (void* context);

class CPluginFactory : public IPluginFactory3
{
public:
  explicit CPluginFactory(const PFactoryInfo& info);
  virtual ~CPluginFactory() = default;
  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  // Adds a class; false for a null creation function.
  bool registerClass(const PClassInfo2& info, CreateFunction create, void* context = nullptr);

  // The module's factory with a reference added for the caller, or null.
  static CPluginFactory* Acquire();
  // Makes factory the module's one and returns it. When another was
  // published meanwhile, that one is returned (with a reference added) and
  // factory is released.
  static CPluginFactory* Publish(CPluginFactory* factory);

  // ---- FUnknown
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // ---- IPluginFactory, IPluginFactory2, IPluginFactory3
  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
  int32 PLUGIN_API countClasses() override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
  // Null in *obj and kNoInterface on every failure.
  tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
  struct ClassEntry
  {
    PClassInfo2 info;
    CreateFunction create;
    void* context;
  };

  const ClassEntry* GetEntry(int32 index) const;

  std::atomic<uint32> mRefCount { 1 };
  PFactoryInfo mFactoryInfo {};
  std::vector<ClassEntry> mClasses;
};
}  // namespace Steinberg
