#pragma once
// Base of the test host's own objects: FUnknown for one interface with a
// counted reference. The test owns the object; the count only shows whether
// the plug-in balanced its references.
#include <atomic>

#include "platform/vst3/FUnknown.h"

template <class Interface>
class HostObject : public Interface
{
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
  {
    if (!obj) return Steinberg::kInvalidArgument;
    if (Steinberg::UidEquals(iid, Steinberg::FUnknown::iid) || Steinberg::UidEquals(iid, Interface::iid))
    {
      *obj = static_cast<Interface*>(this);
      addRef();
      return Steinberg::kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefs; }
  Steinberg::uint32 PLUGIN_API release() override { return --mRefs; }

  // References the plug-in holds beyond the test's own.
  int Refs() const { return (int) mRefs.load() - 1; }

private:
  std::atomic<Steinberg::uint32> mRefs { 1 };
};
