#pragma once
// The VST 3 adapter: one object that is the host's component, audio
// processor, edit controller and unit information, between the framework
// base and the effect. Host parameters are 'prst' (preset), 'bpas' (host
// bypass) and the framework parameters by index.
#include "framework/IPlugBase.h"
#include "platform/vst3/IUnitInfo.h"
#include "platform/vst3/SingleComponentEffect.h"
#include "platform/wdl/heapbuf.h"
#include "platform/wdl/ptrlist.h"

#include <limits>

// What the VST 3 builds give the effect's constructor: nothing.
struct IPlugInstanceInfo
{
};

class IPlugVST3View;

class IPlugVST3 : public IPlugBase, public Steinberg::Vst::IUnitInfo, public Steinberg::Vst::SingleComponentEffect
{
public:
  using tresult = Steinberg::tresult;
  using uint32 = Steinberg::uint32;
  using int32 = Steinberg::int32;
  using ParamID = Steinberg::Vst::ParamID;
  using ParamValue = Steinberg::Vst::ParamValue;

  static constexpr ParamID kPresetParamID = (ParamID) MakeFourCC('p', 'r', 's', 't');
  static constexpr ParamID kBypassParamID = (ParamID) MakeFourCC('b', 'p', 'a', 's');
  // The prepared block never exceeds this; larger host blocks run in slices.
  static constexpr int kMaxPreparedBlock = 16384;

  IPlugVST3(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr, int nPresets,
            const char* effectName, const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
            int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument, int nSidechainChannels);
  ~IPlugVST3() override;

  // ---- FUnknown (every interface entry reaches the one object)
  tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // ---- IPluginBase
  tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  tresult PLUGIN_API terminate() override;

  // ---- IComponent
  tresult PLUGIN_API setActive(Steinberg::TBool state) override;

  // ---- IAudioProcessor
  tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, int32 numIns,
                                        Steinberg::Vst::SpeakerArrangement* outputs, int32 numOuts) override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 PLUGIN_API getLatencySamples() override;
  tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup* setup) override;
  tresult PLUGIN_API process(Steinberg::Vst::ProcessData* data) override;
  uint32 PLUGIN_API getTailSamples() override;

  // ---- IEditController: the state stream and the conversions through IParam
  tresult PLUGIN_API setControllerState(Steinberg::IBStream* state) override;
  tresult PLUGIN_API getControllerState(Steinberg::IBStream* state) override;
  tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                           Steinberg::String128 string) override;
  tresult PLUGIN_API getParamValueByString(ParamID id, Steinberg::TChar* string,
                                           ParamValue* valueNormalized) override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue PLUGIN_API getParamNormalized(ParamID id) override;
  tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

  // ---- IUnitInfo
  int32 PLUGIN_API getUnitCount() override;
  tresult PLUGIN_API getUnitInfo(int32 unitIndex, Steinberg::Vst::UnitInfo* info) override;
  int32 PLUGIN_API getProgramListCount() override;
  tresult PLUGIN_API getProgramListInfo(int32 listIndex, Steinberg::Vst::ProgramListInfo* info) override;
  tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, int32 programIndex,
                                    Steinberg::String128 name) override;
  tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId, int32 programIndex,
                                    Steinberg::CString attributeId, Steinberg::String128 attributeValue) override;
  tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId, int32 programIndex) override;
  tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId, int32 programIndex,
                                         Steinberg::int16 midiPitch, Steinberg::String128 name) override;
  Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
  tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) override;
  tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 busIndex,
                                  int32 channel, Steinberg::Vst::UnitID* unitId) override;
  tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, Steinberg::IBStream* data) override;

  // ---- IPlugBase: what the framework and the editor ask of the host
  void ShowHostParamMenu(int paramIdx, int x, int y) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfProgramChange() override {}
  bool IsOfflineRender() override;
  int GetSamplePos() override;
  double GetTempo() override;
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITransportInfo* info) override;
  void RequestEditorResize(int width, int height) override;
  void SetLatency(int samples) override;
  bool SendMidiMessage(IMidiMessage*) override { return false; }

  // ---- Views
  // Takes the first entry that is view out of mViews.
  void RemoveView(IPlugVST3View* view);

  // VST 3 arrangement of a channel count (empty for counts without one).
  static Steinberg::Vst::SpeakerArrangement SpeakerArrangementForChannels(int nChannels);

  int mSideChainChannels = 0;
  bool mSideChainActive = false;
  Steinberg::Vst::ProcessContext mLastProcessContext {};
  WDL_PtrList<IPlugVST3View> mViews;  // open views in creation order; holds no references

private:
  void CreateBuses();
  void CreateHostParameters();
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
  bool ProcessDataFits(const Steinberg::Vst::ProcessData& data) const;
  void ConnectChannels(const Steinberg::Vst::ProcessData& data, int* nMain, int* nSidechain);
  template <class Sample>
  void ProcessBuses(const Steinberg::Vst::ProcessData& data, int nMain, int nSidechain);
  void SilenceInput(int channel);
  void SilenceOutputs(const Steinberg::Vst::ProcessData& data) const;
  IParam* HostParam(ParamID id) const;

  bool mIsPrepared = false;  // setupProcessing has succeeded

  // Per parameter: the last queued value the processing call applied and the
  // plain value it gave; NaN until the first one.
  struct QueuedValue
  {
    double mNormalized = std::numeric_limits<double>::quiet_NaN();
    double mValue = std::numeric_limits<double>::quiet_NaN();
  };
  WDL_TypedBuf<QueuedValue> mQueued;

  // What ConnectChannels reads of a block: the buffer records' channel
  // counts and the buses' active states.
  struct BlockLayout
  {
    static constexpr int kMaxOutputs = 4;
    int32 mNumInputs = -1;
    int32 mMainChannels = 0;
    int32 mSidechainChannels = 0;
    bool mSidechainActive = false;
    int32 mNumOutputs = -1;  // -1: more buses than are kept
    int32 mOutputChannels[kMaxOutputs] = {};
    bool mOutputActive[kMaxOutputs] = {};
    bool operator==(const BlockLayout& o) const;
  };
  BlockLayout mLastLayout;                // of the last block connected; never matches at first
  unsigned mLastConnectionChanges = 0;    // ConnectionChanges() after it
  int mLastMain = 0, mLastSidechain = 0;  // the channel counts it gave
};
