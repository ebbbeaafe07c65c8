/*
 * Adds a class record whose name, vendor and version strings are UTF-16, and a call that gives the
 * factory the host's context object.
 */
#pragma once
// Factory with UTF-16 class information and the host context.
#include <cstddef>
#include "platform/vst3/IPluginFactory2.h"

namespace Steinberg
{
struct PClassInfoW
{
  TUID cid;
  int32 cardinality;
  char8 category[32];
  // With char16 this field takes 128 bytes, so classFlags moves from offset 116 to 52 + 128 = 180.
  char16 name[64];
  uint32 classFlags;
  char8 subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

class IPluginFactory3 : public IPluginFactory2
{
public:
  virtual tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult PLUGIN_API setHostContext(FUnknown* context) = 0;

  static constexpr Uid iid = MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
};

static_assert(sizeof(IPluginFactory3) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4, "PClassInfoW");
static_assert(offsetof(PClassInfoW, classFlags) == 180 && offsetof(PClassInfoW, sdkVersion) == 568, "PClassInfoW");
}  // namespace Steinberg
