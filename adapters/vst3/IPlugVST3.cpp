/*
 * Adapts the framework effect to a VST3 single-component effect. Initialisation builds the buses
 * and publishes host parameters: preset, bypass, then one per framework parameter, with units
 * numbered by group name. Audio renders only after setupProcessing has succeeded. Each process
 * call, under the instance mutex, keeps the transport, applies parameter changes, checks the block
 * against the buses, reconnects channels only when the layout changed, and hands the host's
 * buffers to the shared block processor. Controller calls convert between values and text, save
 * and restore the state plus a 4-byte bypass flag, and track views for resizing and menus.
 */
#include "adapters/vst3/IPlugVST3.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "adapters/vst3/IPlugVST3View.h"
#include "framework/Trace.h"
#include "platform/vst3/IComponentHandler3.h"
#include "platform/vst3/IHostApplication.h"
#include "platform/vst3/RangeParameter.h"
#include "platform/vst3/StringListParameter.h"
#include "platform/vst3/VstString.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Reads n bytes, summing partial reads; returns the count that arrived.
int ReadAll(IBStream* stream, unsigned char* dst, int n)
{
  int got = 0;
  while (got < n)
  {
    int32 r = 0;
    if (stream->read(dst + got, n - got, &r) != kResultOk || r <= 0) break;
    // A count larger than requested is capped. For example, asking for 16 bytes and getting 10
    // then 0 returns 10.
    got += r < n - got ? r : n - got;
  }
  return got;
}

// Writes n bytes, summing partial writes; false when they did not all go.
bool WriteAll(IBStream* stream, const unsigned char* src, int n)
{
  int put = 0;
  while (put < n)
  {
    int32 w = 0;
    // The stream's write call takes a non-const buffer.
    if (stream->write(const_cast<unsigned char*>(src) + put, n - put, &w) != kResultOk || w <= 0) return false;
    put += w < n - put ? w : n - put;
  }
  return true;
}

double Clamp01(double v)
{
  // NaN passes through unchanged, because both comparisons are false; callers test for it first.
  return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
}  // namespace

// ---------------------------------------------------------------- construction

IPlugVST3::IPlugVST3(const IPlugInstanceInfo&, int nParams, const char* channelIOStr, int nPresets,
                     const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
                     int uniqueID, int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument,
                     int nSidechainChannels)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
              latency, doesMidi, hasStateChunks, isInstrument, kAPIVST3),
    mSideChainChannels(nSidechainChannels > 0 ? nSidechainChannels : 0)
{
  // Every channel is connected at construction, and the processing call later reconnects only what
  // each block supplies.
  ConnectInputChannels(0, NInChannels(), true);
  ConnectOutputChannels(0, NOutChannels(), true);
  CreateDelay();
  // One record per parameter holds the last value the processing call applied, which is used to
  // skip repeated values.
  QueuedValue* queued = mQueued.Resize(NParams());
  for (int i = 0; i < NParams(); ++i) queued[i] = QueuedValue();

  SetInputBusLabel(0, "Main Input");
  if (mSideChainChannels) SetInputBusLabel(1, "Aux Input");
  if (mIsInstrument)
  {
    char label[32];
    // An instrument gets one output label per pair of channels. For example, 5 output channels
    // give i = 0, 1, 2, that is "Output 1" to "Output 3".
    for (int i = 0; 2 * i < NOutChannels(); ++i)
    {
      std::snprintf(label, sizeof(label), "Output %i", i + 1);
      SetOutputBusLabel(i, label);
    }
  }
  else
  {
    SetOutputBusLabel(0, "Output");
  }
}

IPlugVST3::~IPlugVST3()
{
  mViews.Free();
}

// Widths of 0 or above 6 give kEmpty, which CreateBuses treats as having no main input bus.
SpeakerArrangement IPlugVST3::SpeakerArrangementForChannels(int nChannels)
{
  switch (nChannels)
  {
    case 1: return SpeakerArr::kMono;
    case 2: return SpeakerArr::kStereo;
    case 3: return SpeakerArr::k30Music;
    case 4: return SpeakerArr::kBFormat;
    case 5: return SpeakerArr::k50;
    case 6: return SpeakerArr::k51;
    default: return SpeakerArr::kEmpty;
  }
}

// ---------------------------------------------------------------- FUnknown

tresult PLUGIN_API IPlugVST3::queryInterface(const TUID iid, void** obj)
{
  // IUnitInfo is answered here, with a reference added for the caller; every other interface comes
  // from the base.
  if (obj && UidEquals(iid, IUnitInfo::iid))
  {
    addRef();
    *obj = static_cast<IUnitInfo*>(this);
    return kResultOk;
  }
  return SingleComponentEffect::queryInterface(iid, obj);
}

uint32 PLUGIN_API IPlugVST3::addRef()
{
  return SingleComponentEffect::addRef();
}

