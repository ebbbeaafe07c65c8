#pragma once
// One effect instance set up as a host does from a registered component:
// created through creation procedure 0, initialised with a scripted
// controller and a recording automation, its render record laid out from
// the component's declared fields (private data filled by the instance),
// and host buffers for the main inputs, the sidechain and the outputs.
#include <memory>
#include <vector>

#include "platform/aax/AAXHostEffectDescriptor.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "tests/hosts/aax/HostObjects.h"

namespace aaxhost
{
class AAXHostInstance
{
public:
  AAXHostInstance(const AAXHostEffectDescriptor* effect, const AAXHostComponentDescriptor* component);
  ~AAXHostInstance();
  AAXHostInstance(const AAXHostInstance&) = delete;
  AAXHostInstance& operator=(const AAXHostInstance&) = delete;

  bool IsReady() const { return mEffect && mInitResult == AAX_SUCCESS && mRecordReady; }

  // Host buffers for frames frames: main inputs from the input stem, one
  // sidechain buffer when withSidechain, outputs from the output stem.
  void PrepareBuffers(int frames, bool withSidechain);
  // Fills main input channel c (and the sidechain with c = mains) with
  // value * (frame + 1) / frames.
  void FillRamp(int channel, float value);
  // The record for the next render call.
  AAX_RenderRecord* Record();
  // Renders the given instances (all of one component) in one call of the
  // component's process procedure.
  static void RenderAll(const std::vector<AAXHostInstance*>& instances);
  // Bypasses through the master bypass parameter, as the host does.
  AAX_Result SetMasterBypass(bool on);
  // The chunk as the host stores it (header and data); empty on failure.
  std::vector<char> SaveChunk(AAX_Result* result = nullptr);
  // A chunk record with the given data and size field.
  static std::vector<char> MakeChunk(AAX_CTypeID id, const void* data, int32_t dataBytes, int32_t sizeField);
  static const AAX_SPlugInChunk* AsChunk(const std::vector<char>& bytes)
  {
    return reinterpret_cast<const AAX_SPlugInChunk*>(bytes.data());
  }

  const AAXHostComponentDescriptor* mComponent;
  AAX_IEffectParameters* mEffect = nullptr;
  AAX_Result mInitResult = AAX_ERROR_NULL_OBJECT;
  ScriptedController mController;
  RecordingAutomation mAutomation;
  ScriptedTransport mTransport;
  TransportNode mTransportNode;
  int mMains = 0, mOutputs = 0;
  int mFrames = 0;
  bool mWithSidechain = false;
  std::vector<std::vector<float>> mIn;  // mains, then the sidechain
  std::vector<std::vector<float>> mOut;

private:
  bool mRecordReady = false;
  AAX_RenderRecord mRecord {};
  std::vector<std::unique_ptr<uint64_t[]>> mPrivateData;
  std::vector<float*> mInPtrs, mOutPtrs;
  int32_t mFrameCount = 0;
  int32_t mSidechainEntry = 0;
};
}  // namespace aaxhost
