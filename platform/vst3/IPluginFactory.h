#pragma once
// The module's factory: what the module holds and how instances are made.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
struct PFactoryInfo
{
  enum FactoryFlags
  {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4,
  };

  char8 vendor[64];
  char8 url[256];
  char8 email[128];
  int32 flags;
};

struct PClassInfo
{
  enum ClassCardinality
  {
    kManyInstances = 0x7FFFFFFF
  };

  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
};

class IPluginFactory : public FUnknown
{
public:
  virtual tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 PLUGIN_API countClasses() = 0;
  virtual tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) = 0;
  // cid and iid point to 16 bytes each; obj gets the new object or null.
  virtual tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) = 0;

  static constexpr Uid iid = MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

static_assert(sizeof(IPluginFactory) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4, "PFactoryInfo");
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4, "PClassInfo");
}  // namespace Steinberg
