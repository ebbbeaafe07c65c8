/*
 * Records effect-level registration in the shared log and keeps the names, categories, creation
 * procedures by number and the added components. Component descriptors come from
 * NewComponentDescriptor and are owned here, and AddComponent lists only those.
 * CreateEffectParameters and CreateEffectGUI then play the host's part by calling the procedures
 * registered under numbers 0 and 1.
 */
#include "platform/aax/AAXHostEffectDescriptor.h"

AAX_Result AAXHostEffectDescriptor::AddName(const char* name)
{
  const AAX_Result r = mLog->Record(std::string("AddName ") + (name ? name : "(null)"));
  if (r == AAX_SUCCESS && name) mNames.emplace_back(name);
  return r;
}

AAX_Result AAXHostEffectDescriptor::AddCategory(uint32_t category)
{
  const AAX_Result r = mLog->Record("AddCategory " + std::to_string(category));
  if (r == AAX_SUCCESS) mCategories.push_back(category);
  return r;
}

AAX_Result AAXHostEffectDescriptor::AddProcPtr(AAX_CProcPtr proc, int32_t procID)
{
  // A null procedure is still stored under its number, so creation later returns null; a repeated
  // number replaces the earlier procedure.
  const AAX_Result r = mLog->Record("AddProcPtr " + std::to_string(procID) + (proc ? "" : " null"));
  if (r == AAX_SUCCESS) mProcs[procID] = proc;
  return r;
}

AAX_IComponentDescriptor* AAXHostEffectDescriptor::NewComponentDescriptor()
{
  if (mLog->Record("NewComponentDescriptor") != AAX_SUCCESS) return nullptr;
  mMade.emplace_back(new AAXHostComponentDescriptor(mLog));
  return mMade.back().get();
}

AAX_Result AAXHostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  const AAX_Result r = mLog->Record(component ? "AddComponent" : "AddComponent null");
  if (r != AAX_SUCCESS) return r;
  // A foreign component is logged but not listed; adding the same one twice lists it twice.
  for (const auto& made : mMade)
    if (made.get() == component) mComponents.push_back(made.get());
  return r;
}

AAX_IEffectParameters* AAXHostEffectDescriptor::CreateEffectParameters() const
{
  const auto it = mProcs.find(kAAX_ProcPtrID_Create_EffectParameters);
  if (it == mProcs.end() || !it->second) return nullptr;
  // The generic pointer is cast back to the creation type that number 0 stands for, as
  // AAX_CProcPtr registration requires.
  return reinterpret_cast<AAX_IEffectParameters* (*)()>(it->second)();
}

AAX_IEffectGUI* AAXHostEffectDescriptor::CreateEffectGUI() const
{
  const auto it = mProcs.find(kAAX_ProcPtrID_Create_EffectGUI);
  if (it == mProcs.end() || !it->second) return nullptr;
  return reinterpret_cast<AAX_IEffectGUI* (*)()>(it->second)();
}
