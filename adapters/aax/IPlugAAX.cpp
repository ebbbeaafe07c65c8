/*
 * Bridges the framework's effect to the AAX host. CreateAAXParameters publishes a master bypass
 * plus one host parameter per IParam, whose IDs "1".."n" are kept in mParamIDs. Host changes
 * arrive through OnHostParameterValue, and editor gestures go out through the Inform calls; both
 * map between index and ID. Parameter updates, state reads and rendering share mMutex. RenderBlock
 * stores the block's transport in mTransport for the transport queries, maps the host's channel
 * buffers onto the instance's channels and runs the framework's processing. The state chunk has a
 * single ID, the unique ID, and holds the framework's serialized state.
 */
#include "adapters/aax/IPlugAAX.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "adapters/aax/AAX_CIPlugTaperDelegate.h"
#include "framework/Trace.h"
#include "graphics/IGraphics.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CLinearTaperDelegate.h"
#include "platform/aax/AAX_CNumberDisplayDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CStringDisplayDelegate.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "platform/aax/AAX_IViewContainer.h"

namespace
{
// Ticks per quarter note of the host's transport.
constexpr double kTicksPerQuarter = 960000.0;

// Record fields read by the render call.
enum RenderField
{
  kInputsField = 0,
  kOutputsField = 1,
  kSidechainField = 2,
  kBufferLengthField = 3,
  // Field 7 holds the transport MIDI node when DescribeComponent was asked for one.
  kTransportField = 7,
};
}  // namespace

// ---------------------------------------------------------------- construction

IPlugAAX::IPlugAAX(const IPlugInstanceInfo&, int nParams, const char* channelIOStr, int nPresets,
                   const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
                   int uniqueID, int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument, int)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
              latency, doesMidi, hasStateChunks, isInstrument, kAPIAAX)
{
  Trace("IPlugAAX::IPlugAAX", __LINE__, "");
  // Every channel starts connected; RenderBlock reconnects channels per block from the stem
  // formats.
  ConnectInputChannels(0, NInChannels(), true);
  ConnectOutputChannels(0, NOutChannels(), true);
  // The delay exists only when there are inputs.
  if (NInChannels() > 0) CreateDelay();
  SetBlockSize(kBlockSize);
  SetHost("ProTools", 0);
  // One pointer slot per channel, filled anew for each block.
  mHostInputs.Resize(NInChannels());
  mHostOutputs.Resize(NOutChannels());
}

IPlugAAX::~IPlugAAX() = default;

std::string IPlugAAX::AAXParameterID(int idx)
{
  char id[16];
  // IDs count from one: index 0 is "1", index 41 is "42".
  std::snprintf(id, sizeof(id), "%i", idx + 1);
  return id;
}

int IPlugAAX::ParamIdxFromAAXID(AAX_CParamID id)
{
  if (!id) return -1;
  errno = 0;
  const long v = std::strtol(id, nullptr, 10);
  // Non-numbers and zero both give -1, as do out-of-range values; strtol reads leading digits, so
  // "12x" gives 11.
  if (errno == ERANGE || v <= 0 || v > INT_MAX) return -1;
  return (int) v - 1;
}

const char* IPlugAAX::PublishedID(int paramIdx) const
{
  // Empty until CreateParameters runs, so every index is refused before then.
  if (paramIdx < 0 || paramIdx >= (int) mParamIDs.size()) return nullptr;
  return mParamIDs[(size_t) paramIdx].c_str();
}

// ---------------------------------------------------------------- parameters

AAX_Result IPlugAAX::CreateAAXParameters()
{
  try
  {
    return CreateParameters();
  }
  catch (...)
  {
    // An exception while publishing is reported as a null object.
    return AAX_ERROR_NULL_OBJECT;
  }
}

