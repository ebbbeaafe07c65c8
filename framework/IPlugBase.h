#pragma once
// Base of every plug-in instance: description, parameters, presets, state,
// channels and the processing frame. Adapters derive from it and implement
// the host-facing operations; the effect derives from its build's adapter.
#include <cstdint>
#include "framework/Containers.h"
#include "framework/MultiChannelDelay.h"
#include "framework/IEditorBase.h"
#include "framework/IParam.h"
#include "framework/IPlugStructs.h"
#include "framework/StateChunk.h"
#include "platform/wdl/mutex.h"
#include "platform/wdl/ptrlist.h"
#include "platform/wdl/wdlstring.h"

enum PlugAPI
{
  kAPIVST2 = 0,
  kAPIVST3 = 1,
  kAPIAU = 2,
  kAPIRTAS = 3,
  kAPIAAX = 4,
  kAPIStandalone = 5,
};

enum HostCode
{
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostProTools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostCakewalk = 5,
  kHostFruity = 7,
  kHostSamplitude = 8,
  kHostLive = 9,
  kHostMelodyne = 12,
  kHostVSTManLib = 13,
  kHostAULab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostSAWStudio = 20,
  kHostLogic = 21,
  kHostGarageBand = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudioMulch = 25,
  kHostPresonus = 26,
  kHostVST3TestHost = 27,
  kHostArdour = 28,
};

HostCode IdentifyHost(const char* hostName);

// Four-character code, most significant byte first.
constexpr int32_t MakeFourCC(char a, char b, char c, char d)
{
  return (int32_t) (((uint32_t) (unsigned char) a << 24) | ((uint32_t) (unsigned char) b << 16) |
                    ((uint32_t) (unsigned char) c << 8) | (uint32_t) (unsigned char) d);
}

// "v%d.%d.%d" of a version word 0xVVVVRRBB.
void GetVersionStr(int version, char* out, int outSize);

// The host's buffers for a run of channel records: mCount buffers for the
// records from mFirst on. A null array or a null entry reads silence (inputs)
// or lands in scratch memory (outputs).
template <class Sample>
struct HostChannels
{
  int mFirst = 0;
  int mCount = 0;
  Sample** mBuffers = nullptr;
};

struct PresetSlot
{
  bool mInitialized = false;
  char mName[256] = "empty";
  StateChunk mChunk;
};

