// The module as a host first meets it: exports, the factory and its class,
// creation, interface identity, the vtable slots, and instances released to
// zero.
#include <cstring>
#include <thread>

#include "platform/vst3/IConnectionPoint.h"
#include "platform/vst3/IEditController2.h"
#include "platform/vst3/IPluginFactory3.h"
#include "platform/vst3/IPlugView.h"
#include "tests/hosts/vst3/HostFixture.h"

namespace vst3host
{
namespace
{
// Calls vtable slot `slot` of an interface pointer as a plain function whose
// first argument is the object, so the test does not rely on C++ member calls.
template <class R, class... A>
R CallSlot(void* iface, int slot, A... args)
{
  using Fn = R(PLUGIN_API*)(void*, A...);
  void** vtable = *reinterpret_cast<void***>(iface);
  return reinterpret_cast<Fn>(vtable[slot])(iface, args...);
}

template <class I>
I* Query(FUnknown* from)
{
  void* obj = nullptr;
  return from->queryInterface(I::iid, &obj) == kResultOk ? static_cast<I*>(obj) : nullptr;
}
}  // namespace

TEST(Vst3Module, ExportsTheEntryPointsAndEntersOnce)
{
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  EXPECT_TRUE(Module().Entered());
#ifdef _WIN32
  EXPECT_NE(Module().Symbol("InitDll"), nullptr);
  EXPECT_NE(Module().Symbol("ExitDll"), nullptr);
  EXPECT_EQ(Module().Symbol("GetPluginFactory@0"), nullptr);
#else
  EXPECT_NE(Module().Symbol("ModuleEntry"), nullptr);
  EXPECT_NE(Module().Symbol("ModuleExit"), nullptr);
  // Nothing else of the module's code is visible to the host.
  EXPECT_EQ(Module().Symbol("CreateEffect"), nullptr);
#endif
}

TEST(Vst3Module, FactoryDescribesOneClass)
{
  IPluginFactory* factory = Module().GetFactory();
  ASSERT_NE(factory, nullptr);

  PFactoryInfo info {};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Dravolt");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  EXPECT_EQ(factory->countClasses(), 1);

  PClassInfo ci {};
  ASSERT_EQ(factory->getClassInfo(0, &ci), kResultOk);
  EXPECT_EQ(std::memcmp(ci.cid, ClassId(), 16), 0);
  EXPECT_EQ(ci.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(ci.category, "Audio Module Class");
  EXPECT_STREQ(ci.name, "DravoltOrvandel");
  EXPECT_EQ(factory->getClassInfo(1, &ci), kInvalidArgument);

  IPluginFactory2* f2 = Query<IPluginFactory2>(factory);
  ASSERT_NE(f2, nullptr);
  PClassInfo2 c2 {};
  ASSERT_EQ(f2->getClassInfo2(0, &c2), kResultOk);
  EXPECT_EQ(c2.classFlags, (uint32) PClassInfo2::kSimpleModeSupported);
  EXPECT_STREQ(c2.subCategories, "Fx|Dynamics");
  EXPECT_STREQ(c2.vendor, "");
  EXPECT_STREQ(c2.version, "1.2.0");
  EXPECT_STREQ(c2.sdkVersion, "VST 3.5.2");
  f2->release();

  IPluginFactory3* f3 = Query<IPluginFactory3>(factory);
  ASSERT_NE(f3, nullptr);
  PClassInfoW cw {};
  ASSERT_EQ(f3->getClassInfoUnicode(0, &cw), kResultOk);
  EXPECT_EQ(ToUtf8(cw.name), "DravoltOrvandel");
  EXPECT_EQ(ToUtf8(cw.sdkVersion), "VST 3.5.2");
  EXPECT_EQ(std::memcmp(cw.cid, ClassId(), 16), 0);
  f3->release();

  EXPECT_EQ(factory->release(), 0u);
}

// The class ID bytes as the platform stores them.
TEST(Vst3Module, ClassIdBytes)
{
#ifdef _WIN32
  const unsigned char expected[16] = { 0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                       0x44, 0x76, 0x4C, 0x74, 0x44, 0x76, 0x4F, 0x72 };
#else
  const unsigned char expected[16] = { 0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                       0x44, 0x76, 0x4C, 0x74, 0x44, 0x76, 0x4F, 0x72 };
#endif
  EXPECT_EQ(std::memcmp(ClassId(), expected, 16), 0);
}

TEST(Vst3Module, FactoryIsSharedAndForgottenAtItsLastRelease)
{
  IPluginFactory* a = Module().GetFactory();
  IPluginFactory* b = Module().GetFactory();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->release(), 1u);
  EXPECT_EQ(a->release(), 0u);
  // A fresh factory, which works and holds only the caller's reference.
  IPluginFactory* c = Module().GetFactory();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->countClasses(), 1);
  EXPECT_EQ(c->addRef(), 2u);
  EXPECT_EQ(c->release(), 1u);
  EXPECT_EQ(c->release(), 0u);
}