uint32 PLUGIN_API IPlugVST3::release()
{
  return SingleComponentEffect::release();
}

// ---------------------------------------------------------------- initialisation

tresult PLUGIN_API IPlugVST3::initialize(FUnknown* context)
{
  // A repeated call changes nothing (the base only counts it).
  if (isInitialized()) return SingleComponentEffect::initialize(context);
  try
  {
    // The base initialises first. The host name is recorded whatever the result, but buses and
    // parameters are built only on success. OnHostConnected and preset 0 follow in either case.
    const tresult result = SingleComponentEffect::initialize(context);
    IHostApplication* app = nullptr;
    if (context && context->queryInterface(IHostApplication::iid, (void**) &app) == kResultOk && app)
    {
      String128 name = {};
      if (app->getName(name) == kResultOk)
      {
        char8 name8[128];
        // The host's name is converted into a 128-byte UTF-8 buffer.
        String16ToUtf8(name8, sizeof(name8), name, 128);
        SetHost(name8, 0);
      }
    }
    if (result == kResultOk)
    {
      CreateBuses();
      CreateHostParameters();
    }
    OnHostConnected();
    RestorePreset(0);
    // Releases the reference that queryInterface added.
    if (app) app->release();
    return result;
  }
  catch (...)
  {
    // Any exception thrown during setup is reported as kOutOfMemory.
    return kOutOfMemory;
  }
}

tresult PLUGIN_API IPlugVST3::terminate()
{
  const tresult result = SingleComponentEffect::terminate();
  // The view list is emptied only once the base reports that it is no longer initialised.
  if (!isInitialized()) mViews.Empty();
  return result;
}

void IPlugVST3::CreateBuses()
{
  // The main input's width excludes the side-chain channels; 4 inputs with 2 side-chain channels
  // give a stereo main bus.
  const int nMain = NInChannels() - mSideChainChannels;
  const SpeakerArrangement mainArr = SpeakerArrangementForChannels(nMain);
  if (mainArr != SpeakerArr::kEmpty)
    mAudioInputs.add(new Bus(GetInputBusLabel(0), kMain, BusInfo::kDefaultActive, mainArr));

  if (mIsInstrument)
  {
    for (int i = 0; 2 * i < NOutChannels(); ++i)
      mAudioOutputs.add(new Bus(GetOutputBusLabel(i), kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo));
  }
  else
  {
    mAudioOutputs.add(new Bus(GetOutputBusLabel(0), kMain, BusInfo::kDefaultActive,
                              SpeakerArrangementForChannels(NOutChannels())));
  }

  if (mSideChainChannels)
  {
    // The side-chain width is capped at 2 here, and setBusArrangements and ConnectChannels use the
    // capped count.
    if (mSideChainChannels > 2) mSideChainChannels = 2;
    // The aux bus is created with no flags, so it does not start active.
    mAudioInputs.add(new Bus(GetInputBusLabel(1), kAux, 0, SpeakerArrangementForChannels(mSideChainChannels)));
  }

  if (mDoesMidi) mEventInputs.add(new Bus("MIDI Input", kMain, BusInfo::kDefaultActive, 1));
}

void IPlugVST3::CreateHostParameters()
{
  // The preset parameter is published only when the effect has presets.
  if (NPresets() >= 1)
    mParameters.addParameter(
      new Parameter("Preset", kPresetParamID, "", 0.0, NPresets(), ParameterInfo::kIsProgramChange, kRootUnitId));

  // Only effects get a bypass parameter, listed with the entries "off" and "on".
  if (!mIsInstrument)
  {
    StringListParameter* bypass = new StringListParameter(
      "Bypass", kBypassParamID, "", ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kRootUnitId);
    mParameters.addParameter(bypass);
    bypass->appendString("off");
    bypass->appendString("on");
  }

  for (int i = 0; i < NParams(); ++i)
  {
    IParam* param = GetParam(i);
    UnitID unit = kRootUnitId;
    // Units are numbered by first appearance of the group name. For example, the groups "Filter",
    // "Amp", "Filter" give units 1, 2, 1. A parameter with an empty group stays in the root unit.
    if (param->GetGroup()[0])
    {
      for (int g = 0; g < mParamGroups.GetSize(); ++g)
        if (std::strcmp(mParamGroups.Get(g), param->GetGroup()) == 0) unit = g + 1;
      if (unit == kRootUnitId)
      {
        mParamGroups.Add(param->GetGroup());
        unit = mParamGroups.GetSize();
      }
    }
    const int32 flags = param->GetCanAutomate() ? ParameterInfo::kCanAutomate : ParameterInfo::kNoFlags;

    Parameter* hostParam = nullptr;
    switch (param->Type())
    {
      case kParamTypeBool:
      case kParamTypeEnum:
      {
        // The host ID equals the framework index, so HostParam maps it straight back.
        StringListParameter* list = new StringListParameter(param->GetName(), (ParamID) i, param->GetLabel(), flags, unit);
        mParameters.addParameter(list);
        for (int v = 0; v < param->GetNDisplayTexts(); ++v) list->appendString(param->GetDisplayText(v));
        hostParam = list;
        break;
      }
      case kParamTypeInt:
      case kParamTypeDouble:
      {
        RangeParameter* range = new RangeParameter(param->GetName(), (ParamID) i, param->GetLabel(), param->GetMin(),
                                                   param->GetMax(), param->GetDefault(), 0, flags, unit);
        mParameters.addParameter(range);
        range->setPrecision(param->GetPrecision());
        hostParam = range;
        break;
      }
      // A parameter of kParamTypeNone is not published to the host.
      case kParamTypeNone:
        break;
    }
    // The published default is the parameter's own, with its shape.
    if (hostParam) hostParam->setDefaultNormalized(param->GetDefaultNormalized());
  }
}