AAX_Result IPlugAAX::CreateParameters()
{
  mParamIDs.clear();
  mBypassParameter = nullptr;
  // Everything is cleared first, so a repeated call publishes a fresh set.
  mParameterManager.RemoveAllParameters();

  AAX_IParameter* bypass =
    new AAX_CParameter<bool>(cDefaultMasterBypassID, "Master Bypass", false, AAX_CBinaryTaperDelegate<bool>(),
                             AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
  bypass->SetNumberOfSteps(2);
  bypass->SetType(AAX_eParameterType_Discrete);
  mBypassParameter = bypass;
  // The bypass is added first and is read by RenderBlock through mBypassParameter.
  mParameterManager.AddParameter(bypass);

  const AAX_CNumberDisplayDelegate<double> numberDouble(2, 0);
  const AAX_CNumberDisplayDelegate<int32_t> numberInt(2, 0);
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* p = GetParam(i);
    // An ID is stored for every parameter, even one that is not published, so index i of mParamIDs
    // stays parameter i.
    mParamIDs.push_back(AAXParameterID(i));
    const char* id = mParamIDs.back().c_str();
    AAX_IParameter* param = nullptr;
    switch (p->Type())
    {
      case kParamTypeDouble:
        param = new AAX_CParameter<double>(id, p->GetName(), p->GetDefault(),
                                           AAX_CIPlugTaperDelegate<double>(p->GetMin(), p->GetMax(), p->GetShape()),
                                           AAX_CUnitDisplayDelegateDecorator<double>(numberDouble, p->GetLabel()),
                                           p->GetCanAutomate());
        // 128 steps for continuous doubles; the integer case below uses the same.
        param->SetNumberOfSteps(128);
        param->SetType(AAX_eParameterType_Continuous);
        break;
      case kParamTypeInt:
      {
        const AAX_CUnitDisplayDelegateDecorator<int32_t> display(numberInt, p->GetLabel());
        // A shaped integer keeps its shape, so the host shows the value the effect uses.
        if (p->GetShape() != 1.0)
          param = new AAX_CParameter<int32_t>(id, p->GetName(), (int32_t) p->GetDefault(),
                                              AAX_CIPlugTaperDelegate<int32_t>(p->GetMin(), p->GetMax(), p->GetShape()),
                                              display, p->GetCanAutomate());
        else
          param = new AAX_CParameter<int32_t>(id, p->GetName(), (int32_t) p->GetDefault(),
                                              AAX_CLinearTaperDelegate<int32_t>((int32_t) p->GetMin(),
                                                                                (int32_t) p->GetMax(), 0),
                                              display, p->GetCanAutomate());
        param->SetNumberOfSteps(128);
        param->SetType(AAX_eParameterType_Continuous);
        break;
      }
      case kParamTypeBool:
      case kParamTypeEnum:
      {
        // Display texts are keyed by value; a repeated value keeps its last text.
        std::map<int32_t, std::string> texts;
        for (int k = 0; k < p->GetNDisplayTexts(); ++k)
        {
          int value = 0;
          const char* text = p->GetDisplayTextAt(k, &value);
          texts[value] = text;
        }
        param = new AAX_CParameter<int32_t>(
          id, p->GetName(), (int32_t) p->GetDefault(),
          AAX_CLinearTaperDelegate<int32_t>((int32_t) p->GetMin(), (int32_t) p->GetMax(), 0),
          AAX_CStringDisplayDelegate<int32_t>(texts), p->GetCanAutomate());
        // The step count is the number of display texts; for example, three texts give a
        // three-step parameter.
        param->SetNumberOfSteps((uint32_t) p->GetNDisplayTexts());
        param->SetType(AAX_eParameterType_Discrete);
        break;
      }
      default:
        break;  // a parameter without a type is not published
    }
    if (param) mParameterManager.AddParameter(param);
  }

  float rate = 0.0f;
  // The controller is asked for the sample rate before the lock is taken.
  AAX_IController* controller = Controller();
  WDL_MutexLock lock(&mMutex);
  // Only a finite, positive host rate replaces the current one.
  if (controller && controller->GetSampleRate(&rate) == AAX_SUCCESS && std::isfinite(rate) && rate > 0.0f)
    mSampleRate = rate;
  // The reset runs under the mutex, after the rate is set.
  Reset();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::OnHostParameterValue(AAX_CParamID id, double normalized, AAX_EUpdateSource)
{
  AAX_IParameter* param = mParameterManager.GetParameterByID(id);
  // Unknown IDs are refused before anything changes.
  if (!param) return AAX_ERROR_INVALID_PARAMETER_ID;
  // A NaN value is ignored yet reported as success; other values are clamped to [0, 1].
  if (std::isnan(normalized)) return AAX_SUCCESS;
  normalized = normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
  {
    // The render call reads the master bypass under the mutex.
    WDL_MutexLock lock(&mMutex);
    param->UpdateNormalizedValue(normalized);
    const int idx = ParamIdxFromAAXID(id);
    // The master bypass and non-numeric IDs give no index, so only the host parameter changes.
    if (idx >= 0 && idx < NParams())
    {
      GetParam(idx)->SetNormalized(normalized);
      // The editor is updated with the same normalized value before OnParamChange runs.
      if (mGraphics) mGraphics->SetParameterFromPlug(idx, normalized, true);
      OnParamChange(idx);
    }
  }
  AAX_Result result = AAX_SUCCESS;
  try
  {
    // The dispatcher runs outside the mutex; its exceptions become a null-object result.
    result = mPacketDispatcher.SetDirty(id);
  }
  catch (...)
  {
    result = AAX_ERROR_NULL_OBJECT;
  }
  // The change counter is raised even when the dispatcher fails.
  IncrementChangeCounter();
  return result;
}

// Gestures before the parameters are published do nothing.
void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  if (const char* id = PublishedID(paramIdx)) TouchParameter(id);
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalized)
{
  if (const char* id = PublishedID(paramIdx)) SetParameterNormalizedValue(id, normalized);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  if (const char* id = PublishedID(paramIdx)) ReleaseParameter(id);
}

