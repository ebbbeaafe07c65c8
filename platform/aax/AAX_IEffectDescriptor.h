#pragma once
// One effect as the host learns it: names, category, components and the
// creation procedures.
#include "platform/aax/AAX.h"

class AAX_IComponentDescriptor;

class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  // Registers a procedure under its number (kAAX_ProcPtrID_...).
  virtual AAX_Result AddProcPtr(AAX_CProcPtr proc, int32_t procID) = 0;
  // A new component descriptor owned by the host; null when it cannot make one.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  // Adds the described component (the host keeps a copy of it).
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
};
