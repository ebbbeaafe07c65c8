// The processor side as a host drives it: buses and arrangements, the
// processing setup, and processing in 32 and 64 bit with parameter queues,
// host bypass, large blocks, missing buffers and the sidechain.
#include <cmath>

#include "tests/hosts/vst3/HostFixture.h"

namespace vst3host
{
namespace
{
// A comparable snapshot of one audio bus's info, with the name converted to UTF-8 so failures
// print readably.
struct BusView
{
  std::string name;
  int32 channels;
  BusType type;
  uint32 flags;
};

BusView Bus(IComponent* c, BusDirection dir, int32 index)
{
  BusInfo info {};
  if (c->getBusInfo(kAudio, dir, index, &info) != kResultOk) return { "<none>", 0, 0, 0 };
  return { ToUtf8(info.name), info.channelCount, info.busType, info.flags };
}

// EXPECT_EQ needs this to compare views; every field must match.
bool operator==(const BusView& a, const BusView& b)
{
  return a.name == b.name && a.channels == b.channels && a.type == b.type && a.flags == b.flags;
}

// Lets gtest print a view as name/channels/type/flags on failure.
std::ostream& operator<<(std::ostream& os, const BusView& b)
{
  return os << b.name << "/" << b.channels << "/" << b.type << "/" << b.flags;
}

// The buses as a fresh instance reports them: both main buses active by default, and the sidechain
// auxiliary with no flags.
const BusView kMainStereo { "main input", 2, kMain, BusInfo::kDefaultActive };
const BusView kSideStereo { "sidechain input", 2, kAux, 0 };
const BusView kOutStereo { "output", 2, kMain, BusInfo::kDefaultActive };
}  // namespace

// A fresh instance must have two audio inputs, one audio output and no event buses.
TEST_F(Vst3Host, BusesAfterInitialize)
{
  EXPECT_EQ(mComponent->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(mComponent->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(mComponent->getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(mComponent->getBusCount(kEvent, kOutput), 0);
  EXPECT_EQ(Bus(mComponent, kInput, 0), kMainStereo);
  EXPECT_EQ(Bus(mComponent, kInput, 1), kSideStereo);
  EXPECT_EQ(Bus(mComponent, kOutput, 0), kOutStereo);
  BusInfo info {};
  // Index 2 is one past the last input bus.
  EXPECT_EQ(mComponent->getBusInfo(kAudio, kInput, 2, &info), kInvalidArgument);
  EXPECT_EQ(mComponent->getBusInfo(kAudio, kInput, 0, nullptr), kInvalidArgument);
  SpeakerArrangement arr = 0;
  ASSERT_EQ(mProcessor->getBusArrangement(kInput, 1, &arr), kResultOk);
  EXPECT_EQ(arr, SpeakerArr::kStereo);
  // Bus 5 does not exist, so activation is refused.
  EXPECT_EQ(mComponent->activateBus(kAudio, kInput, 5, 1), kInvalidArgument);
}

// Each case starts from stereo buses; a bus not named in the case stays as
// it was. Buses made anew carry fixed names.
TEST_F(Vst3Host, SetBusArrangements)
{
  const SpeakerArrangement M = SpeakerArr::kMono, S = SpeakerArr::kStereo;
  // These are the fixed names of buses made anew in mono, distinct from the labels in kMainStereo,
  // kSideStereo and kOutStereo.
  const BusView mainMono { "Input", 1, kMain, BusInfo::kDefaultActive };
  const BusView sideMono { "Sidechain Input", 1, kAux, 0 };
  const BusView outMono { "Output", 1, kMain, BusInfo::kDefaultActive };
  // Accepted layouts are a stereo or mono output, a mono main only with a mono output, and a mono
  // or stereo sidechain. Every refused case expects all three buses unchanged.
  struct Case
  {
    const char* name;
    std::vector<SpeakerArrangement> ins, outs;
    tresult result;
    const BusView *main, *side, *out;  // null: unchanged
  } cases[] = {
    { "stereo, stereo sidechain", { S, S }, { S }, kResultOk, nullptr, nullptr, nullptr },
    { "mono output", { S, S }, { M }, kResultOk, nullptr, nullptr, &outMono },
    { "mono in, mono out", { M, S }, { M }, kResultOk, &mainMono, nullptr, &outMono },
    { "mono sidechain", { S, M }, { S }, kResultOk, nullptr, &sideMono, nullptr },
    { "mono in, stereo out", { M, S }, { S }, kResultFalse, nullptr, nullptr, nullptr },
    { "no sidechain arrangement", { S }, { S }, kResultFalse, nullptr, nullptr, nullptr },
    { "three input buses", { S, S, S }, { S }, kResultFalse, nullptr, nullptr, nullptr },
    { "two output buses", { S, S }, { S, S }, kResultFalse, nullptr, nullptr, nullptr },
    { "5.1 main", { SpeakerArr::k51, S }, { S }, kResultFalse, nullptr, nullptr, nullptr },
    { "three-channel main", { SpeakerArr::k30Music, S }, { M }, kResultFalse, nullptr, nullptr, nullptr },
    { "three-channel sidechain", { S, SpeakerArr::k30Music }, { S }, kResultFalse, nullptr, nullptr, nullptr },
    { "empty sidechain", { S, SpeakerArr::kEmpty }, { S }, kResultFalse, nullptr, nullptr, nullptr },
    { "empty main", { SpeakerArr::kEmpty, S }, { S }, kResultFalse, nullptr, nullptr, nullptr },
  };
  // Before any change the buses carry the effect's labels.
  EXPECT_EQ(Bus(mComponent, kInput, 0), kMainStereo);
  for (Case& c : cases)
  {
    // Returns to all-stereo before each case so the previous case's arrangement does not carry
    // over.
    SpeakerArrangement reset[] = { S, S }, resetOut[] = { S };
    ASSERT_EQ(mProcessor->setBusArrangements(reset, 2, resetOut, 1), kResultOk);
    // The "unchanged" expectations compare against this snapshot, taken after the reset, so they
    // do not depend on which names the reset left.
    const BusView main = Bus(mComponent, kInput, 0), side = Bus(mComponent, kInput, 1),
                  out = Bus(mComponent, kOutput, 0);
    EXPECT_EQ(mProcessor->setBusArrangements(c.ins.data(), (int32) c.ins.size(), c.outs.data(), (int32) c.outs.size()),
              c.result)
      << c.name;
    EXPECT_EQ(Bus(mComponent, kInput, 0), c.main ? *c.main : main) << c.name;
    EXPECT_EQ(Bus(mComponent, kInput, 1), c.side ? *c.side : side) << c.name;
    EXPECT_EQ(Bus(mComponent, kOutput, 0), c.out ? *c.out : out) << c.name;
  }
  // Null arrangement arrays are refused even with nonzero counts.
  EXPECT_EQ(mProcessor->setBusArrangements(nullptr, 2, nullptr, 1), kResultFalse);
}

TEST_F(Vst3Host, SetupProcessingChecksTheSetup)
{
  // The accepted setups are a 32- or 64-bit sample size, a block of at least 1 and a finite rate
  // of at least 1 Hz; 0.99 Hz is refused while 1.0 is accepted.
  struct Case
  {
    int32 sampleSize;
    int32 maxBlock;
    double rate;
    tresult result;
  } cases[] = {
    { kSample32, 512, 48000.0, kResultOk },  { kSample64, 1, 44100.0, kResultOk },
    { kSample64, 1 << 30, 48000.0, kResultOk },  // prepared in slices
    { 2, 512, 48000.0, kResultFalse },       { -1, 512, 48000.0, kResultFalse },
    { kSample32, 0, 48000.0, kResultFalse }, { kSample32, -5, 48000.0, kResultFalse },
    { kSample32, 512, 0.0, kResultFalse },   { kSample32, 512, -48000.0, kResultFalse },
    { kSample32, 512, NAN, kResultFalse },   { kSample32, 512, INFINITY, kResultFalse },
    { kSample32, 512, 0.99, kResultFalse },  { kSample32, 512, 1.0, kResultOk },
  };
  for (const Case& c : cases)
    EXPECT_EQ(Setup(c.sampleSize, c.maxBlock, c.rate), c.result) << c.sampleSize << " " << c.maxBlock << " " << c.rate;
  EXPECT_EQ(mProcessor->setupProcessing(nullptr), kInvalidArgument);
  // 0 and 1 are kSample32 and kSample64.
  for (int32 size : { 0, 1 }) EXPECT_EQ(mProcessor->canProcessSampleSize(size), kResultTrue);
  for (int32 size : { 2, -1 }) EXPECT_EQ(mProcessor->canProcessSampleSize(size), kResultFalse);
  // After the setups, the instance must still activate and then start and stop processing in the
  // host's order.
  EXPECT_EQ(mComponent->setActive(1), kResultOk);
  EXPECT_EQ(mProcessor->setProcessing(1), kResultOk);
  EXPECT_EQ(mProcessor->setProcessing(0), kResultOk);
  EXPECT_EQ(mComponent->setActive(0), kResultOk);
}

// Host bypass copies the main input to the output exactly, in either sample
// size; anything else runs the effect.
template <class Sample>
void CheckHostBypass(Vst3Host* host, IAudioProcessor* processor, IEditController* controller)
{
  // At 300 frames, the block is longer than the 256-frame block both callers prepare, so bypass is
  // also checked on a block larger than the setup.
  AudioBlock<Sample> block(300);
  block.FillSine(0, 0.5, 1000.0);
  // bpas is the normalized value sent; bypassed is what the controller must then report, and
  // whether the output must equal the input. Values above 0.5 switch bypass on, 0.5 itself does
  // not, and NaN counts as on.
  struct Step
  {
    double bpas;
    bool bypassed;
  } steps[] = { { 1.0, true }, { 0.5, false }, { 0.5000001, true }, { 0.0, false }, { 7.0, true }, { NAN, true } };
  for (const Step& s : steps)
  {
    ParameterChanges changes;
    changes.Set(kBypass, s.bpas);
    // Each step sends a new queue on the same block, whose input is the sine filled once.
    ASSERT_EQ(processor->process(&block.Data(&changes)), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(kBypass), s.bypassed ? 1.0 : 0.0) << s.bpas;
    // This compares whole channel vectors exactly, so a bypass must copy bit for bit and a running
    // effect must change at least one sample.
    EXPECT_EQ(block.mChannels[4] == block.mChannels[0] && block.mChannels[5] == block.mChannels[1], s.bypassed)
      << s.bpas;
  }
  (void) host;
}

TEST_F(Vst3Host, HostBypass32)
{
  // Prepared for 256 frames, which the 300-frame block exceeds.
  ASSERT_EQ(Setup(kSample32, 256), kResultOk);
  CheckHostBypass<float>(this, mProcessor, mController);
}

TEST_F(Vst3Host, HostBypass64)
{
  ASSERT_EQ(Setup(kSample64, 256), kResultOk);
  CheckHostBypass<double>(this, mProcessor, mController);
}

// A new setup keeps the host bypass.
TEST_F(Vst3Host, SetupKeepsHostBypass)
{
  ASSERT_EQ(Setup(kSample32), kResultOk);
  ParameterChanges on;
  on.Set(kBypass, 1.0);
  // ApplyChanges makes a call with no audio, so only the bypass queue matters.
  ASSERT_EQ(ApplyChanges(on), kResultOk);
  ASSERT_EQ(Setup(kSample64, 1024, 44100.0), kResultOk);
  EXPECT_EQ(mController->getParamNormalized(kBypass), 1.0);
}

TEST_F(Vst3Host, ParameterQueues)
{
  ASSERT_EQ(Setup(kSample32), kResultOk);
  ParameterChanges changes;
  // Each Set adds a separate queue; the edits below reach into the last one added.
  changes.Set(kThreshold, 0.2);
  changes.mQueues.back().mPoints.push_back({ 100, 0.8 });  // the last point counts
  changes.Set(kInputGain, 1.5);                                // clamped
  changes.Set(kOutputGain, NAN);                               // ignored
  // 20 is one past the last effect index, since kNumParams is 20.
  changes.Set(20, 1.0);                                    // no such parameter
  changes.Set(kRatio, 0.5);
  changes.mQueues.back().mFailReads = true;                // unreadable queue
  changes.Set(kHiss, 0.0);
  changes.mQueues.back().mPoints.clear();                  // empty queue
  AudioBlock<float> block(64);
  ASSERT_EQ(mProcessor->process(&block.Data(&changes)), kResultOk);
  EXPECT_DOUBLE_EQ(mController->getParamNormalized(kThreshold), 0.8);
  // 1.5 is above the normalized range and comes back as 1.0.
  EXPECT_DOUBLE_EQ(mController->getParamNormalized(kInputGain), 1.0);
  // The untouched output gain still reads plain 0.0 after the NaN point is dropped.
  EXPECT_DOUBLE_EQ(Plain(kOutputGain), 0.0);
  // Ratio and hiss keep plain 1.0, because neither the unreadable queue nor the empty one changed
  // them.
  EXPECT_DOUBLE_EQ(Plain(kRatio), 1.0);
  EXPECT_DOUBLE_EQ(Plain(kHiss), 1.0);

  // 'prst' selects preset value x 1 truncated; 1.0 selects none.
  ParameterChanges preset;
  preset.Set(kPreset, 1.0);
  ASSERT_EQ(ApplyChanges(preset), kResultOk);
  // Threshold is still 0.8 from the first call, so a preset value of 1.0 changed nothing.
  EXPECT_DOUBLE_EQ(mController->getParamNormalized(kThreshold), 0.8);
  ParameterChanges preset0;
  preset0.Set(kPreset, 0.99);
  ASSERT_EQ(ApplyChanges(preset0), kResultOk);
  // 0.99 truncates to preset 0, which sets threshold and input gain to plain 0.0.
  EXPECT_DOUBLE_EQ(Plain(kThreshold), 0.0);
  EXPECT_DOUBLE_EQ(Plain(kInputGain), 0.0);
}

// Calls that carry no audio to process apply their parameter changes and
// touch no buffer: with 0 samples, without outputs. A block before
// setupProcessing is answered with silence.
TEST_F(Vst3Host, CallsWithoutAudioApplyParametersOnly)
{
  // A value the effect would not leave as silence, so untouched buffers can be told apart from
  // cleared ones.
  const float sentinel = 123.0f;
  AudioBlock<float> block(64);
  auto fill = [&] {
    for (auto& ch : block.mChannels) std::fill(ch.begin(), ch.end(), sentinel);
  };
  fill();
  ParameterChanges a;
  a.Set(kThreshold, 0.25);
  // Before setupProcessing, the inputs keep the sentinel and both outputs are cleared to 0.
  ASSERT_EQ(mProcessor->process(&block.Data(&a)), kResultOk);  // before setupProcessing
  // Normalized 0.25 reads -45 plain; with 0.5 at -30 and 0.75 at -15 below, the mapping fits -60 +
  // 60 x normalized.
  EXPECT_DOUBLE_EQ(Plain(kThreshold), -45.0);
  for (int ch = 0; ch < 6; ++ch)
    EXPECT_EQ(block.mChannels[ch], std::vector<float>(64, ch < 4 ? sentinel : 0.0f)) << ch;

  // Refilled so the final check covers only the two calls below.
  fill();
  ASSERT_EQ(Setup(kSample32), kResultOk);
  ParameterChanges b;
  b.Set(kThreshold, 0.5);
  ProcessData& zero = block.Data(&b);
  // Zero samples: the queue is applied and no audio is touched.
  zero.numSamples = 0;
  ASSERT_EQ(mProcessor->process(&zero), kResultOk);
  EXPECT_DOUBLE_EQ(Plain(kThreshold), -30.0);

  ParameterChanges c;
  c.Set(kThreshold, 0.75);
  ProcessData& noOutputs = block.Data(&c);
  // No outputs at all gives the same result, even though 64 samples are declared.
  noOutputs.numOutputs = 0;
  noOutputs.outputs = nullptr;
  ASSERT_EQ(mProcessor->process(&noOutputs), kResultOk);
  EXPECT_DOUBLE_EQ(Plain(kThreshold), -15.0);

  // All six channels, inputs and outputs, must still hold the sentinel after both calls.
  for (auto& ch : block.mChannels)
    for (float v : ch) ASSERT_EQ(v, sentinel);
  // A null ProcessData is answered with kResultOk.
  EXPECT_EQ(mProcessor->process(nullptr), kResultOk);
}

// Blocks that do not match the buses or the setup are not processed, after
// their parameter changes; every output channel that both the block and the
// buses describe is silenced, and the answer is still kResultOk.
TEST_F(Vst3Host, MalformedBlocksAreAnsweredWithSilence)
{
  // Prepared for 128 frames, so the 64-frame blocks below fit the setup unless a case spoils them.
  ASSERT_EQ(Setup(kSample32, 128), kResultOk);
  struct Case
  {
    const char* name;
    void (*spoil)(ProcessData&);
    // When silenced is true, both output channels must be zeroed; when false, they stay at 0.25.
    // Null outputs, a negative output channel count and negative samples leave the output
    // untouched.
    bool silenced;  // false: the block names no output it can reach
  } cases[] = {
    { "three input buses", [](ProcessData& d) { d.numInputs = 3; }, true },
    { "two output buses", [](ProcessData& d) { d.numOutputs = 2; }, true },
    { "negative inputs", [](ProcessData& d) { d.numInputs = -1; }, true },
    { "null inputs", [](ProcessData& d) { d.inputs = nullptr; }, true },
    { "null outputs", [](ProcessData& d) { d.outputs = nullptr; }, false },
    { "three main channels", [](ProcessData& d) { d.inputs[0].numChannels = 3; }, true },
    { "three output channels", [](ProcessData& d) { d.outputs[0].numChannels = 3; }, true },
    { "negative channels", [](ProcessData& d) { d.outputs[0].numChannels = -1; }, false },
    { "64-bit block after a 32-bit setup", [](ProcessData& d) { d.symbolicSampleSize = kSample64; }, true },
    { "negative samples", [](ProcessData& d) { d.numSamples = -64; }, false },
  };
  for (const Case& c : cases)
  {
    AudioBlock<float> block(64);
    // With 0.25 everywhere, a silenced output reads 0 and an untouched one 0.25.
    for (auto& ch : block.mChannels) std::fill(ch.begin(), ch.end(), 0.25f);
    ParameterChanges changes;
    changes.Set(kThreshold, 0.5);
    ProcessData& data = block.Data(&changes);
    // Each case spoils one field of an otherwise correct block.
    c.spoil(data);
    EXPECT_EQ(mProcessor->process(&data), kResultOk) << c.name;
    for (int ch : { 4, 5 })
      EXPECT_EQ(block.mChannels[ch], std::vector<float>(64, c.silenced ? 0.0f : 0.25f)) << c.name << " " << ch;
    // The main input must keep its 0.25 in every case.
    EXPECT_EQ(block.mChannels[0], std::vector<float>(64, 0.25f)) << c.name;
    // The threshold change (0.5, plain -30) is applied even though the block itself is refused.
    EXPECT_DOUBLE_EQ(Plain(kThreshold), -30.0) << c.name;
    ParameterChanges back;
    back.Set(kThreshold, 1.0);
    // Restoring threshold 1.0 makes the next case's -30 prove its own change; the answer here is
    // not checked.
    ApplyChanges(back);
  }
}

// Inputs the host leaves out read silence; outputs it leaves out are not
// written.
TEST_F(Vst3Host, MissingBuffersReadSilence)
{
  ASSERT_EQ(Setup(kSample64, 128), kResultOk);
  ParameterChanges bypass;
  bypass.Set(kBypass, 1.0);
  // With host bypass on, the output is a plain copy of whatever input the plug-in reads.
  ASSERT_EQ(ApplyChanges(bypass), kResultOk);

  AudioBlock<double> block(128);
  block.FillSine(0, 0.5, 1000.0);
  ProcessData& data = block.Data();
  double* right = block.mPtrs[1];
  // Nulled after Data was built: mIn points into mPtrs, so the change still reaches the call.
  block.mPtrs[1] = nullptr;  // no right main channel
  ASSERT_EQ(mProcessor->process(&data), kResultOk);
  EXPECT_EQ(block.mChannels[4], block.mChannels[0]);
  // The missing right input reads as silence, so the bypassed right output is zeros.
  EXPECT_EQ(block.mChannels[5], std::vector<double>(128, 0.0));

  // Restored before Data rebuilds the bus descriptors.
  block.mPtrs[1] = right;
  ProcessData& mono = block.Data();
  mono.inputs[0].numChannels = 1;  // one main channel supplied
  // Pre-filled with 9 so the check shows the second output channel being written with silence when
  // only one main channel is supplied.
  std::fill(block.mChannels[5].begin(), block.mChannels[5].end(), 9.0);
  ASSERT_EQ(mProcessor->process(&mono), kResultOk);
  EXPECT_EQ(block.mChannels[5], std::vector<double>(128, 0.0));

  // With numInputs 0, the bypassed left output is silence.
  ProcessData& none = block.Data(nullptr, 0);  // no input bus at all
  ASSERT_EQ(mProcessor->process(&none), kResultOk);
  EXPECT_EQ(block.mChannels[4], std::vector<double>(128, 0.0));

  ProcessData& oneOut = block.Data();
  // With one output channel, the right output keeps its 9s because the block does not describe it.
  oneOut.outputs[0].numChannels = 1;
  std::fill(block.mChannels[5].begin(), block.mChannels[5].end(), 9.0);
  ASSERT_EQ(mProcessor->process(&oneOut), kResultOk);
  EXPECT_EQ(block.mChannels[4], block.mChannels[0]);
  EXPECT_EQ(block.mChannels[5], std::vector<double>(128, 9.0));
}

// The adapter keeps the connections of a layout that repeats; new bus
// arrangements between two such blocks disconnect everything, and the next
// block connects its channels again.
TEST_F(Vst3Host, RepeatedLayoutAfterNewArrangementsIsHeard)
{
  ASSERT_EQ(Setup(kSample64, 128), kResultOk);
  ParameterChanges bypass;
  bypass.Set(kBypass, 1.0);
  ASSERT_EQ(ApplyChanges(bypass), kResultOk);
  AudioBlock<double> block(128);
  block.FillSine(0, 0.5, 1000.0);
  // Rounds 0 and 1 repeat one layout; round 2 sets the same stereo arrangements again before its
  // block.
  for (int round = 0; round < 3; ++round)
  {
    if (round == 2)
    {
      SpeakerArrangement ins[] = { SpeakerArr::kStereo, SpeakerArr::kStereo }, outs[] = { SpeakerArr::kStereo };
      ASSERT_EQ(mProcessor->setBusArrangements(ins, 2, outs, 1), kResultOk);
    }
    // Filled with 9 each round, so an unconnected output shows up as a mismatch.
    std::fill(block.mChannels[4].begin(), block.mChannels[4].end(), 9.0);
    ASSERT_EQ(mProcessor->process(&block.Data()), kResultOk);
    EXPECT_EQ(block.mChannels[4], block.mChannels[0]) << round;
  }
}

// A block larger than the prepared size runs in slices: the same audio as
// the host cutting it into prepared-size blocks itself, in either sample size.
template <class Sample>
void CheckSlices(IPluginFactory* factory, HostApplication* app)
{
  // Five calls of 256 frames give a 1280-frame run, five times the prepared size.
  constexpr int kPrepared = 256, kCalls = 5;
  std::vector<Sample> outputs[2];
  // Variant 0 sends one 1280-frame block; variant 1 sends five 256-frame blocks with continuing
  // phase. Each variant uses its own fresh instance, so both start from the same state.
  for (int variant = 0; variant < 2; ++variant)
  {
    IComponent* c = CreateComponent(factory);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->initialize(app), kResultOk);
    IAudioProcessor* p = nullptr;
    ASSERT_EQ(c->queryInterface(IAudioProcessor::iid, (void**) &p), kResultOk);
    ProcessSetup setup { kRealtime, sizeof(Sample) == 8 ? kSample64 : kSample32, kPrepared, 48000.0 };
    ASSERT_EQ(p->setupProcessing(&setup), kResultOk);
    ParameterChanges changes;
    // Set returns the change list, so the three queues chain into one list.
    changes.Set(kHiss, 0.0).Set(kThreshold, 0.3).Set(kRatio, 0.6);
    // A one-frame block applies the parameters before the audio under test; the temporary block
    // lives until the end of the full expression.
    ASSERT_EQ(p->process(&AudioBlock<Sample>(1).Data(&changes)), kResultOk);

    if (variant == 0)
    {
      AudioBlock<Sample> big(kPrepared * kCalls);
      big.FillSine(0, 0.8, 220.0);
      ASSERT_EQ(p->process(&big.Data()), kResultOk);
      // Only the left output is kept.
      outputs[0] = big.mChannels[4];
    }
    else
    {
      for (int k = 0; k < kCalls; ++k)
      {
        AudioBlock<Sample> small(kPrepared);
        // startFrame k x 256 continues the sine across calls; the third call starts at frame 512.
        small.FillSine(0, 0.8, 220.0, k * kPrepared);
        ASSERT_EQ(p->process(&small.Data()), kResultOk);
        outputs[1].insert(outputs[1].end(), small.mChannels[4].begin(), small.mChannels[4].end());
      }
    }
    p->release();
    c->terminate();
    // After terminate, the last release must bring the instance to zero.
    EXPECT_EQ(c->release(), 0u);
  }
  ASSERT_EQ(outputs[0].size(), outputs[1].size());
  // The sliced and cut audio must match exactly, not approximately.
  EXPECT_TRUE(outputs[0] == outputs[1]);
  double energy = 0.0;
  for (Sample v : outputs[0]) energy += (double) v * v;
  // Energy above 1 shows the output is not silent, so the equality is not between two silent runs.
  EXPECT_GT(energy, 1.0);
}

TEST_F(Vst3Host, LargeBlocksRunInSlices32)
{
  // Makes its own instances from the fixture's factory and host application and leaves the
  // fixture's instance alone.
  CheckSlices<float>(mFactory, &mHostApp);
}

TEST_F(Vst3Host, LargeBlocksRunInSlices64)
{
  CheckSlices<double>(mFactory, &mHostApp);
}

// A fresh instance with an external sidechain, run through phases of
// blocks; returns the left output of every block.
struct Phase
{
  // The number of consecutive 512-frame blocks in this phase.
  int blocks;
  bool active;      // the host has the sidechain bus active
  double amplitude; // of the sidechain signal supplied
  bool supplied = true;  // the block carries the sidechain bus's buffers
};

std::vector<float> RunSidechain(IPluginFactory* factory, HostApplication* app, std::vector<Phase> phases,
                                bool monoSidechain = false)
{
  std::vector<float> out;
  IComponent* c = CreateComponent(factory);
  // A failed creation or initialize returns an empty vector.
  if (!c || c->initialize(app) != kResultOk) return out;
  IAudioProcessor* p = nullptr;
  c->queryInterface(IAudioProcessor::iid, (void**) &p);
  if (monoSidechain)
  {
    c->activateBus(kAudio, kInput, 1, 1);  // activated before the bus is made anew
    SpeakerArrangement ins[] = { SpeakerArr::kStereo, SpeakerArr::kMono }, outs[] = { SpeakerArr::kStereo };
    EXPECT_EQ(p->setBusArrangements(ins, 2, outs, 1), kResultOk);
  }
  ProcessSetup setup { kRealtime, kSample32, 512, 48000.0 };
  EXPECT_EQ(p->setupProcessing(&setup), kResultOk);
  ParameterChanges ext;
  // Sent once with the first block: external sidechain on, lowest normalized threshold, highest
  // normalized ratio and hiss off.
  ext.Set(kSidechain, 1.0).Set(kThreshold, 0.0).Set(kRatio, 1.0).Set(kHiss, 0.0);
  AudioBlock<float> block(512);
  int n = 0;
  for (const Phase& phase : phases)
  {
    // In the mono variant, the bus was activated once before the rearrangement, and phases do not
    // change it.
    if (!monoSidechain) c->activateBus(kAudio, kInput, 1, phase.active ? 1 : 0);
    for (int i = 0; i < phase.blocks; ++i, ++n)
    {
      // A quiet 440 Hz main signal and a 100 Hz sidechain at the phase's amplitude, with phase
      // continuing over n.
      block.FillSine(0, 0.01, 440.0, n * 512);
      block.FillSine(1, phase.amplitude, 100.0, n * 512);
      // Only the very first block carries the changes; a phase with supplied false declares just
      // the main bus.
      ProcessData& data = block.Data(n == 0 ? &ext : nullptr, phase.supplied ? 2 : 1);
      // The sidechain bus made anew is mono, so the block describes one channel.
      if (monoSidechain) data.inputs[1].numChannels = 1;
      EXPECT_EQ(p->process(&data), kResultOk);
      // The left output of every block is appended in order, 512 samples per block.
      out.insert(out.end(), block.mChannels[4].begin(), block.mChannels[4].end());
    }
  }
  p->release();
  c->terminate();
  EXPECT_EQ(c->release(), 0u);
  return out;
}

double Rms(const std::vector<float>& v)
{
  double sum = 0.0;
  for (float x : v) sum += (double) x * x;
  // An empty vector gives 0 rather than dividing by zero.
  return v.empty() ? 0.0 : std::sqrt(sum / v.size());
}

// The sidechain bus is heard while the host has it active; inactive, or
// switched off after being heard, it is silence.
TEST_F(Vst3Host, SidechainOnAndOff)
{
  const std::vector<float> heard = RunSidechain(mFactory, &mHostApp, { { 20, true, 0.9 } });
  const std::vector<float> silent = RunSidechain(mFactory, &mHostApp, { { 20, true, 0.0 } });
  const std::vector<float> inactive = RunSidechain(mFactory, &mHostApp, { { 20, false, 0.9 } });
  // 20 blocks of 512 frames each.
  ASSERT_EQ(heard.size(), 20u * 512u);
  // An inactive bus carrying a loud signal must sound exactly like an active one fed silence.
  EXPECT_TRUE(inactive == silent);
  EXPECT_LT(Rms(heard), Rms(silent) * 0.5);  // the loud sidechain compresses

  const std::vector<float> onThenOff = RunSidechain(mFactory, &mHostApp, { { 10, true, 0.9 }, { 10, false, 0.9 } });
  const std::vector<float> onThenSilent = RunSidechain(mFactory, &mHostApp, { { 10, true, 0.9 }, { 10, true, 0.0 } });
  // Switching off after 10 heard blocks must equal feeding silence for the remaining blocks.
  EXPECT_TRUE(onThenOff == onThenSilent);
  // Active, but the host leaves its buffers out: what was heard before goes.
  const std::vector<float> onThenMissing =
    RunSidechain(mFactory, &mHostApp, { { 10, true, 0.9 }, { 10, true, 0.9, false } });
  EXPECT_TRUE(onThenMissing == onThenSilent);
}

// A sidechain bus made anew (mono) keeps the host's activation and is heard.
TEST_F(Vst3Host, RecreatedSidechainKeepsItsActivation)
{
  // With monoSidechain true, the bus is activated, then rearranged to mono, and stays active for
  // all phases.
  const std::vector<float> heard = RunSidechain(mFactory, &mHostApp, { { 20, true, 0.9 } }, true);
  const std::vector<float> silent = RunSidechain(mFactory, &mHostApp, { { 20, true, 0.0 } }, true);
  ASSERT_EQ(heard.size(), 20u * 512u);
  // Heard through the mono bus, the run's RMS must be under half that of the silent run.
  EXPECT_LT(Rms(heard), Rms(silent) * 0.5);
}

// The same input in 32 and 64 bit gives the same audio within float precision.
TEST_F(Vst3Host, ThirtyTwoAndSixtyFourBitAgree)
{
  // out[0] comes from the 32-bit run and out[1] from the 64-bit run, both held as double for
  // comparison.
  std::vector<double> out[2];
  for (int variant = 0; variant < 2; ++variant)
  {
    IComponent* c = CreateComponent(mFactory);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->initialize(&mHostApp), kResultOk);
    IAudioProcessor* p = nullptr;
    ASSERT_EQ(c->queryInterface(IAudioProcessor::iid, (void**) &p), kResultOk);
    // Variant 1 prepares for 64-bit and variant 0 for 32-bit, both with 512 frames at 48 kHz.
    ProcessSetup setup { kRealtime, variant ? kSample64 : kSample32, 512, 48000.0 };
    ASSERT_EQ(p->setupProcessing(&setup), kResultOk);
    ParameterChanges changes;
    changes.Set(kHiss, 0.0).Set(kThreshold, 0.4).Set(kRatio, 0.5);
    if (variant)
    {
      AudioBlock<double> b(512);
      b.FillSine(0, 0.7, 330.0);
      ASSERT_EQ(p->process(&b.Data(&changes)), kResultOk);
      out[1] = b.mChannels[4];
    }
    else
    {
      AudioBlock<float> b(512);
      b.FillSine(0, 0.7, 330.0);
      ASSERT_EQ(p->process(&b.Data(&changes)), kResultOk);
      // The float output, widened to double.
      out[0].assign(b.mChannels[4].begin(), b.mChannels[4].end());
    }
    p->release();
    c->terminate();
    EXPECT_EQ(c->release(), 0u);
  }
  double maxDiff = 0.0, energy = 0.0;
  for (size_t i = 0; i < out[0].size(); ++i)
  {
    maxDiff = std::fmax(maxDiff, std::fabs(out[0][i] - out[1][i]));
    energy += out[1][i] * out[1][i];
  }
  // 1e-5 allows for float rounding in the 32-bit path.
  EXPECT_LT(maxDiff, 1e-5);
  // Nonzero energy rules out two silent outputs agreeing.
  EXPECT_GT(energy, 1.0);
}
}  // namespace vst3host
