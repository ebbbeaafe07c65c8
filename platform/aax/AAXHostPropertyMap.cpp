/*
 * Logs each AddProperty and keeps the pairs in order; Get reads them back so a host can check what
 * the plug-in declared.
 */
#include "platform/aax/AAXHostPropertyMap.h"

#include <string>

AAX_Result AAXHostPropertyMap::AddProperty(int32_t property, AAX_CPropertyValue value)
{
  const AAX_Result r = mLog->Record("AddProperty " + std::to_string(property) + " " + std::to_string(value));
  // Duplicates are kept, and Get returns the first one added.
  if (r == AAX_SUCCESS) mProperties.emplace_back(property, value);
  return r;
}

bool AAXHostPropertyMap::Get(int32_t property, AAX_CPropertyValue* value) const
{
  for (const auto& p : mProperties)
    if (p.first == property)
    {
      // A null value pointer only tests whether the property is present.
      if (value) *value = p.second;
      return true;
    }
  return false;
}
