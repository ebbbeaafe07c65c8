/*
 * Serves the factory interfaces over a list of registered classes and keeps one module-wide
 * factory pointer. Publish installs a factory unless one is already there, and Acquire hands out
 * the installed one with a reference added. When release brings the count to 0, it clears that
 * pointer before deleting, so a later Acquire gets null and a new factory has to be published.
 * createInstance looks up a class by ID, calls its creation function and queries the requested
 * interface on the result.
 */
#include "platform/vst3/CPluginFactory.h"

#include <cstring>
#include <mutex>

#include "platform/vst3/VstString.h"

namespace Steinberg
{
namespace
{
// Guards the module's factory pointer and the count changes that may reach
// or leave zero, so Acquire never revives a factory being destroyed.
std::mutex gModuleFactoryLock;
CPluginFactory* gModuleFactory = nullptr;
}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info)
{
  // Forces a terminator into the last byte of each string so each one ends inside its array.
  mFactoryInfo.vendor[sizeof(mFactoryInfo.vendor) - 1] = 0;
  mFactoryInfo.url[sizeof(mFactoryInfo.url) - 1] = 0;
  mFactoryInfo.email[sizeof(mFactoryInfo.email) - 1] = 0;
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
  // Only entries with a creation function are stored, so createInstance can call e.create without
  // a check.
  if (!create) return false;
  mClasses.push_back(ClassEntry { info, create, context });
  return true;
}

CPluginFactory* CPluginFactory::Acquire()
{
  std::lock_guard<std::mutex> lock(gModuleFactoryLock);
  // Counting under the lock that release uses to forget a factory at 0 means a factory found here
  // still holds references.
  if (gModuleFactory) ++gModuleFactory->mRefCount;
  return gModuleFactory;
}

CPluginFactory* CPluginFactory::Publish(CPluginFactory* factory)
{
  CPluginFactory* existing = nullptr;
  {
    std::lock_guard<std::mutex> lock(gModuleFactoryLock);
    if (gModuleFactory)
    {
      // Another factory was published first: the caller receives that one with a reference of its
      // own.
      ++gModuleFactory->mRefCount;
      existing = gModuleFactory;
    }
    else
    {
      gModuleFactory = factory;
    }
  }
  if (!existing) return factory;
  // The unpublished factory loses its creation reference; its release leaves the module pointer
  // alone because the pointer is not this factory.
  if (factory) factory->release();
  return existing;
}

// ---------------------------------------------------------------- FUnknown

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  // Each factory interface version is answered with the same IPluginFactory3 pointer.
  if (!(UidEquals(iid, FUnknown::iid) || UidEquals(iid, IPluginFactory::iid) ||
        UidEquals(iid, IPluginFactory2::iid) || UidEquals(iid, IPluginFactory3::iid)))
    return kNoInterface;
  *obj = static_cast<IPluginFactory3*>(this);
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
  return ++mRefCount;
}

uint32 PLUGIN_API CPluginFactory::release()
{
  uint32 n;
  {
    std::lock_guard<std::mutex> lock(gModuleFactoryLock);
    n = --mRefCount;
    // Only the published factory clears the module pointer; any other factory leaves it in place.
    if (n == 0 && gModuleFactory == this) gModuleFactory = nullptr;
  }
  // Deletion happens after the lock is released, so the destructor runs outside it.
  if (n == 0) delete this;
  return n;
}

// ---------------------------------------------------------------- factory

const CPluginFactory::ClassEntry* CPluginFactory::GetEntry(int32 index) const
{
  // The check for negatives comes before the cast to size_t, so -1 cannot wrap to a huge index.
  return (index >= 0 && (size_t) index < mClasses.size()) ? &mClasses[(size_t) index] : nullptr;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
  if (!info) return kInvalidArgument;
  *info = mFactoryInfo;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
  return (int32) mClasses.size();
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
  const ClassEntry* e = GetEntry(index);
  if (!e || !info) return kInvalidArgument;
  std::memcpy(info->cid, e->info.cid, sizeof(TUID));
  info->cardinality = e->info.cardinality;
  // Category and name are copied within the first-version record's own field sizes.
  CopyString8(info->category, sizeof(info->category), e->info.category);
  CopyString8(info->name, sizeof(info->name), e->info.name);
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
  const ClassEntry* e = GetEntry(index);
  if (!e || !info) return kInvalidArgument;
  *info = e->info;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
  const ClassEntry* e = GetEntry(index);
  if (!e || !info) return kInvalidArgument;
  std::memcpy(info->cid, e->info.cid, sizeof(TUID));
  info->cardinality = e->info.cardinality;
  CopyString8(info->category, sizeof(info->category), e->info.category);
  // The name, vendor and version strings are converted from UTF-8 into 16-bit strings limited to
  // 64 units.
  Utf8ToString16(info->name, 64, e->info.name);
  info->classFlags = e->info.classFlags;
  CopyString8(info->subCategories, sizeof(info->subCategories), e->info.subCategories);
  Utf8ToString16(info->vendor, 64, e->info.vendor);
  Utf8ToString16(info->version, 64, e->info.version);
  Utf8ToString16(info->sdkVersion, 64, e->info.sdkVersion);
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*)
{
  return kNotImplemented;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  // Null IDs give kNoInterface rather than kInvalidArgument, after *obj is already cleared.
  if (!cid || !iid) return kNoInterface;
  for (const ClassEntry& e : mClasses)
  {
    // Class IDs are compared as raw TUID bytes; the first registered match wins.
    if (std::memcmp(cid, e.info.cid, sizeof(TUID)) != 0) continue;
    FUnknown* instance = nullptr;
    try
    {
      instance = e.create(e.context);
    }
    catch (...)
    {
      // A creation function that throws counts as a failed creation.
      instance = nullptr;
    }
    if (!instance) return kNoInterface;
    // The query adds the host's reference; the creation reference goes.
    const tresult r = instance->queryInterface(iid, obj);
    // On success the object is left with only the reference from the query. On failure, this
    // release drops the creation reference, which is the last one.
    instance->release();
    if (r != kResultOk)
    {
      *obj = nullptr;
      return kNoInterface;
    }
    return kResultOk;
  }
  return kNoInterface;
}
}  // namespace Steinberg
