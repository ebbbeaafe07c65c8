#pragma once
// The test host: loads the built module once, and for each test creates an
// instance through the factory, initialises it with a host application and
// holds its interfaces; the instance is terminated and released to zero
// afterwards. Audio blocks are built in the host's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IPluginFactory.h"
#include "platform/vst3/IUnitInfo.h"
#include "tests/hosts/vst3/HostApplication.h"
#include "tests/hosts/vst3/MemoryStream.h"
#include "tests/hosts/vst3/ParameterChanges.h"
#include "tests/hosts/vst3/PluginModule.h"

namespace vst3host
{
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr ParamID kPreset = 0x70727374;  // 'prst'
constexpr ParamID kBypass = 0x62706173;  // 'bpas'
// Effect parameters by index.
enum : ParamID
{
  kThreshold = 0, kRatio = 1, kAttack = 2, kRelease = 3, kModel = 4, kSidechain = 5, kHiss = 9, kInputGain = 10, kOutputGain = 12, kDryWet = 16
};
constexpr int kNumParams = 20;
constexpr int kStateBytes = 8 * kNumParams + 4;

// The loaded module (the suite's).
PluginModule& Module();
// The class ID as stored on this platform.
const char* ClassId();

// One host block: stereo main, stereo sidechain and stereo output buffers of
// one sample type, and the process data pointing at them.
template <class Sample>
struct AudioBlock
{
  explicit AudioBlock(int frames);

  // Data for numInputs input buses (main, then sidechain) and one output.
  ProcessData& Data(IParameterChanges* changes = nullptr, int32 numInputs = 2);
  // Sine of the given amplitude on a bus (0 main, 1 sidechain), both channels.
  void FillSine(int bus, double amplitude, double cycles, int startFrame = 0);
  double OutputRms(int channel) const;

  int mFrames;
  std::vector<Sample> mChannels[6];  // main L R, sidechain L R, output L R
  Sample* mPtrs[6];
  AudioBusBuffers mIn[2] {};
  AudioBusBuffers mOut[1] {};
  ProcessData mData {};
};

class Vst3Host : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // setupProcessing with the given sample size and block; the answer.
  tresult Setup(int32 sampleSize, int32 maxBlock = 512, double rate = 48000.0, int32 mode = kRealtime);
  // One processing call that carries only parameter changes.
  tresult ApplyChanges(ParameterChanges& changes);
  // The controller's state stream.
  std::vector<uint8_t> State();
  // The plain value of a parameter as the controller reports it.
  double Plain(ParamID id);
  std::string ParamTitle(int32 index);

  IPluginFactory* mFactory = nullptr;
  IComponent* mComponent = nullptr;
  IAudioProcessor* mProcessor = nullptr;
  IEditController* mController = nullptr;
  IUnitInfo* mUnits = nullptr;
  HostApplication mHostApp;
};

// A new instance's IComponent from a factory, or null.
IComponent* CreateComponent(IPluginFactory* factory);
// text as 8-bit text (at most 128 units read).
std::string ToUtf8(const char16* text);
}  // namespace vst3host