void IPlugAAX::NotifyHostStateChanged()
{
  // Raising the change counter lets the host see the state as changed.
  IncrementChangeCounter();
}

void IPlugAAX::SetLatency(int samples)
{
  // The host is told first, then the framework stores the value.
  if (AAX_IController* controller = Controller()) controller->SetSignalLatency(samples);
  IPlugBase::SetLatency(samples);
}

// ---------------------------------------------------------------- transport
// Before the first block there is no transport: the queries give the
// neutral values of ITransportInfo.

int IPlugAAX::GetSamplePos()
{
  int64_t sample = 0;
  // Without a transport the position stays 0.
  if (AAX_ITransport* t = mTransport.load(std::memory_order_relaxed)) t->GetCurrentNativeSampleLocation(&sample);
  // Only the low 32 bits are kept; for example, sample 0x100000005 gives 5.
  return (int) (uint32_t) ((uint64_t) sample & 0xFFFFFFFFu);
}

double IPlugAAX::GetTempo()
{
  // The neutral tempo stays when there is no transport or the query leaves it unchanged.
  double tempo = ITransportInfo().mTempo;
  if (AAX_ITransport* t = mTransport.load(std::memory_order_relaxed)) t->GetCurrentTempo(&tempo);
  return tempo;
}

void IPlugAAX::GetTimeSig(int* numerator, int* denominator)
{
  const ITransportInfo neutral;
  int32_t num = neutral.mNumerator, den = neutral.mDenominator;
  if (AAX_ITransport* t = mTransport.load(std::memory_order_relaxed)) t->GetCurrentMeter(&num, &den);
  if (numerator) *numerator = num;
  if (denominator) *denominator = den;
}

