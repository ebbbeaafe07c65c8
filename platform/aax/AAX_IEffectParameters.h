#pragma once
// The host's interface to one effect instance (creation procedure 0 gives
// it): initialisation, parameters, chunks, change counter and the setup of
// the instance's render record.
#include "platform/aax/AAX.h"

class AAX_IAutomationDelegate;
class AAX_IController;
class AAX_IParameter;

class AAX_IEffectParameters
{
public:
  // Deleting the interface deletes the instance.
  virtual ~AAX_IEffectParameters() = default;

  // The host's objects for this instance; the plug-in publishes its parameters.
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) = 0;
  virtual AAX_Result Uninitialize() = 0;

  // ---- Parameters
  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  virtual AAX_IParameter* GetParameterAt(int32_t index) const = 0;
  virtual AAX_IParameter* GetParameterByID(AAX_CParamID id) const = 0;
  virtual AAX_Result GetMasterBypassParameter(AAX_CParamID* id) const = 0;
  // The host applies a new normalized value to a parameter.
  virtual AAX_Result OnHostParameterValue(AAX_CParamID id, double normalized, AAX_EUpdateSource source) = 0;

  // ---- Chunks
  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result ChunkIdForIndex(int32_t index, AAX_CTypeID* id) const = 0;
  virtual AAX_Result StateChunkSize(AAX_CTypeID id, int32_t* size) = 0;
  // Fills the header's size and the data; the host allocated fSize bytes of
  // data as the last StateChunkSize reported.
  virtual AAX_Result WriteStateChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result ReadStateChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareStateChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) = 0;
  // Grows whenever the plug-in's state changed.
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

  // ---- Rendering: fills a private-data field of the instance's render record.
  virtual AAX_Result InitRenderFieldData(AAX_CFieldIndex field, void* data, uint32_t size) = 0;
};
