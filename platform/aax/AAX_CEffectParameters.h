#pragma once
// Base of a plug-in's effect parameters object: keeps the host's controller
// and automation, owns the parameters, marks packets and counts changes.
// Derived classes publish their parameters in CreateAAXParameters and take
// over the chunk and render-field hooks they need.
#include "platform/aax/AAX_CPacketDispatcher.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IEffectParameters.h"

class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
  AAX_CEffectParameters() = default;
  ~AAX_CEffectParameters() override = default;

  // Keeps the host's objects, then calls CreateAAXParameters (once: a
  // repeated call returns AAX_ERROR_INVALID_ARGUMENT).
  AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) override;
  AAX_Result Uninitialize() override;

  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_IParameter* GetParameterAt(int32_t index) const override { return mParameterManager.GetParameter(index); }
  AAX_IParameter* GetParameterByID(AAX_CParamID id) const override
  {
    return mParameterManager.GetParameterByID(id);
  }
  AAX_Result GetMasterBypassParameter(AAX_CParamID* id) const override;
  // Updates the parameter, marks its packet and counts the change.
  AAX_Result OnHostParameterValue(AAX_CParamID id, double normalized, AAX_EUpdateSource source) override;

  // One chunk; the base knows no chunk ID.
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result ChunkIdForIndex(int32_t index, AAX_CTypeID* id) const override;
  AAX_Result StateChunkSize(AAX_CTypeID id, int32_t* size) override;
  AAX_Result WriteStateChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) override;
  AAX_Result ReadStateChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareStateChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;
  AAX_Result GetNumberOfChanges(int32_t* changes) const override;

  // Zero-fills the field's data.
  AAX_Result InitRenderFieldData(AAX_CFieldIndex field, void* data, uint32_t size) override;

  // ---- For the derived class
  // Publishes the parameters; called by Initialize.
  virtual AAX_Result CreateAAXParameters() { return AAX_SUCCESS; }
  // Touch, set and release by ID, posted to the host; unknown ID: AAX_ERROR_INVALID_PARAMETER_ID.
  AAX_Result TouchParameter(AAX_CParamID id);
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalized);
  AAX_Result ReleaseParameter(AAX_CParamID id);
  void IncrementChangeCounter() { ++mNumPlugInChanges; }
  AAX_IController* Controller() const { return mController; }
  AAX_IAutomationDelegate* Automation() const { return mAutomation; }

  AAX_CParameterManager mParameterManager;
  AAX_CPacketDispatcher mPacketDispatcher;

private:
  AAX_IController* mController = nullptr;
  AAX_IAutomationDelegate* mAutomation = nullptr;
  int32_t mNumPlugInChanges = 0;
  bool mInitialized = false;
};
