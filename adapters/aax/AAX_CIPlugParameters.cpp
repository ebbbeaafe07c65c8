/*
 * Builds the host's description of one processing component from AAXComponentSetup, then carries
 * the render loop back to instances. DescribeComponent fixes the render record's field layout:
 * audio fields 0 to 3, MIDI or placeholder fields 5 to 7, meters at 9 and the instance pointer at
 * kInstanceField. InitRenderFieldData writes each instance's own pointer into that field.
 * RenderInstances reads it back for each record and calls that instance's RenderBlock.
 */
#include "adapters/aax/AAX_CIPlugParameters.h"

#include <cstring>

#include "platform/aax/AAX_IComponentDescriptor.h"
#include "platform/aax/AAX_IEffectDescriptor.h"
#include "platform/aax/AAX_IPropertyMap.h"

namespace
{
// Private data fields other than the instance field hold nothing we read.
constexpr int32_t kUnusedPrivateDataSize = 4;
}  // namespace

AAX_Result AAX_CIPlugParameters::DescribeComponent(AAX_IEffectDescriptor* descriptor, const AAXComponentSetup& setup)
{
  if (!descriptor) return AAX_ERROR_NULL_OBJECT;
  AAX_IComponentDescriptor* comp = descriptor->NewComponentDescriptor();
  if (!comp) return AAX_ERROR_NULL_OBJECT;

  AAX_Result r = AAX_SUCCESS;
  // Either branch takes field 6, and the same holds for fields 5, 7 and 9 below, so each field
  // index stays the same whatever options are set.
  if (setup.mWantsGlobalMidi)
    r |= comp->AddMIDINode(6, AAX_eMIDINodeType_Global, setup.mGlobalMidiNodeName, setup.mGlobalMidiEventMask);
  else
    r |= comp->AddPrivateData(6, kUnusedPrivateDataSize, 0);
  if (setup.mWantsInputMidi)
    r |= comp->AddMIDINode(5, AAX_eMIDINodeType_LocalInput, setup.mInputMidiNodeName, setup.mInputMidiChannelMask);
  else
    r |= comp->AddPrivateData(5, kUnusedPrivateDataSize, 0);
  if (setup.mWantsTransport)
    r |= comp->AddMIDINode(7, AAX_eMIDINodeType_Transport, "Transport", 0xffff);
  else
    r |= comp->AddPrivateData(7, kUnusedPrivateDataSize, 0);

  // Inputs, outputs, sidechain and block length sit at fields 0 to 3, where IPlugAAX::RenderBlock
  // reads them.
  r |= comp->AddAudioIn(0);
  r |= comp->AddAudioOut(1);
  r |= comp->AddSideChainIn(2);
  r |= comp->AddAudioBufferLength(3);

  if (setup.mMeterCount >= 1)
    r |= comp->AddMeters(9, setup.mMeterIDs, (uint32_t) setup.mMeterCount);
  else
    r |= comp->AddPrivateData(9, kUnusedPrivateDataSize, 0);

  // Counts above 16 are cut to 16; zero or negative counts add no aux outputs.
  const int32_t nAux = setup.mAuxOutputCount < AAXComponentSetup::kMaxAuxOutputs ? setup.mAuxOutputCount
                                                                                 : AAXComponentSetup::kMaxAuxOutputs;
  for (int32_t i = 0; i < nAux; ++i)
    r |= comp->AddAuxOutputStem(0, setup.mAuxOutputFormats[i], setup.mAuxOutputNames[i]);

  // The instance pointer: as wide as a pointer of this build.
  r |= comp->AddPrivateData(kInstanceField, (int32_t) sizeof(AAX_CIPlugParameters*), 0);

  AAX_IPropertyMap* props = comp->NewPropertyMap();
  if (!props) return r | AAX_ERROR_NULL_OBJECT;
  if (setup.mHostDrawsGUI) props->AddProperty(AAX_eProperty_UsesHostGeneratedGUI, 1);
  r |= props->AddProperty(AAX_eProperty_LatencyContribution, (AAX_CPropertyValue) setup.mLatencySamples);
  r |= props->AddProperty(AAX_eProperty_InputStemFormat, (AAX_CPropertyValue) setup.mInputStemFormat);
  r |= props->AddProperty(AAX_eProperty_OutputStemFormat, (AAX_CPropertyValue) setup.mOutputStemFormat);
  r |= props->AddProperty(AAX_eProperty_CanBypass, setup.mCanBypass ? 1 : 0);
  r |= props->AddProperty(AAX_eProperty_ManufacturerID, setup.mManufacturerID);
  r |= props->AddProperty(AAX_eProperty_ProductID, setup.mProductID);
  r |= props->AddProperty(AAX_eProperty_PlugInID_Native, setup.mNativeTypeID);
  // With kNone no AudioSuite ID is published.
  if (setup.mAudioSuiteTypeID != AAXComponentSetup::kNone)
    r |= props->AddProperty(AAX_eProperty_PlugInID_AudioSuite, setup.mAudioSuiteTypeID);
  r |= props->AddProperty(AAX_eProperty_UsesClientGUI, 1);

  // Every instance of this component is rendered through RenderInstances, with the properties
  // built above.
  r |= comp->AddProcessProc_Native(&AAX_CIPlugParameters::RenderInstances, props, nullptr, nullptr, nullptr);
  r |= descriptor->AddComponent(comp);
  return r;
}

// begin points to the first record pointer and end just past the last, so the loop covers each
// record once; a null bound renders nothing.
void AAX_CIPlugParameters::RenderInstances(AAX_RenderRecord* const* begin, const void* end)
{
  if (!begin || !end) return;
  for (AAX_RenderRecord* const* p = begin; (const void*) p < end; ++p)
  {
    AAX_RenderRecord* record = *p;
    // Records without an instance field are skipped.
    if (!record || !record->mFields[kInstanceField]) continue;
    AAX_CIPlugParameters* instance = nullptr;
    // Copied byte by byte, the same way InitRenderFieldData wrote it.
    std::memcpy(&instance, record->mFields[kInstanceField], sizeof(instance));
    if (instance) instance->RenderBlock(record);
  }
}

AAX_Result AAX_CIPlugParameters::InitRenderFieldData(AAX_CFieldIndex field, void* data, uint32_t size)
{
  // Any other field is left to the base class.
  if (field != kInstanceField) return AAX_CEffectParameters::InitRenderFieldData(field, data, size);
  if (!data || size < sizeof(AAX_CIPlugParameters*)) return AAX_ERROR_INVALID_ARGUMENT;
  AAX_CIPlugParameters* self = this;
  // The whole field is zeroed first, so any bytes past the pointer are zero. For example, a
  // 16-byte field with an 8-byte pointer gets the pointer followed by eight zero bytes.
  std::memset(data, 0, size);
  std::memcpy(data, &self, sizeof(self));
  return AAX_SUCCESS;
}