// ---------------------------------------------------------------- component and processor

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
  OnActivate(state != 0);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  // Both sample sizes are accepted, and the setup's choice selects which ProcessBuses form runs.
  return (symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64) ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples()
{
  return (uint32) mLatency;
}

uint32 PLUGIN_API IPlugVST3::getTailSamples()
{
  return (uint32) mTailSize;
}

// Everything is checked before any bus changes: the bus counts, a main
// input the main bus can hold, a legal main-input/output pair and a
// sidechain of one or two channels. Buses whose width changes are made anew
// and keep their active state.
tresult PLUGIN_API IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
  if (!inputs || !outputs) return kResultFalse;
  // The input count must be 2 with a side-chain and 1 without, and the output count must match the
  // buses built.
  if (numIns != (mSideChainChannels ? 2 : 1) || numOuts < 1 || numOuts != mAudioOutputs.getCount())
    return kResultFalse;
  const int nIn = SpeakerArr::getChannelCount(inputs[0]);
  const int nOut = SpeakerArr::getChannelCount(outputs[0]);
  // A main input wider than the main bus is refused; if the main bus holds 2 channels, a 4-channel
  // request fails.
  if (nIn < 1 || nIn > NInChannels() - mSideChainChannels || nOut < 1 || nOut > NOutChannels()) return kResultFalse;
  if (!LegalIO(nIn, nOut)) return kResultFalse;
  int nSidechain = 0;
  if (mSideChainChannels)
  {
    nSidechain = SpeakerArr::getChannelCount(inputs[1]);
    if (nSidechain < 1 || nSidechain > 2 || nSidechain > mSideChainChannels) return kResultFalse;
  }

  try
  {
    // A bus is replaced only when its width changes; an unchanged width keeps the existing bus
    // object.
    auto renew = [](BusList& list, int32 index, int nChannels, const char* name, BusType type, int32 flags) {
      const Bus* old = list.get(index);
      if (!old || old->getMediaType() != kAudio || old->getChannelCount() == nChannels) return;
      const bool active = old->isActive();
      Bus* bus = new Bus(name, type, flags, SpeakerArrangementForChannels(nChannels));
      bus->setActive(active);
      list.replace(index, bus);
    };
    // The mutex is taken only once every check has passed, so a refused call leaves the buses as
    // they were.
    WDL_MutexLock lock(&mMutex);
    renew(mAudioInputs, 0, nIn, "Input", kMain, BusInfo::kDefaultActive);
    renew(mAudioOutputs, 0, nOut, "Output", kMain, BusInfo::kDefaultActive);
    if (mSideChainChannels) renew(mAudioInputs, 1, nSidechain, "Sidechain Input", kAux, 0);
    // The processing call connects what it uses.
    ConnectInputChannels(0, NInChannels(), false);
    ConnectOutputChannels(0, NOutChannels(), false);
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

// The host bypass state stays as it is.
tresult PLUGIN_API IPlugVST3::setupProcessing(ProcessSetup* setup)
{
  if (!setup) return kInvalidArgument;
  if (canProcessSampleSize(setup->symbolicSampleSize) != kResultTrue) return kResultFalse;
  // A rate whose whole number of Hz is 0 is refused.
  if (!(std::isfinite(setup->sampleRate) && setup->sampleRate >= 1.0) || setup->maxSamplesPerBlock < 1)
    return kResultFalse;
  try
  {
    WDL_MutexLock lock(&mMutex);
    mSampleRate = setup->sampleRate;
    // The host's block size is capped at kMaxPreparedBlock.
    SetBlockSize(setup->maxSamplesPerBlock < kMaxPreparedBlock ? setup->maxSamplesPerBlock : kMaxPreparedBlock);
    // Reset runs after the rate and block size are set. mIsPrepared is set last, so process
    // renders only with a complete setup.
    Reset();
    mProcessSetup = *setup;
    mIsPrepared = true;
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

IParam* IPlugVST3::HostParam(ParamID id) const
{
  // Any ID not below NParams() gives null, so the host-only IDs are handled by the callers.
  return id < (ParamID) NParams() ? GetParam((int) id) : nullptr;
}

// The last point of each queue applies from the start of the block.
void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes)
{
  const int32 nQueues = changes->getParameterCount();
  for (int32 i = 0; i < nQueues; ++i)
  {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    const int32 nPoints = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // Only the last point of each queue is read, and its offset is not used. An empty queue, a
    // failed read or a NaN value skips the queue.
    if (nPoints <= 0 || queue->getPoint(nPoints - 1, &offset, &value) != kResultOk || std::isnan(value)) continue;
    value = Clamp01(value);

    const ParamID id = queue->getParameterId();
    if (id == kBypassParamID)
    {
      // Bypass turns on for any value above 0.5.
      mIsBypassed = value > 0.5;
    }
    else if (id == kPresetParamID)
    {
      // With 8 presets, a value of 0.3 gives 2.4, which selects preset 2. A value of 1.0 gives 8,
      // which is not below 8, so it is ignored.
      const int preset = (int) (value * NPresets());
      if (preset < NPresets()) RestorePreset(preset);
    }
    else if (IParam* param = HostParam(id))
    {
      // A host repeats unchanged values in every block: the value this
      // processing call applied last, still standing, changes nothing.
      QueuedValue* last = id < (ParamID) mQueued.GetSize() ? mQueued.Get() + id : nullptr;
      // A change is skipped when both the normalized value and the parameter's plain value match
      // the record, unless the parameter acts on every call.
      if (last && value == last->mNormalized && param->mValue == last->mValue && !ParamActsOnEveryCall((int) id))
        continue;
      param->SetNormalized(value);
      // The record keeps both the host's normalized value and the plain value the parameter ended
      // with.
      if (last) *last = {value, param->mValue};
      // The editor gets the value as the parameter now holds it.
      if (mGraphics) mGraphics->SetParameterFromPlug((int) id, param->GetNormalized(), true);
      OnParamChange((int) id);
    }
  }
}

bool IPlugVST3::ProcessDataFits(const ProcessData& data) const
{
  // The block's sample size must equal the setup's, and a negative count is refused.
  if (data.numSamples < 0 || data.symbolicSampleSize != mProcessSetup.symbolicSampleSize) return false;
  if (data.numInputs < 0 || data.numInputs > mAudioInputs.getCount() || (data.numInputs > 0 && !data.inputs))
    return false;
  if (data.numOutputs < 0 || data.numOutputs > mAudioOutputs.getCount() || (data.numOutputs > 0 && !data.outputs))
    return false;
  for (int32 i = 0; i < data.numInputs; ++i)
  {
    const int32 n = data.inputs[i].numChannels;
    // A host buffer may carry fewer channels than its bus is wide, never more.
    if (n < 0 || n > mAudioInputs.get(i)->getChannelCount()) return false;
  }
  for (int32 i = 0; i < data.numOutputs; ++i)
  {
    const int32 n = data.outputs[i].numChannels;
    if (n < 0 || n > mAudioOutputs.get(i)->getChannelCount()) return false;
  }
  return true;
}

// Only the float binding of a connected channel writes the scratch buffer,
// so a channel that stays disconnected is silenced once.
void IPlugVST3::SilenceInput(int channel)
{
  InputChannel* ch = mInChannels.Get(channel);
  // Nothing is done for a missing channel, one already silenced, or one without a scratch buffer.
  if (!ch || ch->mScratchSilent || !ch->mScratchBuf.Get()) return;
  std::memset(ch->mScratchBuf.Get(), 0, sizeof(double) * (size_t) mBlockSize);
  ch->mScratchSilent = true;
}

// Main channels take the first input record, the sidechain channels the
// second while the sidechain bus is active. Every input the host does not
// supply is disconnected and reads silence.
void IPlugVST3::ConnectChannels(const ProcessData& data, int* nMain, int* nSidechain)
{
  // Hosts send the same layout block after block: while it and the
  // connections made for it stand, there is nothing to do.
  BlockLayout layout;
  layout.mNumInputs = data.numInputs;
  layout.mMainChannels = data.numInputs > 0 ? data.inputs[0].numChannels : 0;
  layout.mSidechainChannels = data.numInputs > 1 ? data.inputs[1].numChannels : 0;
  const Bus* sidechainBus = mSideChainChannels ? mAudioInputs.get(1) : nullptr;
  layout.mSidechainActive = sidechainBus && sidechainBus->isActive();
  // A block with more outputs than kMaxOutputs is marked -1, which the cache check below never
  // accepts, so every such block reconnects.
  layout.mNumOutputs = data.numOutputs <= BlockLayout::kMaxOutputs ? data.numOutputs : -1;
  for (int32 i = 0; i < layout.mNumOutputs; ++i)
  {
    layout.mOutputChannels[i] = data.outputs[i].numChannels;
    layout.mOutputActive[i] = mAudioOutputs.get(i)->isActive();
  }
  // The cache holds only while ConnectionChanges() is unchanged, so connections changed elsewhere,
  // for example by setBusArrangements, force a rebuild.
  if (layout.mNumOutputs >= 0 && layout == mLastLayout && ConnectionChanges() == mLastConnectionChanges)
  {
    *nMain = mLastMain;
    *nSidechain = mLastSidechain;
    return;
  }

  const int mainWidth = NInChannels() - mSideChainChannels;
  *nMain = data.numInputs > 0 ? data.inputs[0].numChannels : 0;
  // If the main width is 2 and the host sends 6 channels, 2 are used.
  if (*nMain > mainWidth) *nMain = mainWidth;
  *nSidechain = 0;

  ConnectInputChannels(0, *nMain, true);
  // Every input channel past the main ones, the side-chain included, is disconnected here; the
  // active side-chain range is reconnected below.
  ConnectInputChannels(*nMain, NInChannels() - *nMain, false);
  if (mSideChainChannels)
  {
    const Bus* bus = mAudioInputs.get(1);
    if (bus && bus->isActive())
    {
      mSideChainActive = true;
      if (data.numInputs > 1)
        *nSidechain = data.inputs[1].numChannels < mSideChainChannels ? data.inputs[1].numChannels : mSideChainChannels;
    }
    else if (mSideChainActive)
    {
      // The scratch buffers are cleared once, when the side-chain bus goes from active to
      // inactive.
      ClearScratchBuffers();
      mSideChainActive = false;
    }
    // The side-chain channels start right after the main width.
    ConnectInputChannels(mainWidth, *nSidechain, true);
  }
  for (int i = 0; i < NInChannels(); ++i)
    if (!IsInChannelConnected(i)) SilenceInput(i);

  int start = 0;
  for (int32 i = 0; i < data.numOutputs; ++i)
  {
    const int nch = data.outputs[i].numChannels;
    // Output buses are laid end to end: two stereo buses cover channels 0-1 and 2-3. The channels
    // of an inactive bus are disconnected.
    ConnectOutputChannels(start, nch, mAudioOutputs.get(i)->isActive());
    start += nch;
  }
  ConnectOutputChannels(start, NOutChannels() - start, false);

  // The cache is saved after connecting, so the stored change count includes the calls just made.
  mLastLayout = layout;
  mLastConnectionChanges = ConnectionChanges();
  mLastMain = *nMain;
  mLastSidechain = *nSidechain;
}

bool IPlugVST3::BlockLayout::operator==(const BlockLayout& o) const
{
  if (mNumInputs != o.mNumInputs || mMainChannels != o.mMainChannels || mSidechainChannels != o.mSidechainChannels ||
      mSidechainActive != o.mSidechainActive || mNumOutputs != o.mNumOutputs)
    return false;
  for (int32 i = 0; i < mNumOutputs; ++i)
    if (mOutputChannels[i] != o.mOutputChannels[i] || mOutputActive[i] != o.mOutputActive[i]) return false;
  return true;
}

template <class Sample>
void IPlugVST3::ProcessBuses(const ProcessData& data, int nMain, int nSidechain)
{
  auto buffersOf = [](const AudioBusBuffers& bus) -> Sample** {
    // Chooses the 64-bit or 32-bit pointer arrays by sample size, at compile time.
    if constexpr (sizeof(Sample) == sizeof(double))
      return bus.channelBuffers64;
    else
      return bus.channelBuffers32;
  };
  HostChannels<Sample> in[2];
  int nIn = 0;
  if (nMain > 0) in[nIn++] = {0, nMain, buffersOf(data.inputs[0])};
  // The side-chain run starts at the first side-chain channel, which is past the full main width.
  if (nSidechain > 0) in[nIn++] = {NInChannels() - mSideChainChannels, nSidechain, buffersOf(data.inputs[1])};
  constexpr int kMaxOutputRuns = 4;  // the setup has one output bus
  HostChannels<Sample> out[kMaxOutputRuns];
  int start = 0, nOut = 0;
  // At most 4 output runs are passed, and any further buses are left out.
  for (int32 i = 0; i < data.numOutputs && nOut < kMaxOutputRuns; ++i)
  {
    const int nch = data.outputs[i].numChannels;
    out[nOut++] = {start, nch, buffersOf(data.outputs[i])};
    start += nch;
  }
  ProcessHostBlockLocked(in, nIn, out, nOut, data.numSamples, mIsBypassed);  // process() holds the mutex
}

// Writes zeros into every output channel of a block that is not processed,
// so the host never plays what its buffers held before. Only what the data
// and the buses both describe is addressed; when the block's sample size is
// not the setup's, the narrower one bounds the bytes written.
void IPlugVST3::SilenceOutputs(const ProcessData& data) const
{
  if (data.numSamples <= 0 || data.numOutputs <= 0 || !data.outputs) return;
  const bool known = data.symbolicSampleSize == kSample32 || data.symbolicSampleSize == kSample64;
  if (!known) return;
  // 64-bit widths are written only when the block is 64-bit and the setup is too, or no setup
  // exists yet. A 64-bit block under a 32-bit setup clears numSamples × 4 bytes per channel.
  const bool wide = data.symbolicSampleSize == kSample64 && (!mIsPrepared || mProcessSetup.symbolicSampleSize == kSample64);
  const size_t bytes = (size_t) data.numSamples * (wide ? sizeof(Sample64) : sizeof(Sample32));
  const int32 nBuses = data.numOutputs < mAudioOutputs.getCount() ? data.numOutputs : mAudioOutputs.getCount();
  for (int32 i = 0; i < nBuses; ++i)
  {
    const AudioBusBuffers& bus = data.outputs[i];
    void** buffers = data.symbolicSampleSize == kSample64 ? (void**) bus.channelBuffers64 : (void**) bus.channelBuffers32;
    if (!buffers || bus.numChannels <= 0) continue;
    const int32 width = mAudioOutputs.get(i)->getChannelCount();
    // Channels are bounded both by the buffer's count and by the bus's width.
    for (int32 c = 0; c < bus.numChannels && c < width; ++c)
      if (buffers[c]) std::memset(buffers[c], 0, bytes);
  }
}

// Parameter changes apply whatever else the call carries. Audio runs only
// after setupProcessing, for a block with samples and outputs that matches
// the buses and the sample size of the setup; any other block is answered
// with silence. The answer is always kResultOk.
tresult PLUGIN_API IPlugVST3::process(ProcessData* data)
{
  if (!data) return kResultOk;
  WDL_MutexLock lock(&mMutex);
  // The transport is kept for GetTempo, GetTime and the other transport queries.
  if (data->processContext) mLastProcessContext = *data->processContext;
  if (data->inputParameterChanges) ApplyParameterChanges(data->inputParameterChanges);

  // Empty blocks return after the parameter changes, without writing any output.
  if (data->numSamples == 0 || data->numOutputs == 0) return kResultOk;
  if (!mIsPrepared || !ProcessDataFits(*data))
  {
    SilenceOutputs(*data);
    return kResultOk;
  }

  int nMain = 0, nSidechain = 0;
  // ProcessBuses reads mIsBypassed, which this same call may just have set.
  ConnectChannels(*data, &nMain, &nSidechain);
  if (mProcessSetup.symbolicSampleSize == kSample64)
    ProcessBuses<double>(*data, nMain, nSidechain);
  else
    ProcessBuses<float>(*data, nMain, nSidechain);
  return kResultOk;
}

// ---------------------------------------------------------------- controller: state

// The state is taken under the instance mutex; the host's stream is written
// after it is released, so a slow stream never holds up the processing call.
tresult PLUGIN_API IPlugVST3::getControllerState(IBStream* state)
{
  if (!state) return kInvalidArgument;
  StateChunk chunk;
  unsigned char bypass[4];
  {
    WDL_MutexLock lock(&mMutex);
    // Bypass is stored as 4 little-endian bytes after the state. If serialisation fails, nothing
    // is written.
    if (!SerializeState(&chunk)) return kResultFalse;
    PutLE32(bypass, mIsBypassed ? 1 : 0);
  }
  if (!WriteAll(state, chunk.GetBytes(), chunk.Size()) || !WriteAll(state, bypass, 4)) return kResultFalse;
  return kResultOk;
}

// The whole parameter block is read from the stream and checked in a local
// buffer, outside the instance mutex; it is applied whole under the mutex.
// The bypass flag follows only when its 4 bytes arrive.
tresult PLUGIN_API IPlugVST3::setControllerState(IBStream* state)
{
  if (!state) return kInvalidArgument;
  StateChunk chunk;
  // The current state is serialized only to get the block's size, and its bytes are then
  // overwritten. A stream that is too short fails before anything changes.
  if (!SerializeState(&chunk) || chunk.Size() <= 0) return kResultFalse;  // sizes the block
  const int n = chunk.Size();
  if (ReadAll(state, chunk.GetBytes(), n) != n) return kResultFalse;
  // Without state chunks, the block is all 8-byte little-endian doubles, and a single NaN or
  // infinity refuses the whole block.
  if (!mHasStateChunks)
    for (int pos = 0; pos + 8 <= n; pos += 8)
      if (!std::isfinite(GetLE64(chunk.GetBytes() + pos))) return kResultFalse;
  unsigned char bypass[4];
  const bool bypassRead = ReadAll(state, bypass, 4) == 4;

  WDL_MutexLock lock(&mMutex);
  // The controls are refreshed only after the block has been applied.
  if (UnserializeState(&chunk, 0) < 0) return kResultFalse;
  RefreshParamControls();
  // The parameters stay applied when the bypass bytes are missing; only the result and the
  // unchanged bypass flag show it.
  if (!bypassRead) return kResultFalse;
  mIsBypassed = GetLE32(bypass) != 0;
  return kResultOk;
}

// ---------------------------------------------------------------- controller: parameters

tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
  IParam* param = HostParam(id);
  if (!param || !string || std::isnan(valueNormalized)) return kResultFalse;
  char text[IParam::kTextLen];
  {
    WDL_MutexLock lock(&mMutex);
    // The value is clamped to 0..1 before formatting; NaN was refused above.
    param->FormatValue(Clamp01(valueNormalized), true, text, sizeof(text), true);
  }
  Utf8ToString16(string, 128, text);
  return kResultOk;
}

// A display text selects its value; anything else is a number in the
// parameter's displayed units.
tresult PLUGIN_API IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized)
{
  IParam* param = HostParam(id);
  if (!param) return SingleComponentEffect::getParamValueByString(id, string, valueNormalized);
  if (!string || !valueNormalized) return kResultFalse;
  char8 text[512];
  // The host's text is converted to UTF-8, reading at most 128 UTF-16 units.
  String16ToUtf8(text, sizeof(text), string, 128);
  WDL_MutexLock lock(&mMutex);
  int listed = 0;
  double plain = 0.0;
  if (param->FindDisplayText(text, &listed))
    plain = listed;
  else if (ParseNumber(text, &plain))
    plain = param->mNegateDisplay ? -plain : plain;
  else
    return kResultFalse;
  *valueNormalized = param->GetNormalized(plain);
  return kResultOk;
}

ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
  IParam* param = HostParam(id);
  if (!param) return SingleComponentEffect::normalizedParamToPlain(id, valueNormalized);
  WDL_MutexLock lock(&mMutex);
  // A NaN input returns the parameter's current plain value.
  return std::isnan(valueNormalized) ? param->Value() : param->GetNonNormalized(Clamp01(valueNormalized));
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
  IParam* param = HostParam(id);
  if (!param) return plainValue;
  WDL_MutexLock lock(&mMutex);
  return std::isnan(plainValue) ? param->GetNormalized() : param->GetNormalized(plainValue);
}

ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID id)
{
  WDL_MutexLock lock(&mMutex);
  // Bypass is answered from its flag, and an unknown ID gives 0.
  if (id == kBypassParamID) return mIsBypassed ? 1.0 : 0.0;
  IParam* param = HostParam(id);
  return param ? param->GetNormalized() : 0.0;
}

tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID id, ParamValue value)
{
  IParam* param = HostParam(id);
  if (!param || std::isnan(value)) return kResultFalse;
  WDL_MutexLock lock(&mMutex);
  // The processing call's records of queued values are not touched, so the next host change is
  // still compared with the last value processed.
  param->SetNormalized(value);
  OnParamValueSet((int) id);
  return kResultOk;
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
  // Only the view named "editor" is created.
  if (!name || std::strcmp(name, "editor") != 0) return nullptr;
  try
  {
    IPlugVST3View* view = new IPlugVST3View(this);
    // The view is kept for resizing and menus; RemoveView takes it out of the list.
    mViews.Add(view);
    return view;
  }
  catch (...)
  {
    return nullptr;
  }
}

void IPlugVST3::RemoveView(IPlugVST3View* view)
{
  const int idx = mViews.Find(view);
  // A view that is not in the list is ignored.
  if (idx >= 0) mViews.Delete(idx);
}

// ---------------------------------------------------------------- units and the program list

int32 PLUGIN_API IPlugVST3::getUnitCount()
{
  // There is one root unit plus one per group, and each unit's ID equals its index.
  return 1 + mParamGroups.GetSize();
}

tresult PLUGIN_API IPlugVST3::getUnitInfo(int32 unitIndex, UnitInfo* info)
{
  if (!info) return kInvalidArgument;
  if (unitIndex == 0)
  {
    info->id = kRootUnitId;
    info->parentUnitId = kNoParentUnitId;
    Utf8ToString16(info->name, 128, "Root Unit");
  }
  else if (unitIndex >= 1 && unitIndex <= mParamGroups.GetSize())
  {
    info->id = unitIndex;
    info->parentUnitId = kRootUnitId;
    Utf8ToString16(info->name, 128, mParamGroups.Get(unitIndex - 1));
  }
  else
  {
    return kResultFalse;
  }
  info->programListId = kNoProgramListId;
  return kResultOk;
}

