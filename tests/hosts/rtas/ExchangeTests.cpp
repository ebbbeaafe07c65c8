// A state saved by one plug-in format restores in another: the RTAS chunk's
// data is the same parameter block the VST 3 module writes before its
// bypass flag.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/VstTypes.h"
#include "tests/hosts/rtas/HostFixture.h"
#include "tests/hosts/vst3/HostApplication.h"
#include "tests/hosts/vst3/MemoryStream.h"
#include "tests/hosts/vst3/PluginModule.h"

using namespace Steinberg;

TEST_F(RTASHostTest, StateTravelsToTheVST3FormAndBack)
{
  static PluginModule vst3(ORV_VST3_MODULE_PATH);
  ASSERT_TRUE(vst3.IsLoaded()) << vst3.Error();
  IPluginFactory* factory = vst3.GetFactory();
  ASSERT_NE(factory, nullptr);
  static const Uid cid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x44764C74, 0x44764F72);
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(cid.bytes, Vst::IComponent::iid, &obj), kResultOk);
  auto* component = static_cast<Vst::IComponent*>(obj);
  HostApplication app;
  ASSERT_EQ(component->initialize(&app), kResultOk);
  Vst::IEditController* controller = nullptr;
  ASSERT_EQ(component->queryInterface(Vst::IEditController::iid, (void**) &controller), kResultOk);

  CEffectProcessRTAS* a = Insert(FourCC("EFN5"));
  CEffectProcessRTAS* b = Insert(FourCC("EFN5"));
  ASSERT_TRUE(a && b);
  SetContinuous(a, kThresholdParam + 2, -27.5);
  SetDiscrete(a, kModelParam + 2, 1);
  SetDiscrete(a, kRatioParam + 2, 12);
  SetDiscrete(a, kHissParam + 2, 0);
  const std::vector<unsigned char> record = GetChunk(a);

  // RTAS to VST 3 (whose state travels through its controller): the block,
  // then the VST 3 form's bypass flag.
  std::vector<uint8_t> state(record.begin() + 56, record.end());
  state.insert(state.end(), { 0, 0, 0, 0 });
  MemoryStream in(state);
  EXPECT_EQ(controller->setControllerState(&in), kResultOk);
  MemoryStream out;
  EXPECT_EQ(controller->getControllerState(&out), kResultOk);
  EXPECT_EQ(out.mBytes, state);

  // And back into another RTAS insert.
  std::vector<unsigned char> back(record.size(), 0);
  std::memcpy(back.data() + 56, out.mBytes.data(), record.size() - 56);
  auto* chunk = (SFicPlugInChunk*) back.data();
  chunk->fSize = (int32_t) record.size();
  chunk->fChunkID = (int32_t) FourCC("DvOr");
  EXPECT_EQ(b->SetChunk(FourCC("DvOr"), chunk), 0);
  const std::vector<unsigned char> again = GetChunk(b);
  EXPECT_TRUE(std::equal(record.begin() + 56, record.end(), again.begin() + 56));

  controller->release();
  component->terminate();
  component->release();
  factory->release();
}
