#pragma once
// A host's property map that records its calls and keeps the properties in
// the order they were added.
#include <utility>
#include <vector>
#include "platform/aax/AAXCallLog.h"
#include "platform/aax/AAX_IPropertyMap.h"

class AAXHostPropertyMap : public AAX_IPropertyMap
{
public:
  explicit AAXHostPropertyMap(AAXCallLog* log) : mLog(log) {}
  AAX_Result AddProperty(int32_t property, AAX_CPropertyValue value) override;

  // Value of a property; false when it was not added.
  bool Get(int32_t property, AAX_CPropertyValue* value) const;

  std::vector<std::pair<int32_t, AAX_CPropertyValue>> mProperties;

private:
  AAXCallLog* mLog;
};
