/*
 * Adds a second class record with flags, sub-categories, vendor and version strings. The static
 * asserts pin its layout, since a host reads the record as raw bytes.
 */
#pragma once
// Factory with the second class-info record (flags, sub-categories, versions).
#include <cstddef>
#include "platform/vst3/IPluginFactory.h"

namespace Steinberg
{
struct PClassInfo2
{
  enum ComponentFlags
  {
    kDistributable = 1 << 0,
    kSimpleModeSupported = 1 << 1,
  };

  TUID cid;
  int32 cardinality;
  char8 category[32];
  char8 name[64];
  // classFlags sits at offset 116, the size of PClassInfo, so the first four fields match that
  // record byte for byte.
  uint32 classFlags;
  char8 subCategories[128];  // '|'-separated, e.g. "Fx|Dynamics"
  char8 vendor[64];
  char8 version[64];
  char8 sdkVersion[64];  // "VST 3.5.2"
};

class IPluginFactory2 : public IPluginFactory
{
public:
  virtual tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static constexpr Uid iid = MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

static_assert(sizeof(IPluginFactory2) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4, "PClassInfo2");
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, sdkVersion) == 376, "PClassInfo2");
}  // namespace Steinberg