int32 PLUGIN_API IPlugVST3::getProgramListCount()
{
  return 0;
}

tresult PLUGIN_API IPlugVST3::getProgramListInfo(int32 listIndex, ProgramListInfo* info)
{
  if (!info) return kInvalidArgument;
  if (listIndex != 0) return kResultFalse;
  // The list ID reuses the preset parameter's ID, which getProgramName checks.
  info->id = (ProgramListID) kPresetParamID;
  Utf8ToString16(info->name, 128, "Factory Presets");
  info->programCount = NPresets();
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
  if (!name) return kInvalidArgument;
  if (listId != (ProgramListID) kPresetParamID) return kResultFalse;
  Utf8ToString16(name, 128, GetPresetName(programIndex));
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getProgramInfo(ProgramListID, int32, CString, String128)
{
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::hasProgramPitchNames(ProgramListID, int32)
{
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::getProgramPitchName(ProgramListID, int32, int16, String128)
{
  return kNotImplemented;
}

UnitID PLUGIN_API IPlugVST3::getSelectedUnit()
{
  return kRootUnitId;
}

tresult PLUGIN_API IPlugVST3::selectUnit(UnitID)
{
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID*)
{
  return kNotImplemented;
}

tresult PLUGIN_API IPlugVST3::setUnitProgramData(int32, int32, IBStream*)
{
  return kNotImplemented;
}

// ---------------------------------------------------------------- what the framework asks of the host

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx)
{
  Trace("IPlugVST3::BeginInformHostOfParamChange", __LINE__, "%d", paramIdx);
  // The parameter index is used as the host ID, as CreateHostParameters published it.
  beginEdit((ParamID) paramIdx);
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalized)
{
  Trace("IPlugVST3::InformHostOfParamChange", __LINE__, "%d:%f", paramIdx, normalized);
  performEdit((ParamID) paramIdx, normalized);
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx)
{
  Trace("IPlugVST3::EndInformHostOfParamChange", __LINE__, "%d", paramIdx);
  endEdit((ParamID) paramIdx);
}

// The host's own menu for the parameter, at view coordinates of the first view.
void IPlugVST3::ShowHostParamMenu(int paramIdx, int x, int y)
{
  IComponentHandler* handler = getComponentHandler();
  // Only the first view is used for the menu.
  IPlugVST3View* view = mViews.Get(0);
  if (!handler || !view) return;
  IComponentHandler3* handler3 = nullptr;
  // The menu needs IComponentHandler3, whose reference is released at the end.
  if (handler->queryInterface(IComponentHandler3::iid, (void**) &handler3) != kResultOk || !handler3) return;
  const ParamID id = (ParamID) paramIdx;
  if (IContextMenu* menu = handler3->createContextMenu(view, &id))
  {
    menu->popup(x, y);
    menu->release();
  }
  handler3->release();
}

void IPlugVST3::SetLatency(int samples)
{
  if (samples < 0) return;
  {
    WDL_MutexLock lock(&mMutex);
    // The latency is set under the mutex, and the host is told to restart after the mutex is
    // released.
    IPlugBase::SetLatency(samples);
  }
  if (IComponentHandler* handler = getComponentHandler()) handler->restartComponent(kLatencyChanged);
}

void IPlugVST3::RequestEditorResize(int width, int height)
{
  IPlugVST3View* view = mViews.Get(0);
  if (!mGraphics || !view || !view->getFrame()) return;
  // The view is marked before the host's resize call reaches it.
  view->mResizeRequested = true;
  ViewRect rect { 0, 0, width, height };
  view->getFrame()->resizeView(view, &rect);
}

bool IPlugVST3::IsOfflineRender()
{
  return getProcessSetup().processMode == kOffline;
}

int IPlugVST3::GetSamplePos()
{
  WDL_MutexLock lock(&mMutex);
  // The 64-bit sample position keeps only its low 32 bits before becoming an int.
  return (int) (uint32) mLastProcessContext.projectTimeSamples;
}

double IPlugVST3::GetTempo()
{
  WDL_MutexLock lock(&mMutex);
  return mLastProcessContext.tempo;
}

void IPlugVST3::GetTimeSig(int* numerator, int* denominator)
{
  WDL_MutexLock lock(&mMutex);
  if (numerator) *numerator = mLastProcessContext.timeSigNumerator;
  if (denominator) *denominator = mLastProcessContext.timeSigDenominator;
}

void IPlugVST3::GetTime(ITransportInfo* info)
{
  if (!info) return;
  WDL_MutexLock lock(&mMutex);
  const ProcessContext& c = mLastProcessContext;
  info->mTempo = c.tempo;
  info->mSamplePos = (double) c.projectTimeSamples;
  info->mPPQPos = c.projectTimeMusic;
  info->mLastBar = c.barPositionMusic;
  info->mCycleStart = c.cycleStartMusic;
  info->mCycleEnd = c.cycleEndMusic;
  info->mNumerator = c.timeSigNumerator;
  info->mDenominator = c.timeSigDenominator;
  // Running and looping are read from separate bits of the context's state flags.
  info->mTransportIsRunning = (c.state & ProcessContext::kPlaying) != 0;
  info->mTransportLoopEnabled = (c.state & ProcessContext::kCycleActive) != 0;
}
