#pragma once
// One processing component as the host learns it: the fields of its render
// record and its process procedure with properties.
#include "platform/aax/AAX.h"

class AAX_IPropertyMap;

class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;
  // Field of the audio input buffers (float**).
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  // Field of the audio output buffers (float**).
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  // Field of the sidechain entry; non-null while the host feeds a sidechain.
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  // Field pointing to the block's frame count (int32).
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  // A MIDI or transport node (AAX_IMIDINode*).
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t mask) = 0;
  // Plug-in-owned memory of size bytes, filled through InitRenderFieldData.
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, int32_t options) = 0;
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
  // A property map owned by the host; null when it cannot make one.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  // The native process procedure with its properties; the last three
  // arguments (other platforms' procedures) are null here.
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                           void* instanceInitProc, void* backgroundProc,
                                           void* reserved) = 0;
};
