/*
 * Owns a list of parameters and deletes them on removal or destruction. Parameters are found by
 * index or by identifier. The host's automation delegate reaches every parameter, whether it was
 * added before or after Initialize.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <cstring>

#include "platform/aax/AAX_IParameter.h"

AAX_CParameterManager::~AAX_CParameterManager()
{
  RemoveAllParameters();
}

void AAX_CParameterManager::Initialize(AAX_IAutomationDelegate* automation)
{
  mAutomation = automation;
  for (AAX_IParameter* p : mParams) p->SetAutomationDelegate(automation);
}

AAX_Result AAX_CParameterManager::AddParameter(AAX_IParameter* param)
{
  if (!param) return AAX_ERROR_NULL_OBJECT;
  // Before Initialize this is null, and Initialize later sets it on every parameter.
  param->SetAutomationDelegate(mAutomation);
  mParams.push_back(param);
  return AAX_SUCCESS;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
  return index >= 0 && index < NumParameters() ? mParams[(size_t) index] : nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const
{
  if (!id) return nullptr;
  for (AAX_IParameter* p : mParams)
    if (std::strcmp(p->Identifier(), id) == 0) return p;
  return nullptr;
}

void AAX_CParameterManager::RemoveAllParameters()
{
  for (AAX_IParameter* p : mParams) delete p;
  mParams.clear();
}
