/*
 * Implements the fixture helpers: one module load shared by all tests, instance creation by the
 * class ID, and AudioBlock. AudioBlock lays six channel vectors out as two stereo input buses and
 * one stereo output bus, and points ProcessData at them. SetUp creates and initializes an
 * instance, then asks it for the processor, controller and unit interfaces. TearDown terminates it
 * and releases each interface, expecting the component's last release to reach zero and the host
 * application's extra references to return to zero. Setup, ApplyChanges, State, Plain and
 * ParamTitle each wrap one plug-in call.
 */
#include "tests/hosts/vst3/HostFixture.h"

#include <cmath>
#include <memory>

#include "platform/vst3/VstString.h"

namespace vst3host
{
PluginModule& Module()
{
  // A function-local static is built on first use and kept until program exit, so the module is
  // loaded and entered once for the whole suite; its destructor makes the exit call.
  static PluginModule module(ORV_VST3_MODULE_PATH);
  return module;
}

const char* ClassId()
{
  // The static keeps cid.bytes alive, so callers may hold the returned pointer.
  static const Uid cid = MakeUid(0xF2AEE70D, 0x00DE4F4E, 0x44764C74, 0x44764F72);
  return cid.bytes;
}

IComponent* CreateComponent(IPluginFactory* factory)
{
  void* obj = nullptr;
  // A null factory or any result other than kResultOk yields null; on success the caller owns the
  // reference createInstance returned.
  if (!factory || factory->createInstance(ClassId(), IComponent::iid, &obj) != kResultOk) return nullptr;
  return static_cast<IComponent*>(obj);
}

std::string ToUtf8(const char16* text)
{
  // Each UTF-16 unit becomes at most 3 UTF-8 bytes, so 128 units need at most 384 bytes plus the
  // terminator, which fits in 512.
  char buf[512];
  String16ToUtf8(buf, sizeof(buf), text, 128);
  return buf;
}

// ---------------------------------------------------------------- AudioBlock

template <class Sample>
AudioBlock<Sample>::AudioBlock(int frames) : mFrames(frames)
{
  // Nothing in AudioBlock resizes the vectors afterwards, so the pointers in mPtrs stay valid; a
  // test may overwrite an mPtrs entry to present a missing channel.
  for (int c = 0; c < 6; ++c)
  {
    mChannels[c].assign((size_t) frames, Sample(0));
    mPtrs[c] = mChannels[c].data();
  }
}

template <class Sample>
ProcessData& AudioBlock<Sample>::Data(IParameterChanges* changes, int32 numInputs)
{
  // Both input buses are always described; numInputs alone decides how many the plug-in is told
  // about. Bus b uses mPtrs[2b] and mPtrs[2b+1], so bus 1 takes channels 2 and 3.
  for (int b = 0; b < 2; ++b)
  {
    mIn[b].numChannels = 2;
    mIn[b].silenceFlags = 0;
    // The sample size picks which member of the buffer union is set; the same pointer array serves
    // either way.
    if constexpr (sizeof(Sample) == 8)
      mIn[b].channelBuffers64 = mPtrs + 2 * b;
    else
      mIn[b].channelBuffers32 = mPtrs + 2 * b;
  }
  // The output bus starts at mPtrs + 4, which is channels 4 and 5.
  mOut[0].numChannels = 2;
  if constexpr (sizeof(Sample) == 8)
    mOut[0].channelBuffers64 = mPtrs + 4;
  else
    mOut[0].channelBuffers32 = mPtrs + 4;
  // Each call resets the bus descriptors and the whole ProcessData, which undoes any fields a test
  // changed on the previous call's data.
  mData = ProcessData {};
  mData.processMode = kRealtime;
  mData.symbolicSampleSize = sizeof(Sample) == 8 ? kSample64 : kSample32;
  mData.numSamples = mFrames;
  mData.numInputs = numInputs;
  mData.numOutputs = 1;
  mData.inputs = mIn;
  mData.outputs = mOut;
  mData.inputParameterChanges = changes;
  return mData;
}

template <class Sample>
void AudioBlock<Sample>::FillSine(int bus, double amplitude, double cycles, int startFrame)
{
  // The frequency is in cycles per second at a fixed 48 kHz. startFrame continues the phase, so a
  // 256-frame block with startFrame 256 picks up where frames 0 to 255 ended.
  for (int i = 0; i < mFrames; ++i)
  {
    const Sample v = (Sample) (amplitude * std::sin(6.283185307179586 * cycles * (i + startFrame) / 48000.0));
    mChannels[2 * bus][(size_t) i] = v;
    mChannels[2 * bus + 1][(size_t) i] = v;
  }
}

template <class Sample>
double AudioBlock<Sample>::OutputRms(int channel) const
{
  double sum = 0.0;
  // Channel 0 or 1 of the output, which is vector 4 or 5.
  for (Sample v : mChannels[4 + channel]) sum += (double) v * (double) v;
  return std::sqrt(sum / mFrames);
}

// These explicit instantiations are needed because the member definitions live only in this file.
template struct AudioBlock<float>;
template struct AudioBlock<double>;

// ---------------------------------------------------------------- fixture

void Vst3Host::SetUp()
{
  // A fatal assertion stops SetUp, but TearDown still runs and releases only the interfaces
  // already obtained, thanks to its null checks.
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  mFactory = Module().GetFactory();
  ASSERT_NE(mFactory, nullptr);
  mComponent = CreateComponent(mFactory);
  ASSERT_NE(mComponent, nullptr);
  // The component receives mHostApp as its context, and TearDown checks that every reference to it
  // has been given back.
  ASSERT_EQ(mComponent->initialize(&mHostApp), kResultOk);
  ASSERT_EQ(mComponent->queryInterface(IAudioProcessor::iid, (void**) &mProcessor), kResultOk);
  ASSERT_EQ(mComponent->queryInterface(IEditController::iid, (void**) &mController), kResultOk);
  ASSERT_EQ(mComponent->queryInterface(IUnitInfo::iid, (void**) &mUnits), kResultOk);
}

// Terminate runs first while every interface is still held, then the extra interfaces are
// released, and the component last; its release must report 0.
void Vst3Host::TearDown()
{
  if (mComponent)
  {
    EXPECT_EQ(mComponent->terminate(), kResultOk);
  }
  if (mUnits) mUnits->release();
  if (mController) mController->release();
  if (mProcessor) mProcessor->release();
  // The host's last reference: the instance goes.
  if (mComponent)
  {
    EXPECT_EQ(mComponent->release(), 0u);
  }
  // The factory reference came from GetFactory, whose caller owns it.
  if (mFactory) mFactory->release();
  // The instance let go of the host application.
  EXPECT_EQ(mHostApp.Refs(), 0);
}

tresult Vst3Host::Setup(int32 sampleSize, int32 maxBlock, double rate, int32 mode)
{
  // The aggregate follows ProcessSetup's order: processMode, symbolicSampleSize,
  // maxSamplesPerBlock, sampleRate.
  ProcessSetup setup { mode, sampleSize, maxBlock, rate };
  return mProcessor->setupProcessing(&setup);
}

tresult Vst3Host::ApplyChanges(ParameterChanges& changes)
{
  // Value-initialized, so it has no buses and zero samples; only the queues reach the plug-in.
  ProcessData data {};
  data.symbolicSampleSize = kSample32;
  data.inputParameterChanges = &changes;
  return mProcessor->process(&data);
}

std::vector<uint8_t> Vst3Host::State()
{
  MemoryStream stream;
  // A failure is recorded, but whatever bytes were written are still returned.
  EXPECT_EQ(mController->getControllerState(&stream), kResultOk);
  return stream.mBytes;
}

double Vst3Host::Plain(ParamID id)
{
  // This is a round trip through the controller's current normalized value and its own mapping to
  // plain units.
  return mController->normalizedParamToPlain(id, mController->getParamNormalized(id));
}

std::string Vst3Host::ParamTitle(int32 index)
{
  ParameterInfo info {};
  // An index the controller rejects gives an empty title.
  if (mController->getParameterInfo(index, &info) != kResultOk) return "";
  return ToUtf8(info.title);
}
}  // namespace vst3host
