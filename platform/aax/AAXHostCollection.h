#pragma once
// A host's collection that records every call of the registration (its own
// and those of the descriptors it makes, in one log) and keeps what was
// registered.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/aax/AAXCallLog.h"
#include "platform/aax/AAXHostEffectDescriptor.h"
#include "platform/aax/AAX_ICollection.h"

class AAXHostCollection : public AAX_ICollection
{
public:
  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // The effect registered under an ID; null when there is none.
  AAXHostEffectDescriptor* Effect(const std::string& effectID) const;

  AAXCallLog mLog;
  std::map<std::string, AAXHostEffectDescriptor*> mEffects;
  std::vector<std::string> mManufacturerNames;  // each call's name, in order
  std::vector<std::string> mPackageNames;
  uint32_t mPackageVersion = 0;

private:
  std::vector<std::unique_ptr<AAXHostEffectDescriptor>> mMade;
};
