#pragma once
// A host's component descriptor that records its calls and keeps what a host
// needs to set up render records: each field's kind and private-data size,
// the process procedure and its properties.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/aax/AAXCallLog.h"
#include "platform/aax/AAXHostPropertyMap.h"
#include "platform/aax/AAX_IComponentDescriptor.h"

class AAXHostComponentDescriptor : public AAX_IComponentDescriptor
{
public:
  enum FieldKind { kAudioIn, kAudioOut, kSideChainIn, kBufferLength, kMIDINode, kPrivateData, kMeters };
  struct Field
  {
    FieldKind kind;
    int32_t size;  // private data only
    int32_t nodeType;
  };

  explicit AAXHostComponentDescriptor(AAXCallLog* log) : mLog(log) {}

  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name, uint32_t mask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, int32_t options) override;
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t count) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties, void* instanceInitProc,
                                   void* backgroundProc, void* reserved) override;

  std::map<AAX_CFieldIndex, Field> mFields;
  AAX_CProcessProc mProcessProc = nullptr;
  AAXHostPropertyMap* mProcessProperties = nullptr;  // one of mPropertyMaps

private:
  AAX_Result AddField(const std::string& line, AAX_CFieldIndex field, Field f);

  AAXCallLog* mLog;
  std::vector<std::unique_ptr<AAXHostPropertyMap>> mPropertyMaps;
};
