/*
 * Registers effects in one shared log. NewDescriptor makes and owns effect descriptors that write
 * to mLog, AddEffect files one of them under its ID, and the setters keep the names and the
 * version. Each call is recorded first, and state changes only when the recorded answer is
 * AAX_SUCCESS.
 */
#include "platform/aax/AAXHostCollection.h"

AAX_IEffectDescriptor* AAXHostCollection::NewDescriptor()
{
  // A failing rule returns null and makes nothing; the line is still logged.
  if (mLog.Record("NewDescriptor") != AAX_SUCCESS) return nullptr;
  mMade.emplace_back(new AAXHostEffectDescriptor(&mLog));
  return mMade.back().get();
}

AAX_Result AAXHostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  const AAX_Result r = mLog.Record(std::string("AddEffect ") + (effectID ? effectID : "(null)"));
  if (r != AAX_SUCCESS || !effectID) return r;
  // Only a descriptor made here is filed; a foreign or null pointer is logged but not registered.
  // Adding the same ID again replaces the earlier entry.
  for (const auto& made : mMade)
    if (made.get() == descriptor) mEffects[effectID] = made.get();
  return r;
}

AAX_Result AAXHostCollection::SetManufacturerName(const char* name)
{
  const AAX_Result r = mLog.Record(std::string("SetManufacturerName ") + (name ? name : "(null)"));
  // A null name is logged as "(null)" and kept out of the list.
  if (r == AAX_SUCCESS && name) mManufacturerNames.emplace_back(name);
  return r;
}

AAX_Result AAXHostCollection::AddPackageName(const char* name)
{
  const AAX_Result r = mLog.Record(std::string("AddPackageName ") + (name ? name : "(null)"));
  if (r == AAX_SUCCESS && name) mPackageNames.emplace_back(name);
  return r;
}

AAX_Result AAXHostCollection::SetPackageVersion(uint32_t version)
{
  const AAX_Result r = mLog.Record("SetPackageVersion " + std::to_string(version));
  if (r == AAX_SUCCESS) mPackageVersion = version;
  return r;
}

AAXHostEffectDescriptor* AAXHostCollection::Effect(const std::string& effectID) const
{
  const auto it = mEffects.find(effectID);
  return it == mEffects.end() ? nullptr : it->second;
}