void IPlugAAX::GetTime(ITransportInfo* info)
{
  if (!info) return;
  AAX_ITransport* t = mTransport.load(std::memory_order_relaxed);
  if (!t)
  {
    // Only mLastBar survives the reset to neutral values.
    const double lastBar = info->mLastBar;
    *info = ITransportInfo();
    info->mLastBar = lastBar;
    return;
  }
  t->GetCurrentTempo(&info->mTempo);
  t->IsTransportPlaying(&info->mTransportIsRunning);
  int32_t num = info->mNumerator, den = info->mDenominator;
  t->GetCurrentMeter(&num, &den);
  info->mNumerator = num;
  info->mDenominator = den;
  int64_t ticks = 0;
  t->GetCurrentTickPosition(&ticks);
  // Ticks become quarter notes: 1,920,000 ticks give mPPQPos 2.0.
  info->mPPQPos = (double) ticks / kTicksPerQuarter;
  int64_t sample = 0;
  t->GetCurrentNativeSampleLocation(&sample);
  info->mSamplePos = (double) sample;
  int64_t loopStart = 0, loopEnd = 0;
  t->GetCurrentLoopPosition(&info->mTransportLoopEnabled, &loopStart, &loopEnd);
  // Loop bounds are converted with the same scale as the play position.
  info->mCycleStart = (double) loopStart / kTicksPerQuarter;
  info->mCycleEnd = (double) loopEnd / kTicksPerQuarter;
}

// ---------------------------------------------------------------- editor

void IPlugAAX::RequestEditorResize(int width, int height)
{
  IGraphics* g = dynamic_cast<IGraphics*>(mGraphics);
  if (!g) return;
  // The host frame is resized only while the editor is attached.
  if (AAX_IViewContainer* container = g->mHostViewContainer)
  {
    AAX_Point size;
    size.vert = (float) height;
    size.horz = (float) width;
    container->SetViewSize(size);
  }
  // OnEditorResized runs even without a host frame.
  OnEditorResized();
}

// ---------------------------------------------------------------- state

