#pragma once
// A host's effect descriptor that records its calls and keeps the names,
// categories, creation procedures and added components.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/aax/AAXCallLog.h"
#include "platform/aax/AAXHostComponentDescriptor.h"
#include "platform/aax/AAX_IEffectDescriptor.h"

class AAX_IEffectGUI;
class AAX_IEffectParameters;

class AAXHostEffectDescriptor : public AAX_IEffectDescriptor
{
public:
  explicit AAXHostEffectDescriptor(AAXCallLog* log) : mLog(log) {}

  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CProcPtr proc, int32_t procID) override;
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;

  // ---- What a host does with the registration
  // Runs creation procedure 0 or 1; null when it was not registered.
  AAX_IEffectParameters* CreateEffectParameters() const;
  AAX_IEffectGUI* CreateEffectGUI() const;

  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::map<int32_t, AAX_CProcPtr> mProcs;
  std::vector<AAXHostComponentDescriptor*> mComponents;  // added ones, in order

private:
  AAXCallLog* mLog;
  std::vector<std::unique_ptr<AAXHostComponentDescriptor>> mMade;
};