class IPlugBase
{
public:
  IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
            const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
            int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument,
            PlugAPI plugAPI);
  virtual ~IPlugBase();
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // ---- Description
  const char* GetEffectName() const { return mEffectName; }
  const char* GetProductName() const { return mProductName; }
  const char* GetMfrName() const { return mMfrName; }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  int GetEffectVersion() const { return mVersion; }
  int NChannelIO() const { return mChannelIO.GetSize(); }
  const ChannelIOPair* GetChannelIO(int idx) const { return mChannelIO.Get(idx); }
  bool LegalIO(int nIn, int nOut) const;
  void SetHost(const char* hostName, int hostVersion);
  int GetHostVersion() const { return mHostVersion; }
  void SetInputLabel(int idx, const char* label);
  void SetOutputLabel(int idx, const char* label);
  void SetInputBusLabel(int idx, const char* label);
  void SetOutputBusLabel(int idx, const char* label);
  const char* GetInputBusLabel(int idx) const;
  const char* GetOutputBusLabel(int idx) const;

  // ---- Parameters
  IParam* GetParam(int idx) const { return mParams.Get(idx); }
  int NParams() const { return mParams.GetSize(); }
  int NPresets() const { return mPresets.GetSize(); }
  WDL_Mutex* GetMutex() { return &mMutex; }

  // ---- Virtual contract (slot order)
  virtual void Reset();
  virtual void OnParamChange(int paramIdx);
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  virtual void OnEditorOpened() {}
  virtual void OnEditorClosed() {}
  virtual void OnActivate(bool active);
  virtual void ProcessMidiMessage(IMidiMessage* msg);
  virtual bool SerializeState(StateChunk* chunk);
  virtual int UnserializeState(const StateChunk* chunk, int startPos);
  virtual bool StateEquals(const unsigned char* data, int dataSize, int startIdx);
  virtual void OnEditorResized() {}
  virtual void OnHostConnected() {}
  virtual void ShowHostParamMenu(int /*paramIdx*/, int /*x*/, int /*y*/) {}
  virtual void SetParameterFromGUI(int paramIdx, double normalized);
  virtual void BeginInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfParamChange(int paramIdx, double normalized) = 0;
  virtual void EndInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfProgramChange() = 0;
  virtual bool IsOfflineRender() { return false; }
  virtual int GetSamplePos() = 0;
  virtual double GetTempo() = 0;
  virtual void GetTimeSig(int* numerator, int* denominator) = 0;
  virtual void GetTime(ITransportInfo* info) = 0;
  virtual HostCode GetHost() { return mHost; }
  virtual PlugAPI GetAPI() { return mAPI; }
  virtual void RequestEditorResize(int width, int height) = 0;
  virtual void SetEditorGraphics(IEditorBase* editor);
  virtual void SetLatency(int samples);
  virtual bool SendMidiMessage(IMidiMessage* msg) = 0;
  virtual void RefreshParamControls();
  virtual void NotifyHostStateChanged() {}
  virtual void OnPresetRestored() {}
  virtual void SetBlockSize(int frames);
  // A host set a parameter's value without the change handler (VST 3
  // setParamNormalized): parameters whose ranges depend on it follow.
  virtual void OnParamValueSet(int /*paramIdx*/) {}
  // True for a parameter whose change handler acts on every call, also for
  // an unchanged value (a momentary button): adapters never skip it.
  virtual bool ParamActsOnEveryCall(int /*paramIdx*/) const { return false; }

  // ---- Presets and state
  bool SerializeParams(StateChunk* chunk);
  int UnserializeParams(const StateChunk* chunk, int startPos);
  // The parameter block at startPos when it is whole and every value is
  // finite; null otherwise.
  const unsigned char* CheckParamBlock(const StateChunk* chunk, int startPos) const;
  void CreateDefaultPresets(const char* name, int count);
  void CreateUserPresetName(const WDL_PtrList<PresetSlot>* list, char* out, int outSize) const;
  bool RestorePreset(int idx);
  const char* GetPresetName(int idx) const;
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }

  // ---- Channels and the processing frame
  int NInChannels() const { return mInChannels.GetSize(); }
  int NOutChannels() const { return mOutChannels.GetSize(); }
  bool IsInChannelConnected(int idx) const
  {
    const InputChannel* ch = mInChannels.Get(idx);
    return ch && ch->mConnected;
  }
  bool IsOutChannelConnected(int idx) const
  {
    const OutputChannel* ch = mOutChannels.Get(idx);
    return ch && ch->mConnected;
  }
  void ConnectInputChannels(int first, int count, bool connected);
  void ConnectOutputChannels(int first, int count, bool connected);
  // The input channels of a host that lists nMain main inputs and, with
  // sidechain, one sidechain input after them: the main inputs on the
  // channels from 0, the sidechain on the first channel after them that is not
  // one of the first mainWidth (the main) channels, so it never lands on a main
  // channel and no host input is left out; every other input channel is
  // disconnected. Returns the sidechain's channel, -1 when none is connected.
  int ConnectHostInputs(int nMain, bool sidechain, int mainWidth);
  // Grows with every call of the two above: an adapter that keeps the
  // connections of its last block can tell that they still stand.
  unsigned ConnectionChanges() const { return mConnectionChanges; }
  void BindInputBuffers(int first, int count, double** hostBuffers, int nFrames);
  void BindInputBuffers(int first, int count, float** hostBuffers, int nFrames);
  void BindOutputBuffers(int first, int count, double** hostBuffers);
  void BindOutputBuffers(int first, int count, float** hostBuffers);
  void PassInputsToOutputs(double sampleType, int nFrames);
  void PassInputsToOutputs(float sampleType, int nFrames);
  void ProcessBoundBuffers(double sampleType, int nFrames);
  void ProcessBoundBuffers(float sampleType, int nFrames);
  // The one place where a host block of any length is cut into pieces of at
  // most the prepared block size: each piece binds the given runs of input
  // and output channels at its offset, then passes the inputs through
  // (bypassed) or runs the block routine. Channel connections are the
  // caller's; the instance mutex is held for the whole block.
  void ProcessHostBlock(const HostChannels<double>* inputs, int nInputRuns, const HostChannels<double>* outputs,
                        int nOutputRuns, int nFrames, bool bypassed);
  void ProcessHostBlock(const HostChannels<float>* inputs, int nInputRuns, const HostChannels<float>* outputs,
                        int nOutputRuns, int nFrames, bool bypassed);
  // The same for a caller that holds the instance mutex already.
  void ProcessHostBlockLocked(const HostChannels<double>* inputs, int nInputRuns, const HostChannels<double>* outputs,
                              int nOutputRuns, int nFrames, bool bypassed);
  void ProcessHostBlockLocked(const HostChannels<float>* inputs, int nInputRuns, const HostChannels<float>* outputs,
                              int nOutputRuns, int nFrames, bool bypassed);
  void ClearScratchBuffers();
  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  int GetLatency() const { return mLatency; }

  IEditorBase* GetGUI() const { return mGraphics; }

  // ---- Carried only by the RTAS Windows module; defined in extras/
  // All presets as one block: per slot its name length, name, initialised
  // byte and, when initialised, its parameter block.
  void SerializePresets(StateChunk* chunk);
  // Reads a whole all-presets block into the slots and restores the current
  // one; -1 (nothing changed) when it ends early or holds a bad name or value.
  int UnserializePresets(const StateChunk* chunk, int startPos);
  void ModifyCurrentPreset(const char* name = nullptr);
  void InformHostOfAllParams();
  static void PutStateHeader(StateChunk* chunk);
  // The version after a state header at *pos (advanced past it), -1 when the
  // header is cut short, 0 (pos unchanged) when there is none.
  static int GetStateHeader(const StateChunk* chunk, int* pos);
  int EffectVersion(bool decimal) const;
  // Preset source texts; false when the file cannot be written whole.
  bool WritePresetSource(const char* path, const char* const* paramIds);
  bool WriteCurrentPresetBlob(const char* path);
  bool WriteAllPresetBlobs(const char* path);
  // Program and bank files; the readers refuse a bad file with nothing changed.
  bool WriteProgramFile(const WDL_String* path);
  bool WriteBankFile(const WDL_String* path);
  bool ReadProgramFile(const WDL_String* path);
  bool ReadBankFile(const WDL_String* path);
  bool InputChannelIsConnected(int idx) const;
  bool OutputChannelIsConnected(int idx) const;
  double SamplesPerBeat();
  const char* APIName();
  int HostVersion(bool decimal);
  void HostVersionText(char* out, int outSize);
  static const char* ArchitectureName();
  bool RestorePresetByName(const char* name);
  void FillUninitializedPresets();

