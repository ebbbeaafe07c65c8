// The AAX chunk and the VST 3 state carry the same 20 values: each
// plug-in restores the other's.
#include <cstring>
#include <vector>

#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IPluginFactory.h"
#include "tests/hosts/aax/HostFixture.h"
#include "tests/hosts/vst3/HostApplication.h"
#include "tests/hosts/vst3/MemoryStream.h"
#include "tests/hosts/vst3/PluginModule.h"

namespace aaxhost
{
namespace
{
using namespace Steinberg;

// The VST 3 plug-in, loaded and initialised as a VST 3 host does.
class Vst3Instance
{
public:
  Vst3Instance()
  {
    static PluginModule module(ORV_VST3_MODULE_PATH);
    if (!module.IsLoaded()) return;
    mFactory = module.GetFactory();
    // The class ID words F2AEE70D 00DE4F4E 'DvLt' 'DvOr' in this platform's byte order.
    static const Uid cid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x44764C74, 0x44764F72);
    void* obj = nullptr;
    if (mFactory && mFactory->createInstance(cid.bytes, Vst::IComponent::iid, &obj) == kResultOk)
      mComponent = static_cast<Vst::IComponent*>(obj);
    if (mComponent && mComponent->initialize(&mHostApp) != kResultOk) mComponent = nullptr;
    if (mComponent) mComponent->queryInterface(Vst::IEditController::iid, (void**) &mController);
  }
  ~Vst3Instance()
  {
    if (mController) mController->release();
    if (mComponent)
    {
      mComponent->terminate();
      mComponent->release();
    }
    if (mFactory) mFactory->release();
  }
  std::vector<uint8_t> GetState()
  {
    MemoryStream stream;
    EXPECT_EQ(mController->getControllerState(&stream), kResultOk);
    return stream.mBytes;
  }
  tresult SetState(const std::vector<uint8_t>& bytes)
  {
    MemoryStream stream(bytes);
    return mController->setControllerState(&stream);
  }

  IPluginFactory* mFactory = nullptr;
  Vst::IComponent* mComponent = nullptr;
  Vst::IEditController* mController = nullptr;  // the plug-in's state goes through the controller
  HostApplication mHostApp;
};
}  // namespace

TEST_F(AAXHost, ChunkAndVst3StateCarryTheSameValues)
{
  Vst3Instance vst3;
  ASSERT_NE(vst3.mController, nullptr) << "the VST 3 plug-in did not load";
  AAXHostInstance aax(Effect(), Component(k32));
  ASSERT_TRUE(aax.IsReady());

  // AAX to VST 3: the chunk's data, with the bypass flag after it.
  const char* ids[] = {"1", "2", "4", "5", "7", "9", "10", "12", "15", "17", "20"};
  for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
    aax.mEffect->OnHostParameterValue(ids[i], 0.15 + 0.07 * (double) i, AAX_eUpdateSource_Parameter);
  const std::vector<char> chunk = aax.SaveChunk();
  ASSERT_EQ(AAXHostInstance::AsChunk(chunk)->fSize, kStateBytes);
  const char* data = AAXHostInstance::AsChunk(chunk)->fData;
  std::vector<uint8_t> state(data, data + kStateBytes);
  state.insert(state.end(), 4, 0);
  ASSERT_EQ(vst3.SetState(state), kResultOk);
  std::vector<uint8_t> back = vst3.GetState();
  ASSERT_EQ(back.size(), (size_t) kStateBytes + 4);
  EXPECT_EQ(0, std::memcmp(back.data(), data, (size_t) kStateBytes));

  // VST 3 to AAX: another state of the VST 3 plug-in, read as a chunk.
  AAXHostInstance fresh(Effect(), Component(k22));
  ASSERT_TRUE(fresh.IsReady());
  const std::vector<double> defaults = ChunkValues(fresh.SaveChunk());
  std::vector<double> values = ChunkValues(chunk);
  ASSERT_NE(values, defaults);
  const std::vector<char> fromVst3 = AAXHostInstance::MakeChunk(kChunkID, back.data(), kStateBytes, kStateBytes);
  ASSERT_EQ(fresh.mEffect->ReadStateChunk(kChunkID, AAXHostInstance::AsChunk(fromVst3)), AAX_SUCCESS);
  EXPECT_EQ(ChunkValues(fresh.SaveChunk()), values);
}
}  // namespace aaxhost
