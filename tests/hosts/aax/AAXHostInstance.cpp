/*
 * Builds one effect instance the way a host would and drives its render and state calls. The
 * constructor reads the component's stem formats into the controller, creates and initialises the
 * effect, and fills the render-record slots that last for the instance's life: effect-initialised
 * private data and the transport node. PrepareBuffers sizes the host buffers and Record points the
 * per-block slots at them, so PrepareBuffers must run before Record or RenderAll. SaveChunk and
 * MakeChunk build chunk byte arrays with the header in front.
 */
#include "tests/hosts/aax/AAXHostInstance.h"

#include <cstring>

#include "platform/aax/AAX_IParameter.h"

namespace aaxhost
{
AAXHostInstance::AAXHostInstance(const AAXHostEffectDescriptor* effect, const AAXHostComponentDescriptor* component)
  : mComponent(component)
{
  // With either descriptor null, mEffect stays null and mInitResult keeps its default, so IsReady
  // reports false.
  if (!effect || !component) return;
  AAX_CPropertyValue in = 0, out = 0;
  if (component->mProcessProperties)
  {
    component->mProcessProperties->Get(AAX_eProperty_InputStemFormat, &in);
    component->mProcessProperties->Get(AAX_eProperty_OutputStemFormat, &out);
  }
  mController.mInputStem = (int32_t) in;
  mController.mOutputStem = (int32_t) out;
  // The low 16 bits of a stem format hold the channel count: 0x00010002 gives 2.
  mMains = (int) (in & 0xFFFF);
  mOutputs = (int) (out & 0xFFFF);
  mTransportNode.mTransport = &mTransport;

  mEffect = effect->CreateEffectParameters();
  if (!mEffect) return;
  mInitResult = mEffect->Initialize(&mController, &mAutomation);

  mRecordReady = true;
  for (const auto& f : component->mFields)
  {
    if (f.first < 0 || f.first >= kAAX_RenderFieldCount) continue;
    if (f.second.kind == AAXHostComponentDescriptor::kPrivateData)
    {
      const uint32_t size = (uint32_t) f.second.size;
      // Rounded up to whole zeroed 64-bit words plus one: size 12 gives 12/8+1 = 2 words, 16
      // bytes, owned by mPrivateData.
      mPrivateData.emplace_back(new uint64_t[size / 8 + 1]());
      void* data = mPrivateData.back().get();
      // A failing field marks the record unready, but the loop goes on and the slot still gets the
      // buffer.
      if (mEffect->InitRenderFieldData(f.first, data, size) != AAX_SUCCESS) mRecordReady = false;
      mRecord.mFields[f.first] = data;
    }
    else if (f.second.kind == AAXHostComponentDescriptor::kMIDINode &&
             f.second.nodeType == AAX_eMIDINodeType_Transport)
    {
      // The upcast stores the AAX_IMIDINode sub-object's address in the untyped slot.
      mRecord.mFields[f.first] = static_cast<AAX_IMIDINode*>(&mTransportNode);
    }
  }
}

AAXHostInstance::~AAXHostInstance()
{
  // The effect is uninitialised before it is deleted.
  if (mEffect) mEffect->Uninitialize();
  delete mEffect;
}

void AAXHostInstance::PrepareBuffers(int frames, bool withSidechain)
{
  mFrames = frames;
  mWithSidechain = withSidechain;
  // assign replaces any earlier buffers, so pointers taken by an earlier Record call become
  // invalid.
  mIn.assign((size_t) (mMains + (withSidechain ? 1 : 0)), std::vector<float>((size_t) frames, 0.0f));
  mOut.assign((size_t) mOutputs, std::vector<float>((size_t) frames, 0.0f));
}

void AAXHostInstance::FillRamp(int channel, float value)
{
  std::vector<float>& buf = mIn.at((size_t) channel);
  // The ramp reaches value on the last frame: frames 4 and value 1 give 0.25, 0.5, 0.75, 1. An
  // out-of-range channel makes at() throw.
  for (int s = 0; s < mFrames; ++s) buf[(size_t) s] = value * (float) (s + 1) / (float) mFrames;
}

AAX_RenderRecord* AAXHostInstance::Record()
{
  // The pointer arrays are rebuilt on every call because PrepareBuffers may have reallocated the
  // buffers.
  mInPtrs.clear();
  for (auto& b : mIn) mInPtrs.push_back(b.data());
  mOutPtrs.clear();
  for (auto& b : mOut) mOutPtrs.push_back(b.data());
  mFrameCount = mFrames;
  for (const auto& f : mComponent->mFields)
  {
    switch (f.second.kind)
    {
      case AAXHostComponentDescriptor::kAudioIn: mRecord.mFields[f.first] = mInPtrs.data(); break;
      case AAXHostComponentDescriptor::kAudioOut: mRecord.mFields[f.first] = mOutPtrs.data(); break;
      case AAXHostComponentDescriptor::kSideChainIn:
        mRecord.mFields[f.first] = mWithSidechain ? &mSidechainEntry : nullptr;
        break;
      case AAXHostComponentDescriptor::kBufferLength: mRecord.mFields[f.first] = &mFrameCount; break;
      default: break;
    }
  }
  return &mRecord;
}

void AAXHostInstance::RenderAll(const std::vector<AAXHostInstance*>& instances)
{
  // All records go through the first instance's process procedure in one call.
  if (instances.empty() || !instances[0]->mComponent->mProcessProc) return;
  std::vector<AAX_RenderRecord*> records;
  for (AAXHostInstance* i : instances) records.push_back(i->Record());
  instances[0]->mComponent->mProcessProc(records.data(), records.data() + records.size());
}

AAX_Result AAXHostInstance::SetMasterBypass(bool on)
{
  AAX_CParamID id = nullptr;
  mEffect->GetMasterBypassParameter(&id);
  return mEffect->OnHostParameterValue(id, on ? 1.0 : 0.0, AAX_eUpdateSource_Parameter);
}

std::vector<char> AAXHostInstance::SaveChunk(AAX_Result* result)
{
  AAX_CTypeID id = 0;
  int32_t size = 0;
  AAX_Result r = mEffect->ChunkIdForIndex(0, &id);
  if (r == AAX_SUCCESS) r = mEffect->StateChunkSize(id, &size);
  std::vector<char> bytes;
  if (r == AAX_SUCCESS && size >= 0)
  {
    // Header, size data bytes and one spare zero byte. fSize is set before writing so the effect
    // sees the expected size.
    bytes.assign((size_t) kAAX_ChunkHeaderSize + (size_t) size + 1, 0);
    AAX_SPlugInChunk* chunk = reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
    chunk->fChunkID = id;
    chunk->fSize = size;
    r = mEffect->WriteStateChunk(id, chunk);
    // On a failed write the caller gets an empty vector.
    if (r != AAX_SUCCESS) bytes.clear();
  }
  if (result) *result = r;
  return bytes;
}

std::vector<char> AAXHostInstance::MakeChunk(AAX_CTypeID id, const void* data, int32_t dataBytes, int32_t sizeField)
{
  // A negative dataBytes still yields the header plus one byte. sizeField is stored as given, so
  // it can disagree with the bytes actually copied.
  std::vector<char> bytes((size_t) kAAX_ChunkHeaderSize + (size_t) (dataBytes > 0 ? dataBytes : 0) + 1, 0);
  AAX_SPlugInChunk* chunk = reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
  chunk->fChunkID = id;
  chunk->fSize = sizeField;
  if (data && dataBytes > 0) std::memcpy(chunk->fData, data, (size_t) dataBytes);
  return bytes;
}
}  // namespace aaxhost