AAX_Result IPlugAAX::ChunkIdForIndex(int32_t index, AAX_CTypeID* id) const
{
  if (!id) return AAX_ERROR_NULL_OBJECT;
  // Only index 0 exists; any other index gets id 0 and an error.
  if (index != 0)
  {
    *id = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *id = (AAX_CTypeID) GetUniqueID();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::StateChunkSize(AAX_CTypeID id, int32_t* size)
{
  if (!size) return AAX_ERROR_NULL_OBJECT;
  *size = 0;
  if (id != (AAX_CTypeID) GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  try
  {
    StateChunk chunk;
    // The whole state is serialized only to learn its size.
    if (!SerializeState(&chunk)) return AAX_ERROR_INVALID_CHUNK_ID;
    *size = chunk.Size();
    return AAX_SUCCESS;
  }
  catch (...)
  {
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
}

AAX_Result IPlugAAX::WriteStateChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk)
{
  if (id != (AAX_CTypeID) GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  try
  {
    StateChunk state;
    if (!SerializeState(&state)) return AAX_ERROR_INVALID_CHUNK_ID;
    chunk->fSize = state.Size();
    // fData must already hold state.Size() bytes; nothing is copied for an empty state.
    if (state.Size() > 0) std::memcpy(chunk->fData, state.GetBytes(), (size_t) state.Size());
    return AAX_SUCCESS;
  }
  catch (...)
  {
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
}

AAX_Result IPlugAAX::ReadStateChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
  if (id != (AAX_CTypeID) GetUniqueID()) return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  // A chunk too short for the state block is refused before anything changes.
  const int32_t size = chunk->fSize;
  // At least 8 bytes per parameter are needed: with 10 parameters, 79 bytes give 79/8 = 9 and are
  // refused, while 80 give 10 and pass.
  if (size < 0 || size / 8 < NParams()) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  try
  {
    StateChunk state;
    state.PutBytes(chunk->fData, size);
    // A negative result from UnserializeState means the chunk was not read.
    if (UnserializeState(&state, 0) < 0) return AAX_ERROR_INVALID_ARGUMENT;
  }
  catch (...)
  {
    return AAX_ERROR_INVALID_ARGUMENT;
  }
  {
    // The editor's edits set the same values under the mutex.
    WDL_MutexLock lock(&mMutex);
    for (int i = 0; i < NParams(); ++i)
      if (const char* pid = PublishedID(i)) SetParameterNormalizedValue(pid, GetParam(i)->GetNormalized());
    RefreshParamControls();
  }
  // A successful load counts as a state change for the host.
  IncrementChangeCounter();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::CompareStateChunk(const AAX_SPlugInChunk* chunk, bool* isEqual)
{
  if (!isEqual) return AAX_ERROR_NULL_OBJECT;
  *isEqual = false;
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  // Another plug-in's chunk is none of ours to compare.
  if (chunk->fChunkID != (AAX_CTypeID) GetUniqueID())
  {
    *isEqual = true;
    return AAX_SUCCESS;
  }
  *isEqual = StateEquals((const unsigned char*) chunk->fData, chunk->fSize, 0);
  return AAX_SUCCESS;
}

// ---------------------------------------------------------------- rendering

void IPlugAAX::RenderBlock(AAX_RenderRecord* record)
{
  if (!record) return;
  // Held for the whole block, so host updates and state reads never run during a render.
  WDL_MutexLock lock(&mMutex);
  bool bypass = false;
  if (mBypassParameter) mBypassParameter->GetValueAsBool(&bypass);
  int32_t inFormat = 0, outFormat = 0;
  if (AAX_IController* controller = Controller())
  {
    controller->GetInputStemFormat(&inFormat);
    controller->GetOutputStemFormat(&outFormat);
  }
  // The low 16 bits are the channel count; a stem format of 0x00010002 gives 2 channels. Counts
  // are then cut to the instance's own channel counts.
  int nIn = (int) ((uint32_t) inFormat & 0xFFFF), nOut = (int) ((uint32_t) outFormat & 0xFFFF);
  if (nIn > NInChannels()) nIn = NInChannels();
  if (nOut > NOutChannels()) nOut = NOutChannels();

  AAX_IMIDINode* node = (AAX_IMIDINode*) record->mFields[kTransportField];
  // Stored on every block, so the transport queries use the last block's transport, or none.
  mTransport.store(node ? node->GetTransport() : nullptr, std::memory_order_relaxed);
  const int32_t* length = (const int32_t*) record->mFields[kBufferLengthField];
  // A missing length field means zero frames.
  const int nFrames = length ? *length : 0;

  ClearScratchBuffers();
  const bool sidechain = record->mFields[kSidechainField] != nullptr;
  // A non-null sidechain field tells ConnectHostInputs that a sidechain is present.
  ConnectHostInputs(nIn, sidechain, NInChannels() - 2);
  DBGMSG("%s", sidechain ? "sidechain\n" : "no sidechain\n");
  DBGMSG("attach input buffers: 0 - %d\n", NInChannels());
  ConnectOutputChannels(0, nOut, true);
  // Outputs beyond the host's count stay disconnected.
  ConnectOutputChannels(nOut, NOutChannels() - nOut, false);
  // Connections are updated even when there are no frames to process.
  if (nFrames <= 0) return;

  // The connected channels take the host's buffers in channel order.
  float** hostIn = (float**) record->mFields[kInputsField];
  float** hostOut = (float**) record->mFields[kOutputsField];
  float** in = mHostInputs.Get();
  float** out = mHostOutputs.Get();
  int nConnectedIn = 0;
  for (int i = 0; i < NInChannels(); ++i)
    if (IsInChannelConnected(i)) ++nConnectedIn;
  // Slot k gets host buffer k for the first nConnectedIn slots; the rest are null, as are all
  // slots when the host gives no input array.
  for (int k = 0; k < NInChannels(); ++k) in[k] = (hostIn && k < nConnectedIn) ? hostIn[k] : nullptr;
  for (int k = 0; k < NOutChannels(); ++k) out[k] = (hostOut && k < nOut) ? hostOut[k] : nullptr;
  const HostChannels<float> inputs = {0, NInChannels(), in};
  const HostChannels<float> outputs = {0, NOutChannels(), out};
  // The bypass value read above is passed on with the frame count.
  ProcessHostBlockLocked(&inputs, 1, &outputs, 1, nFrames, bypass);
}