TEST(Vst3Module, CreateInstanceRefusesWithNullResult)
{
  IPluginFactory* factory = Module().GetFactory();
  const Uid otherClass = MakeUid(1, 2, 3, 4);
  struct Case
  {
    const char* cid;
    const char* iid;
  } cases[] = {
    { otherClass.bytes, IComponent::iid },  // unknown class
    { ClassId(), IPlugView::iid },          // interface the instance has not
    { nullptr, IComponent::iid },
    { ClassId(), nullptr },
  };
  for (const Case& c : cases)
  {
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(c.cid, c.iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  EXPECT_EQ(factory->createInstance(ClassId(), IComponent::iid, nullptr), kInvalidArgument);
  factory->release();
}

// Every interface reaches the same object and the same count, and answers
// the same set of identifiers.
TEST_F(Vst3Host, InterfacesShareIdentityAndCount)
{
  FUnknown* entries[] = { mComponent, mProcessor, mController, mUnits };
  const char* ids[] = { FUnknown::iid, IPluginBase::iid, IComponent::iid, IAudioProcessor::iid,
                        IEditController::iid, IEditController2::iid, IConnectionPoint::iid, IUnitInfo::iid };
  void* unknown = nullptr;
  ASSERT_EQ(mComponent->queryInterface(FUnknown::iid, &unknown), kResultOk);
  for (FUnknown* entry : entries)
  {
    for (const char* id : ids)
    {
      void* obj = nullptr;
      ASSERT_EQ(entry->queryInterface(id, &obj), kResultOk);
      ASSERT_NE(obj, nullptr);
      FUnknown* viaObj = nullptr;
      static_cast<FUnknown*>(obj)->queryInterface(FUnknown::iid, (void**) &viaObj);
      EXPECT_EQ(viaObj, unknown);
      viaObj->release();
      static_cast<FUnknown*>(obj)->release();
    }
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(entry->queryInterface(IPlugView::iid, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(entry->queryInterface(IComponent::iid, nullptr), kInvalidArgument);
  }
  // The fixture holds four references and the query above one more.
  EXPECT_EQ(mUnits->addRef(), 6u);
  EXPECT_EQ(mProcessor->release(), 5u);
  static_cast<FUnknown*>(unknown)->release();
}

// Slots called as plain functions, each answering in a way that only the
// method expected at that slot would.
TEST_F(Vst3Host, VtableSlotsAreWhereHostsCallThem)
{
  EXPECT_EQ((CallSlot<int32, MediaType, BusDirection>(mComponent, 7, kAudio, kInput)), 2);
  EXPECT_EQ((CallSlot<int32, MediaType, BusDirection>(mComponent, 7, kAudio, kOutput)), 1);
  EXPECT_EQ((CallSlot<tresult, char*>(mComponent, 5, nullptr)), kNotImplemented);  // getControllerClassId
  MemoryStream componentState;
  EXPECT_EQ((CallSlot<tresult, IBStream*>(mComponent, 13, &componentState)), kNotImplemented);

  EXPECT_EQ((CallSlot<tresult, int32>(mProcessor, 5, kSample64)), kResultTrue);
  EXPECT_EQ((CallSlot<tresult, int32>(mProcessor, 5, 2)), kResultFalse);
  EXPECT_EQ((CallSlot<uint32>(mProcessor, 6)), 0u);   // latency
  EXPECT_EQ((CallSlot<uint32>(mProcessor, 10)), 0u);  // tail

  EXPECT_EQ((CallSlot<int32>(mController, 8)), 22);  // getParameterCount
  MemoryStream saved;
  EXPECT_EQ((CallSlot<tresult, IBStream*>(mController, 7, &saved)), kResultOk);  // the controller's getState
  EXPECT_EQ(saved.mBytes.size(), (size_t) kStateBytes);
  MemoryStream restored(saved.mBytes);
  EXPECT_EQ((CallSlot<tresult, IBStream*>(mController, 6, &restored)), kResultOk);  // the controller's setState
  EXPECT_EQ((CallSlot<tresult, IBStream*>(mController, 5, &restored)), kNotImplemented);  // setComponentState
  EXPECT_EQ((CallSlot<double, ParamID>(mController, 14, kHiss)), 1.0);  // getParamNormalized
  EXPECT_EQ((CallSlot<double, ParamID, double>(mController, 12, kInputGain, 0.5)), -18.75);  // normalizedParamToPlain

  EXPECT_EQ((CallSlot<int32>(mUnits, 3)), 1);   // getUnitCount
  EXPECT_EQ((CallSlot<int32>(mUnits, 5)), 0);   // getProgramListCount
  EXPECT_EQ((CallSlot<int32>(mUnits, 11)), 0);  // getSelectedUnit

  IEditController2* ec2 = Query<IEditController2>(mComponent);
  ASSERT_NE(ec2, nullptr);
  EXPECT_EQ((CallSlot<tresult, int32>(ec2, 3, kLinearMode)), kResultOk);
  EXPECT_EQ((CallSlot<tresult, int32>(ec2, 3, 7)), kResultFalse);
  ec2->release();

  EXPECT_EQ((CallSlot<int32>(mFactory, 4)), 1);  // countClasses
}

// Ardour initialises and terminates a component-and-controller twice.
TEST_F(Vst3Host, RepeatedInitializeAndTerminateAreHarmless)
{
  EXPECT_EQ(mController->initialize(&mHostApp), kResultOk);
  EXPECT_EQ(mController->getParameterCount(), 22);
  EXPECT_EQ(mComponent->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(mController->terminate(), kResultOk);
  EXPECT_EQ(mController->getParameterCount(), 22);  // still one initialisation open
  EXPECT_EQ(mComponent->terminate(), kResultOk);
  EXPECT_EQ(mController->getParameterCount(), 0);
  EXPECT_EQ(mComponent->getBusCount(kAudio, kInput), 0);
  EXPECT_EQ(mHostApp.Refs(), 0);
  // The fixture's own terminate finds nothing left to end.
}

// A view keeps its instance alive; the instance goes with the view's release.
TEST_F(Vst3Host, ViewHoldsTheInstanceUntilReleased)
{
  EXPECT_EQ(mController->createView("Editor"), nullptr);
  EXPECT_EQ(mController->createView(nullptr), nullptr);
  IPlugView* view = mController->createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(mComponent->terminate(), kResultOk);
  mUnits->release();
  mController->release();
  mProcessor->release();
  mUnits = nullptr;
  mController = nullptr;
  mProcessor = nullptr;
  EXPECT_EQ(mComponent->release(), 1u);  // the view's reference remains
  mComponent = nullptr;
  EXPECT_EQ(view->release(), 0u);        // and the instance goes with it
}

// Instances made on several threads at once are whole and independent.
TEST(Vst3Module, ConcurrentCreation)
{
  IPluginFactory* factory = Module().GetFactory();
  ASSERT_NE(factory, nullptr);
  constexpr int kThreads = 4, kPerThread = 3;
  std::vector<IComponent*> made(kThreads * kPerThread, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kPerThread; ++k) made[(size_t) (t * kPerThread + k)] = CreateComponent(factory);
    });
  for (std::thread& th : threads) th.join();

  for (size_t i = 0; i < made.size(); ++i)
  {
    ASSERT_NE(made[i], nullptr);
    ASSERT_EQ(made[i]->initialize(nullptr), kResultOk);
    IEditController* controller = Query<IEditController>(made[i]);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getParameterCount(), 22);
    EXPECT_EQ(controller->setParamNormalized(kThreshold, (double) i / made.size()), kResultOk);
    controller->release();
  }
  for (size_t i = 0; i < made.size(); ++i)
  {
    IEditController* controller = Query<IEditController>(made[i]);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(kThreshold), (double) i / made.size());
    controller->release();
    made[i]->terminate();
    EXPECT_EQ(made[i]->release(), 0u);
  }
  factory->release();
}
}  // namespace vst3host