protected:
  // Creates the bypass delay line (adapter constructors call it).
  void CreateDelay();

  void CopyInputsToOutputs(double** inputs, double** outputs, int nFrames);
  void ConvertOutputsToFloat(int nFrames);

private:
  void SilenceScratch(InputChannel* ch);
  template <class Sample>
  void ProcessHostSlices(const HostChannels<Sample>* inputs, int nInputRuns, const HostChannels<Sample>* outputs,
                         int nOutputRuns, int nFrames, bool bypassed, Sample** offsetBuffers);
  // Host buffers advanced to a slice's offset, one per channel record.
  WDL_TypedBuf<double*> mSlice64;
  WDL_TypedBuf<float*> mSlice32;
  unsigned mConnectionChanges = 0;

public:
  WDL_PtrList<ChannelIOPair> mChannelIO;
  WDL_Mutex mMutex;
  char mEffectName[128] = {};
  char mProductName[128] = {};
  char mMfrName[128] = {};
  int mUniqueID = 0;
  int mMfrID = 0;
  int mVersion = 0;
  PlugAPI mAPI = kAPIVST3;
  HostCode mHost = kHostUninit;
  int mHostVersion = 0;
  bool mHasStateChunks = false;
  bool mIsInstrument = false;
  bool mDoesMidi = false;
  bool mIsBypassed = false;
  int mCurrentPresetIdx = 0;
  double mSampleRate = 44100.0;
  int mBlockSize = 0;
  int mLatency = 0;
  int mTailSize = 0;
  MultiChannelDelay* mDelay = nullptr;
  WDL_PtrList<const char> mParamGroups;
  IEditorBase* mGraphics = nullptr;
  WDL_PtrList<IParam> mParams;
  WDL_PtrList<PresetSlot> mPresets;
  WDL_TypedBuf<double*> mInData;
  WDL_TypedBuf<double*> mOutData;
  WDL_PtrList<InputChannel> mInChannels;
  WDL_PtrList<OutputChannel> mOutChannels;
  WDL_PtrList<WDL_String> mInputBusLabels;
  WDL_PtrList<WDL_String> mOutputBusLabels;
};
