// The VST 3 factory entry: the plug-in's class identity and factory
// information, the creation callback and GetPluginFactory.
#include <cstdio>
#include <cstring>

#include "effect/CreateEffect.h"
#include "effect/DravoltOrvandel.h"
#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/PluginModule.h"
#include "platform/vst3/VstString.h"

using namespace Steinberg;

// The words F2AEE70D 00DE4F4E 'DvLt' 'DvOr'; the host shows
// F2AEE70D00DE4F4E44764C7444764F72 on every platform.
constexpr Uid DravoltOrvandelClassUID = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x44764C74, 0x44764F72);
#ifdef _WIN32
static_assert(UidBytesAre(DravoltOrvandelClassUID, { 0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 0x44, 0x76,
                                                     0x4C, 0x74, 0x44, 0x76, 0x4F, 0x72 }),
              "class ID in COM byte order");
#else
static_assert(UidBytesAre(DravoltOrvandelClassUID, { 0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E, 0x44, 0x76,
                                                     0x4C, 0x74, 0x44, 0x76, 0x4F, 0x72 }),
              "class ID in big-endian byte order");
#endif

namespace
{
// The factory's creation callback; the context is not used.
FUnknown* CreateInstance(void*)
{
  // Exceptions stop at this callback: any throw while creating the effect is reported to the
  // factory as a null instance.
  try
  {
    DravoltOrvandel* effect = CreateEffect(IPlugInstanceInfo());
    // The effect goes out through its IAudioProcessor base, and a null from CreateEffect stays
    // null.
    return effect ? static_cast<Vst::IAudioProcessor*>(effect) : nullptr;
  }
  catch (...)
  {
    return nullptr;
  }
}

CPluginFactory* MakeFactory()
{
  PFactoryInfo info {};
  CopyString8(info.vendor, sizeof(info.vendor), DravoltOrvandel::kMfrName);
  CopyString8(info.url, sizeof(info.url), "https://dravolt.example/");
  CopyString8(info.email, sizeof(info.email), "support@dravolt.example");
  info.flags = PFactoryInfo::kUnicode;

  PClassInfo2 cls {};
  std::memcpy(cls.cid, DravoltOrvandelClassUID.bytes, sizeof(cls.cid));
  cls.cardinality = PClassInfo::kManyInstances;
  CopyString8(cls.category, sizeof(cls.category), "Audio Module Class");
  CopyString8(cls.name, sizeof(cls.name), DravoltOrvandel::kEffectName);
  cls.classFlags = PClassInfo2::kSimpleModeSupported;
  CopyString8(cls.subCategories, sizeof(cls.subCategories), "Fx|Dynamics");
  const unsigned v = (unsigned) DravoltOrvandel::kVersion;
  // The packed version gives one byte to each field: 0x10200 splits into 1 (v >> 16), 2 ((v >> 8)
  // & 0xFF) and 0 (v & 0xFF), so the string is "1.2.0".
  std::snprintf(cls.version, sizeof(cls.version), "%u.%u.%u", v >> 16, (v >> 8) & 0xFF, v & 0xFF);
  CopyString8(cls.sdkVersion, sizeof(cls.sdkVersion), "VST 3.5.2");

  CPluginFactory* factory = new CPluginFactory(info);
  try
  {
    // If registration throws, the factory made above is released before the exception goes on to
    // GetPluginFactory, so it does not leak.
    factory->registerClass(cls, CreateInstance);
  }
  catch (...)
  {
    factory->release();
    throw;
  }
  return factory;
}
}  // namespace

extern "C" IPluginFactory* PLUGIN_API GetPluginFactory()
{
  try
  {
    // A factory that Acquire yields is returned as it is. Only when Acquire yields none is a new
    // one built and handed to Publish, and Publish's result is what the host gets.
    if (CPluginFactory* factory = CPluginFactory::Acquire()) return factory;
    return CPluginFactory::Publish(MakeFactory());
  }
  catch (...)
  {
    // Any failure while building or registering reaches the host as a null factory.
    return nullptr;
  }
}
