/*
 * Implements one object that the host uses as component, audio processor, edit controller and
 * connection point. queryInterface hands out casts of this and adds to an atomic reference count,
 * and release deletes the object when the count reaches zero. initialize and terminate are
 * counted, so only the last terminate clears the bus lists and parameters and releases the host
 * context and component handler, both of which are held with a reference. Bus and parameter
 * queries are answered from getBusList and mParameters, and edit gestures are forwarded to the
 * held handler.
 */
#include "platform/vst3/SingleComponentEffect.h"

namespace Steinberg
{
namespace Vst
{
SingleComponentEffect::~SingleComponentEffect()
{
  // Releases the host context and handler if terminate never brought the count back to zero.
  ReleaseHostObjects();
}

void SingleComponentEffect::ReleaseHostObjects()
{
  // Each pointer is set to null after its release, so calling this again, as terminate and then
  // the destructor do, releases nothing twice.
  if (mComponentHandler) mComponentHandler->release();
  mComponentHandler = nullptr;
  if (mHostContext) mHostContext->release();
  mHostContext = nullptr;
}

// ---------------------------------------------------------------- FUnknown

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
  // A null out pointer is refused before anything is written, and otherwise *obj is cleared first
  // so a kNoInterface answer leaves it null.
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  // FUnknown and IPluginBase are cast through IComponent, so identity queries for any of these
  // three return the same address.
  if (UidEquals(iid, FUnknown::iid) || UidEquals(iid, IPluginBase::iid) || UidEquals(iid, IComponent::iid))
    *obj = static_cast<IComponent*>(this);
  else if (UidEquals(iid, IAudioProcessor::iid))
    *obj = static_cast<IAudioProcessor*>(this);
  else if (UidEquals(iid, IEditController::iid))
    *obj = static_cast<IEditController*>(this);
  else if (UidEquals(iid, IEditController2::iid))
    *obj = static_cast<IEditController2*>(this);
  else if (UidEquals(iid, IConnectionPoint::iid))
    *obj = static_cast<IConnectionPoint*>(this);
  else
    return kNoInterface;
  // Each successful query adds a reference that the caller must release.
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API SingleComponentEffect::addRef()
{
  // The count starts at 1 from construction, so the creator owns the first reference.
  return ++mRefCount;
}

uint32 PLUGIN_API SingleComponentEffect::release()
{
  // Uses the decremented value instead of reading the member again, because after delete this the
  // member no longer exists.
  const uint32 n = --mRefCount;
  if (n == 0) delete this;
  return n;
}

// ---------------------------------------------------------------- IPluginBase

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
  // Only the first call stores a context; later calls only raise the count, and their context is
  // ignored.
  if (mInitCount++ > 0) return kResultOk;
  if (context)
  {
    // This reference is dropped in ReleaseHostObjects.
    context->addRef();
    mHostContext = context;
  }
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
  // A terminate without an initialize does nothing. After two initialize calls, the first
  // terminate lowers the count to 1 and returns; the second lowers it to 0 and clears everything
  // below.
  if (mInitCount == 0 || --mInitCount > 0) return kResultOk;
  mAudioInputs.clear();
  mAudioOutputs.clear();
  mEventInputs.clear();
  mEventOutputs.clear();
  // The container stays empty until parameters are added again.
  mParameters.removeAll();
  ReleaseHostObjects();
  return kResultOk;
}

// ---------------------------------------------------------------- IComponent

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID)
{
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode)
{
  return kNotImplemented;
}

BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
  // Returns one of the four lists; any other media type or direction gives null, which callers
  // treat as zero buses or as an invalid argument.
  if (type == kAudio) return dir == kInput ? &mAudioInputs : (dir == kOutput ? &mAudioOutputs : nullptr);
  if (type == kEvent) return dir == kInput ? &mEventInputs : (dir == kOutput ? &mEventOutputs : nullptr);
  return nullptr;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
  const BusList* list = getBusList(type, dir);
  return list ? list->getCount() : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus)
{
  const BusList* list = getBusList(type, dir);
  const Bus* b = list ? list->get(index) : nullptr;
  // A missing list, a missing bus or a null output record all give kInvalidArgument.
  if (!b || !bus) return kInvalidArgument;
  b->getInfo(dir, bus);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo*, RoutingInfo*)
{
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
  const BusList* list = getBusList(type, dir);
  Bus* b = list ? list->get(index) : nullptr;
  if (!b) return kInvalidArgument;
  // Any nonzero TBool counts as active.
  b->setActive(state != 0);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool)
{
  // Activation is accepted with no state change.
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setState(IBStream*)
{
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getState(IBStream*)
{
  return kNotImplemented;
}

// ---------------------------------------------------------------- IAudioProcessor

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32)
{
  // Every requested arrangement is refused, so the host keeps the arrangements that
  // getBusArrangement reports.
  return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr)
{
  const BusList* list = getBusList(kAudio, dir);
  const Bus* b = list ? list->get(index) : nullptr;
  if (!b || !arr) return kInvalidArgument;
  *arr = b->getArrangement();
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
  // Only 32-bit float samples are accepted.
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples()
{
  return 0;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup* setup)
{
  if (!setup) return kInvalidArgument;
  // Setups with other sample sizes are refused and leave the stored setup unchanged.
  if (canProcessSampleSize(setup->symbolicSampleSize) != kResultTrue) return kResultFalse;
  // The copy is kept for getProcessSetup.
  mProcessSetup = *setup;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool)
{
  return kResultOk;
}

uint32 PLUGIN_API SingleComponentEffect::getTailSamples()
{
  return kNoTail;
}

// ---------------------------------------------------------------- IEditController

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream*)
{
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setControllerState(IBStream*)
{
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getControllerState(IBStream*)
{
  return kNotImplemented;
}

int32 PLUGIN_API SingleComponentEffect::getParameterCount()
{
  return mParameters.getParameterCount();
}

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo* info)
{
  const Parameter* p = mParameters.getParameterByIndex(paramIndex);
  // An unknown index or a null record gives kResultFalse.
  if (!p || !info) return kResultFalse;
  *info = p->getInfo();
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                                String128 string)
{
  const Parameter* p = mParameters.getParameter(id);
  if (!p || !string) return kResultFalse;
  p->toString(valueNormalized, string);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getParamValueByString(ParamID id, TChar* string,
                                                                ParamValue* valueNormalized)
{
  const Parameter* p = mParameters.getParameter(id);
  if (!p || !string || !valueNormalized) return kResultFalse;
  return p->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue PLUGIN_API SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
  const Parameter* p = mParameters.getParameter(id);
  // An unknown id passes the value through unchanged.
  return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
  const Parameter* p = mParameters.getParameter(id);
  return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API SingleComponentEffect::getParamNormalized(ParamID id)
{
  const Parameter* p = mParameters.getParameter(id);
  // An unknown id reads as 0.
  return p ? p->getNormalized() : 0.0;
}

tresult PLUGIN_API SingleComponentEffect::setParamNormalized(ParamID id, ParamValue value)
{
  Parameter* p = mParameters.getParameter(id);
  // Succeeds only if the id exists and the parameter's own setNormalized reports success.
  return (p && p->setNormalized(value)) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setComponentHandler(IComponentHandler* handler)
{
  // Passing the current handler changes nothing, so its reference count is left alone; otherwise
  // the new handler is referenced before the old one is released.
  if (handler == mComponentHandler) return kResultOk;
  if (handler) handler->addRef();
  if (mComponentHandler) mComponentHandler->release();
  mComponentHandler = handler;
  return kResultOk;
}

IPlugView* PLUGIN_API SingleComponentEffect::createView(FIDString)
{
  return nullptr;
}

// ---------------------------------------------------------------- IEditController2

tresult PLUGIN_API SingleComponentEffect::setKnobMode(KnobMode mode)
{
  // A mode outside the enumerated range is refused, and the stored mode is kept.
  if (mode < kCircularMode || mode > kLinearMode) return kResultFalse;
  mKnobMode = mode;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::openHelp(TBool)
{
  return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::openAboutBox(TBool)
{
  return kResultFalse;
}

// ---------------------------------------------------------------- IConnectionPoint

tresult PLUGIN_API SingleComponentEffect::connect(IConnectionPoint* other)
{
  // Accepts any non-null peer without keeping it.
  return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API SingleComponentEffect::disconnect(IConnectionPoint* other)
{
  return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API SingleComponentEffect::notify(IMessage* message)
{
  // Messages are never handled: a non-null message gets kResultFalse.
  return message ? kResultFalse : kInvalidArgument;
}

// ---------------------------------------------------------------- edit gestures

tresult SingleComponentEffect::beginEdit(ParamID id)
{
  // Without a handler, either before setComponentHandler or after the last terminate, each gesture
  // returns kResultFalse.
  return mComponentHandler ? mComponentHandler->beginEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::performEdit(ParamID id, ParamValue valueNormalized)
{
  return mComponentHandler ? mComponentHandler->performEdit(id, valueNormalized) : kResultFalse;
}

tresult SingleComponentEffect::endEdit(ParamID id)
{
  return mComponentHandler ? mComponentHandler->endEdit(id) : kResultFalse;
}
}  // namespace Vst
}  // namespace Steinberg
