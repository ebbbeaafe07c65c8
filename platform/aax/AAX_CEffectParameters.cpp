/*
 * Handles the host-facing parameter calls of the effect. Lookups go through mParameterManager;
 * host value changes also mark the packet dispatcher and raise the change count; and the chunk
 * calls answer as if no chunk ID is known. Initialize must come first and succeeds only once:
 * Uninitialize drops the host objects but leaves mInitialized set, so a later Initialize still
 * fails.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <cstring>

#include "platform/aax/AAX_IParameter.h"

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation)
{
  // Checked before anything is stored, so a second call leaves the first controller and automation
  // in place.
  if (mInitialized) return AAX_ERROR_INVALID_ARGUMENT;
  mInitialized = true;
  mController = controller;
  mAutomation = automation;
  // Parameters are created only after the manager has the automation delegate.
  mParameterManager.Initialize(automation);
  return CreateAAXParameters();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  mController = nullptr;
  mAutomation = nullptr;
  mParameterManager.Initialize(nullptr);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CParamID* id) const
{
  if (!id) return AAX_ERROR_NULL_OBJECT;
  *id = cDefaultMasterBypassID;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::OnHostParameterValue(AAX_CParamID id, double normalized, AAX_EUpdateSource)
{
  AAX_IParameter* param = mParameterManager.GetParameterByID(id);
  if (!param) return AAX_ERROR_INVALID_PARAMETER_ID;
  param->UpdateNormalizedValue(normalized);
  // The value is applied before the dirty mark, and the change is counted even when marking fails;
  // the marking result is what gets returned.
  const AAX_Result result = mPacketDispatcher.SetDirty(id);
  IncrementChangeCounter();
  return result;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ChunkIdForIndex(int32_t, AAX_CTypeID* id) const
{
  // The ID is zeroed, so a caller that ignores the error still reads a defined value.
  if (id) *id = 0;
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::StateChunkSize(AAX_CTypeID, int32_t* size)
{
  // Likewise, size 0 comes with the error.
  if (size) *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::WriteStateChunk(AAX_CTypeID, AAX_SPlugInChunk*)
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::ReadStateChunk(AAX_CTypeID, const AAX_SPlugInChunk*)
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::CompareStateChunk(const AAX_SPlugInChunk*, bool* isEqual)
{
  // With no state of its own, the base reports every chunk as equal, so the host sees no change.
  if (isEqual) *isEqual = true;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const
{
  if (!changes) return AAX_ERROR_NULL_OBJECT;
  *changes = mNumPlugInChanges;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::InitRenderFieldData(AAX_CFieldIndex, void* data, uint32_t size)
{
  // Null data or a zero size does nothing and still succeeds.
  if (data && size) std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
  // An unknown ID returns before the parameter is touched.
  AAX_IParameter* param = mParameterManager.GetParameterByID(id);
  if (!param) return AAX_ERROR_INVALID_PARAMETER_ID;
  param->Touch();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double normalized)
{
  AAX_IParameter* param = mParameterManager.GetParameterByID(id);
  if (!param) return AAX_ERROR_INVALID_PARAMETER_ID;
  // Unlike OnHostParameterValue, this neither marks a packet nor counts a change here; the
  // parameter object handles the rest.
  param->SetNormalizedValue(normalized);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
  AAX_IParameter* param = mParameterManager.GetParameterByID(id);
  if (!param) return AAX_ERROR_INVALID_PARAMETER_ID;
  param->Release();
  return AAX_SUCCESS;
}
