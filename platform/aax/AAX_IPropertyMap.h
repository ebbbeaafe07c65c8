#pragma once
// The properties of one process procedure, kept by the host.
#include "platform/aax/AAX.h"

class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;
  // Adds or replaces a property.
  virtual AAX_Result AddProperty(int32_t property, AAX_CPropertyValue value) = 0;
};
