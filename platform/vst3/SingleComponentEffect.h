#pragma once
// One object that is at once the host's component, audio processor and edit
// controller: reference count, identity, bus lists, the host parameters, the
// component handler and the last processing setup. Derived classes supply
// process() and whatever they answer differently.
#include <atomic>

#include "platform/vst3/BusList.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IConnectionPoint.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IEditController2.h"
#include "platform/vst3/ParameterContainer.h"

namespace Steinberg
{
namespace Vst
{
class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IEditController2,
                              public IConnectionPoint
{
public:
  SingleComponentEffect() = default;
  virtual ~SingleComponentEffect();
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;

  // ---- FUnknown. FUnknown and IPluginBase are answered through IComponent.
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // ---- IPluginBase. A repeated initialize only counts (some hosts call it
  // once as component and once as controller); the matching number of
  // terminate calls ends the session: buses, parameters, handler and host
  // context are let go.
  tresult PLUGIN_API initialize(FUnknown* context) override;
  tresult PLUGIN_API terminate() override;

  // ---- IComponent
  tresult PLUGIN_API getControllerClassId(TUID classId) override;  // none: the object is its own controller
  tresult PLUGIN_API setIoMode(IoMode mode) override;
  int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
  tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) override;
  tresult PLUGIN_API getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) override;
  tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult PLUGIN_API setActive(TBool state) override;
  tresult PLUGIN_API setState(IBStream* state) override;  // the state travels through the controller
  tresult PLUGIN_API getState(IBStream* state) override;

  // ---- IAudioProcessor (process stays with the derived class)
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                        int32 numOuts) override;
  tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 PLUGIN_API getLatencySamples() override;
  tresult PLUGIN_API setupProcessing(ProcessSetup* setup) override;
  tresult PLUGIN_API setProcessing(TBool state) override;
  uint32 PLUGIN_API getTailSamples() override;

  // ---- IEditController, answered from the parameter container
  tresult PLUGIN_API setComponentState(IBStream* state) override;
  tresult PLUGIN_API setControllerState(IBStream* state) override;
  tresult PLUGIN_API getControllerState(IBStream* state) override;
  int32 PLUGIN_API getParameterCount() override;
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo* info) override;
  tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue PLUGIN_API getParamNormalized(ParamID id) override;
  tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
  // Keeps a reference to the new handler and drops the old one.
  tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
  IPlugView* PLUGIN_API createView(FIDString name) override;

  // ---- IEditController2
  tresult PLUGIN_API setKnobMode(KnobMode mode) override;
  tresult PLUGIN_API openHelp(TBool onlyCheck) override;
  tresult PLUGIN_API openAboutBox(TBool onlyCheck) override;

  // ---- IConnectionPoint: there is no separate peer to talk to.
  tresult PLUGIN_API connect(IConnectionPoint* other) override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
  tresult PLUGIN_API notify(IMessage* message) override;

  // ---- Edit gestures, passed on to the component handler when there is one.
  tresult beginEdit(ParamID id);
  tresult performEdit(ParamID id, ParamValue valueNormalized);
  tresult endEdit(ParamID id);

  IComponentHandler* getComponentHandler() const { return mComponentHandler; }
  FUnknown* getHostContext() const { return mHostContext; }
  bool isInitialized() const { return mInitCount > 0; }
  KnobMode getKnobMode() const { return mKnobMode; }
  const ProcessSetup& getProcessSetup() const { return mProcessSetup; }

protected:
  BusList* getBusList(MediaType type, BusDirection dir);

  BusList mAudioInputs { kAudio, kInput };
  BusList mAudioOutputs { kAudio, kOutput };
  BusList mEventInputs { kEvent, kInput };
  BusList mEventOutputs { kEvent, kOutput };
  ParameterContainer mParameters;
  ProcessSetup mProcessSetup { kRealtime, kSample32, 0, 0.0 };

private:
  void ReleaseHostObjects();

  std::atomic<uint32> mRefCount { 1 };
  int mInitCount = 0;
  FUnknown* mHostContext = nullptr;
  IComponentHandler* mComponentHandler = nullptr;
  KnobMode mKnobMode = kCircularMode;
};
}  // namespace Vst
}  // namespace Steinberg
