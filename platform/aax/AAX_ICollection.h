#pragma once
// What the host gives the plug-in's registration: the collection of effects
// of this package.
#include "platform/aax/AAX.h"

class AAX_IEffectDescriptor;

class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;
  // A new effect descriptor owned by the collection; null when none can be made.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  // Registers the described effect under its identifier.
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
