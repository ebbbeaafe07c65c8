// The controller side as a host sees it: the published parameters, the
// conversions, units and the program list, and the state stream through
// streams that fail, deliver little or write little.
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

#include "platform/vst3/VstString.h"
#include "tests/hosts/vst3/HostFixture.h"

namespace vst3host
{
namespace
{
// Writes v into double slot index of a state image, bytes 8*index to 8*index+7. Slots follow
// ParamID, so kDryWet, published at index 18 and so id 16, lands at byte offset 128. The vector
// must already be long enough, since nothing here grows it.
void PutDouble(std::vector<uint8_t>& bytes, int index, double v)
{
  std::memcpy(bytes.data() + 8 * index, &v, 8);  // every target is little-endian
}

// Reads slot index the same way PutDouble writes it. memcpy copies the bytes out of the buffer
// rather than reading through a cast pointer, so alignment and type rules do not matter.
double GetDouble(const std::vector<uint8_t>& bytes, int index)
{
  double v;
  std::memcpy(&v, bytes.data() + 8 * index, 8);
  return v;
}

// Turns any result other than kResultOk into the fixed text "<refused>", so refusals can sit in
// the same expectation tables as real texts.
std::string StringOf(IEditController* c, ParamID id, double normalized)
{
  String128 text = {};
  if (c->getParamStringByValue(id, normalized, text) != kResultOk) return "<refused>";
  return ToUtf8(text);
}

// Fills a String128 from UTF-8 within its 128 units and returns the controller's own result. The
// caller should read *normalized only when that result is kResultOk.
tresult ValueOf(IEditController* c, ParamID id, const char* text, double* normalized)
{
  String128 s;
  Utf8ToString16(s, 128, text);
  return c->getParamValueByString(id, s, normalized);
}

// A host stream whose first read or write stalls until the test releases it.
class StallingStream : public MemoryStream
{
public:
  using MemoryStream::MemoryStream;
  // Stalls only on the first call, then reads from the in-memory bytes as usual.
  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
  {
    Stall();
    return MemoryStream::read(buffer, numBytes, numBytesRead);
  }
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
  {
    Stall();
    return MemoryStream::write(buffer, numBytes, numBytesWritten);
  }
  std::promise<void> mEntered;
  std::promise<void> mRelease;

private:
  // Signals mEntered so the test knows the state call is now inside the stream, then blocks until
  // the test releases it.
  void Stall()
  {
    // The flag stops a second read or write from calling set_value on mEntered again, which
    // std::promise rejects with an exception. It also stops get_future from being taken twice from
    // mRelease.
    if (mStalled) return;
    mStalled = true;
    mEntered.set_value();
    // The wait is capped at 30 seconds, so a test that never releases still finishes.
    mRelease.get_future().wait_for(std::chrono::seconds(30));
  }
  bool mStalled = false;
};
}  // namespace

TEST_F(Vst3Host, PublishesParametersInOrder)
{
  // 22 is the 20 effect parameters plus Preset and Bypass, which take indices 0 and 1.
  ASSERT_EQ(mController->getParameterCount(), 22);
  const double inputDefault = std::sqrt(30.0 / 45.0);  // 0 dB on -30..15 with shape 2
  // The table checks only selected rows in full; the loop further down checks the id of every row.
  struct Row
  {
    int32 index;
    ParamID id;
    const char* title;
    const char* units;
    int32 stepCount;
    int32 flags;
    double defaultNormalized;
  } rows[] = {
    { 0, kPreset, "Preset", "", 1, ParameterInfo::kIsProgramChange, 0.0 },
    { 1, kBypass, "Bypass", "", 1, 0x10009, 0.0 },
    { 2, kThreshold, "Threshold", "dB", 0, ParameterInfo::kCanAutomate, 1.0 },
    { 3, kRatio, "Ratio", ": 1", 0, ParameterInfo::kCanAutomate, 0.0 },
    { 6, kModel, "Model", "", 3, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 0.0 },
    { 11, kHiss, "Hiss", "", 1, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 1.0 },
    { 12, kInputGain, "Input", "dB", 0, ParameterInfo::kCanAutomate, inputDefault },
    { 14, kOutputGain, "Output", "dB", 0, ParameterInfo::kCanAutomate, inputDefault },
    { 16, 14, "Oversampling", "", 2, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 0.0 },
    { 18, kDryWet, "Dry/Wet", "%", 0, ParameterInfo::kCanAutomate, 1.0 },
    { 21, 19, "Wave off", "", 1, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 0.0 },
  };
  for (const Row& r : rows)
  {
    ParameterInfo info {};
    ASSERT_EQ(mController->getParameterInfo(r.index, &info), kResultOk) << r.title;
    EXPECT_EQ(info.id, r.id) << r.title;
    EXPECT_EQ(ToUtf8(info.title), r.title);
    EXPECT_EQ(ToUtf8(info.units), r.units) << r.title;
    EXPECT_EQ(info.stepCount, r.stepCount) << r.title;
    EXPECT_EQ(info.flags, r.flags) << r.title;
    EXPECT_NEAR(info.defaultNormalizedValue, r.defaultNormalized, 1e-12) << r.title;
    EXPECT_EQ(info.unitId, kRootUnitId) << r.title;
  }
  // From index 2 on, each id is the index minus 2, so the effect parameters take ids 0 to 19 in
  // order. For example, Oversampling at index 16 has id 14.
  for (int32 i = 2; i < 22; ++i)
  {
    ParameterInfo info {};
    ASSERT_EQ(mController->getParameterInfo(i, &info), kResultOk);
    EXPECT_EQ(info.id, (ParamID) (i - 2));
  }
  ParameterInfo none {};
  // Indices past the last one and negative indices are both answered with kResultFalse.
  EXPECT_EQ(mController->getParameterInfo(22, &none), kResultFalse);
  EXPECT_EQ(mController->getParameterInfo(-1, &none), kResultFalse);
}

// Conversions go through the effect's parameters with their shapes and
// current ranges.
TEST_F(Vst3Host, ConvertsValuesAndTexts)
{
  // Model is a four-entry list (stepCount 3), so normalized k/3 picks entry k. For Input gain, 0.6
  // gives -30 + 45 * 0.36 = -13.8 under the squared shape.
  struct Text
  {
    ParamID id;
    double normalized;
    const char* text;
  } texts[] = {
    { kModel, 1.0, "EXP." }, { kModel, 1.0 / 3.0, "FET" }, { kHiss, 0.0, "off" },  { kInputGain, 0.6, "-13.8" },
    { kThreshold, 0.25, "-45.0" }, { kRatio, 1.0, "20" }, { kDryWet, 0.5, "50" },
    { 20, 0.5, "<refused>" }, { kBypass, 1.0, "<refused>" }, { kThreshold, NAN, "<refused>" },
  };
  // Id 20 has no parameter, and Bypass and a NaN value are refused too, so all three expect
  // "<refused>".
  for (const Text& t : texts) EXPECT_EQ(StringOf(mController, t.id, t.normalized), t.text) << t.id;

  // The parse rows show that surrounding spaces and a plus sign are accepted, that "-99" below the
  // range clamps to 0, and that a unit suffix, empty text and "nan" are refused.
  struct Parse
  {
    ParamID id;
    const char* text;
    tresult result;
    double normalized;
  } parses[] = {
    { kInputGain, "-18.75", kResultOk, 0.5 },      { kInputGain, " +15 ", kResultOk, 1.0 },
    { kInputGain, "-99", kResultOk, 0.0 },         { kModel, "OPTO", kResultOk, 2.0 / 3.0 },
    { kHiss, "off", kResultOk, 0.0 },          { kThreshold, "-30", kResultOk, 0.5 },
    { kThreshold, "-30 dB", kResultFalse, 0 }, { kThreshold, "", kResultFalse, 0 },
    { kThreshold, "nan", kResultFalse, 0 },    { kBypass, "on", kResultOk, 1.0 },
    { 20, "1", kResultFalse, 0 },
  };
  for (const Parse& p : parses)
  {
    // -1 lies outside 0..1, so a call that returns OK without writing the value fails the check
    // below instead of passing by chance.
    double v = -1.0;
    EXPECT_EQ(ValueOf(mController, p.id, p.text, &v), p.result) << p.text;
    // For a failed parse the value is not checked, since the call need not write it.
    if (p.result == kResultOk)
    {
      EXPECT_NEAR(v, p.normalized, 1e-12) << p.text;
    }
  }

  // 0.5 squared is 0.25, and 0.25 * 45 - 30 = -18.75. The reverse call maps -18.75 back to 0.5.
  EXPECT_DOUBLE_EQ(mController->normalizedParamToPlain(kInputGain, 0.5), -18.75);
  EXPECT_DOUBLE_EQ(mController->plainParamToNormalized(kInputGain, -18.75), 0.5);
  // A plain value above the range gives normalized 1.0. Likewise, normalized 2.0 for Threshold
  // gives its top plain value of 0 dB.
  EXPECT_DOUBLE_EQ(mController->plainParamToNormalized(kInputGain, 100.0), 1.0);
  EXPECT_DOUBLE_EQ(mController->normalizedParamToPlain(kThreshold, 2.0), 0.0);
  EXPECT_DOUBLE_EQ(mController->plainParamToNormalized(kBypass, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(mController->plainParamToNormalized(kBypass, 7.0), 7.0);
}

TEST_F(Vst3Host, SetParamNormalizedTakesEffectParametersOnly)
{
  // Threshold 0.5 maps to -30 dB. This agrees with 0.25 giving -45 and 1.0 giving 0 above: all
  // three points lie on a line that starts at -60 dB at 0.
  EXPECT_EQ(mController->setParamNormalized(kThreshold, 0.5), kResultOk);
  EXPECT_DOUBLE_EQ(Plain(kThreshold), -30.0);
  EXPECT_EQ(mController->setParamNormalized(kThreshold, 7.0), kResultOk);  // clamped
  EXPECT_DOUBLE_EQ(Plain(kThreshold), 0.0);
  // NaN is refused, and the clamped value from the previous call stays in place.
  EXPECT_EQ(mController->setParamNormalized(kThreshold, NAN), kResultFalse);
  EXPECT_DOUBLE_EQ(Plain(kThreshold), 0.0);
  // The host-only parameters and the unpublished id 20 cannot be set through this call, and they
  // read back 0.
  for (ParamID id : { kBypass, kPreset, (ParamID) 20 })
  {
    EXPECT_EQ(mController->setParamNormalized(id, 1.0), kResultFalse) << id;
    EXPECT_EQ(mController->getParamNormalized(id), 0.0) << id;
  }
}

TEST_F(Vst3Host, UnitsAndProgramList)
{
  EXPECT_EQ(mUnits->getUnitCount(), 1);
  UnitInfo unit {};
  ASSERT_EQ(mUnits->getUnitInfo(0, &unit), kResultOk);
  EXPECT_EQ(unit.id, kRootUnitId);
  EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
  EXPECT_EQ(unit.programListId, kNoProgramListId);
  EXPECT_EQ(ToUtf8(unit.name), "Root Unit");
  EXPECT_EQ(mUnits->getUnitInfo(1, &unit), kResultFalse);
  EXPECT_EQ(mUnits->getSelectedUnit(), kRootUnitId);

  EXPECT_EQ(mUnits->getProgramListCount(), 0);
  ProgramListInfo list {};
  // The list at index 0 uses the Preset parameter's id as its own list id.
  ASSERT_EQ(mUnits->getProgramListInfo(0, &list), kResultOk);
  EXPECT_EQ(list.id, (ProgramListID) kPreset);
  EXPECT_EQ(ToUtf8(list.name), "Factory Presets");
  EXPECT_EQ(list.programCount, 1);
  EXPECT_EQ(mUnits->getProgramListInfo(1, &list), kResultFalse);

  String128 name = {};
  ASSERT_EQ(mUnits->getProgramName((ProgramListID) kPreset, 0, name), kResultOk);
  EXPECT_EQ(ToUtf8(name), "-");
  // Program index 5, past programCount, still returns kResultOk, with an empty name.
  ASSERT_EQ(mUnits->getProgramName((ProgramListID) kPreset, 5, name), kResultOk);
  EXPECT_EQ(ToUtf8(name), "");
  // A list id that no list has is refused.
  EXPECT_EQ(mUnits->getProgramName(1, 0, name), kResultFalse);
  EXPECT_EQ(mUnits->hasProgramPitchNames((ProgramListID) kPreset, 0), kNotImplemented);
}

// 20 little-endian doubles of plain values, then the 32-bit bypass flag.
TEST_F(Vst3Host, StateStreamLayout)
{
  ASSERT_EQ(Setup(kSample32), kResultOk);
  // The default image holds Threshold 0 dB, Ratio 1, Hiss 1, Dry/Wet 100 and a bypass flag of
  // zero.
  std::vector<uint8_t> state = State();
  ASSERT_EQ(state.size(), (size_t) kStateBytes);
  EXPECT_EQ(GetDouble(state, kThreshold), 0.0);
  EXPECT_EQ(GetDouble(state, kRatio), 1.0);
  EXPECT_EQ(GetDouble(state, kHiss), 1.0);
  EXPECT_EQ(GetDouble(state, kDryWet), 100.0);
  // The last four bytes are the bypass flag as a little-endian 32-bit integer, so "on" reads 1, 0,
  // 0, 0.
  EXPECT_EQ(std::vector<uint8_t>(state.end() - 4, state.end()), (std::vector<uint8_t> { 0, 0, 0, 0 }));

  ParameterChanges changes;
  // Set returns the changes object, so calls chain. Bypass and Threshold reach the instance
  // together through one processing call.
  changes.Set(kBypass, 1.0).Set(kThreshold, 0.5);
  ASSERT_EQ(ApplyChanges(changes), kResultOk);
  state = State();
  EXPECT_EQ(GetDouble(state, kThreshold), -30.0);
  EXPECT_EQ(std::vector<uint8_t>(state.end() - 4, state.end()), (std::vector<uint8_t> { 1, 0, 0, 0 }));

  // The component's own state slots are not used.
  MemoryStream stream;
  // State travels only through the controller's pair of calls, and both reject a null stream.
  EXPECT_EQ(mComponent->getState(&stream), kNotImplemented);
  EXPECT_EQ(mComponent->setState(&stream), kNotImplemented);
  EXPECT_EQ(mController->getControllerState(nullptr), kInvalidArgument);
  EXPECT_EQ(mController->setControllerState(nullptr), kInvalidArgument);
}

// While the host's stream is slow, processing goes on: the state is built or
// checked outside the instance mutex.
TEST_F(Vst3Host, SlowStateStreamsDoNotStallProcessing)
{
  // The block size of 64 matches the AudioBlock used in the processing call below.
  ASSERT_EQ(Setup(kSample32, 64), kResultOk);
  const std::vector<uint8_t> stored = State();
  for (bool saving : { true, false })
  {
    // Saving starts from an empty stream that getControllerState fills. Loading feeds it the image
    // saved just above.
    StallingStream stream(saving ? std::vector<uint8_t>() : stored);
    std::future<void> entered = stream.mEntered.get_future();
    // The state call runs on its own thread because it blocks inside the stream until the test
    // releases it.
    std::thread state([&] {
      if (saving)
        mController->getControllerState(&stream);
      else
        mController->setControllerState(&stream);
    });
    // This waits until the state call sits in its first read or write, so the processing call
    // below overlaps it.
    entered.wait();
    auto processed = std::async(std::launch::async, [&] {
      AudioBlock<float> block(64);
      return mProcessor->process(&block.Data());
    });
    // The stream is released only after this check, so a processing call that waited for the state
    // call could not be ready here.
    EXPECT_EQ(processed.wait_for(std::chrono::seconds(5)), std::future_status::ready) << (saving ? "get" : "set");
    // Releasing before join spares the thread the full 30 second wait. It also lets a processing
    // call that is still blocked end, so processed.get does not hang.
    stream.mRelease.set_value();
    state.join();
    EXPECT_EQ(processed.get(), kResultOk);
  }
  // Neither the stalled save nor the reload of the same image has changed the state.
  EXPECT_EQ(State(), stored);
}

TEST_F(Vst3Host, GetStateReportsFailedWrites)
{
  MemoryStream shortWrites;
  // Each write takes at most 7 bytes, so the controller must keep writing until it has written the
  // whole image. The result must match a normal save.
  shortWrites.mMaxChunk = 7;
  EXPECT_EQ(mController->getControllerState(&shortWrites), kResultOk);
  EXPECT_EQ(shortWrites.mBytes, State());

  // Each limit is smaller than the whole image: 0 fails at once, 100 stops inside the doubles, and
  // 162 stops inside the four-byte flag after the 160 bytes of doubles. Every one must report
  // kResultFalse.
  for (long long limit : { 0LL, 100LL, 162LL })
  {
    MemoryStream full;
    full.mWriteLimit = limit;
    EXPECT_EQ(mController->getControllerState(&full), kResultFalse) << limit;
  }
}

// What each stream delivers, and what the instance must look like after it.
TEST_F(Vst3Host, SetStateThroughStreams)
{
  // A stored state to restore: Threshold -30 dB, Hiss off, Dry/Wet 50 %, host bypass on.
  std::vector<uint8_t> stored = State();
  PutDouble(stored, kThreshold, -30.0);
  PutDouble(stored, kHiss, 0.0);
  PutDouble(stored, kDryWet, 50.0);
  // Setting the flag's low byte turns host bypass on in the image.
  stored[kStateBytes - 4] = 1;
  const std::vector<uint8_t> before = State();

  // Each variant differs from stored in one value only, so that value alone decides the outcome.
  std::vector<uint8_t> withNaN = stored;
  PutDouble(withNaN, kRatio, NAN);
  std::vector<uint8_t> outOfRange = stored;
  PutDouble(outOfRange, kThreshold, 100.0);

  enum Outcome
  {
    kAll,        // parameters and bypass restored
    kParamsOnly, // parameters restored, bypass as it was
    kNothing,    // nothing changed
  };
  struct Case
  {
    const char* name;
    std::vector<uint8_t> bytes;
    int maxChunk;
    // The case names pair failAtEnd true with a read past the end that fails, and false with one
    // that delivers no bytes.
    bool failAtEnd;
    tresult result;
    Outcome outcome;
  } cases[] = {
    { "whole", stored, 0, true, kResultOk, kAll },
    { "seven bytes a read", stored, 7, true, kResultOk, kAll },
    { "one byte a read", stored, 1, false, kResultOk, kAll },
    { "longer stream", [&] { auto b = stored; b.resize(200, 9); return b; }(), 0, true, kResultOk, kAll },
    { "bypass read fails", { stored.begin(), stored.end() - 4 }, 0, true, kResultFalse, kParamsOnly },
    { "bypass read delivers nothing", { stored.begin(), stored.end() - 4 }, 0, false, kResultFalse, kParamsOnly },
    { "two bypass bytes", { stored.begin(), stored.end() - 2 }, 0, true, kResultFalse, kParamsOnly },
    { "80 bytes", { stored.begin(), stored.begin() + 80 }, 0, true, kResultFalse, kNothing },
    { "80 bytes, then nothing", { stored.begin(), stored.begin() + 80 }, 0, false, kResultFalse, kNothing },
    { "empty", {}, 0, true, kResultFalse, kNothing },
    { "NaN in the block", withNaN, 0, true, kResultFalse, kNothing },
  };
  for (Case& c : cases)
  {
    // Back to the state before, bypass off.
    MemoryStream reset(before);
    // Every case starts from the earlier image with bypass off, so kParamsOnly can tell a restored
    // flag from an untouched one.
    ASSERT_EQ(mController->setControllerState(&reset), kResultOk);

    MemoryStream stream(c.bytes);
    stream.mMaxChunk = c.maxChunk;
    stream.mFailAtEnd = c.failAtEnd;
    // A short parameter block, such as 80 bytes (ten doubles) or a NaN anywhere in it, changes
    // nothing. A full block followed by a short flag keeps the parameters, and bytes after a
    // complete image are ignored.
    EXPECT_EQ(mController->setControllerState(&stream), c.result) << c.name;
    const std::vector<uint8_t> after = State();
    switch (c.outcome)
    {
      case kAll: EXPECT_EQ(after, stored) << c.name; break;
      case kParamsOnly:
        EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end() - 4),
                  std::vector<uint8_t>(stored.begin(), stored.end() - 4))
          << c.name;
        // Only the flag's low byte is checked, which the reset left at 0.
        EXPECT_EQ(after[kStateBytes - 4], 0) << c.name;
        break;
      case kNothing: EXPECT_EQ(after, before) << c.name; break;
    }
  }

  // A value outside its range is taken at the nearer end.
  MemoryStream clamped(outOfRange);
  // A Threshold of 100, above its top of 0 dB, is taken as 0, and the load still succeeds.
  EXPECT_EQ(mController->setControllerState(&clamped), kResultOk);
  EXPECT_EQ(Plain(kThreshold), 0.0);
}

// Another instance restored from one instance's state writes the same state.
// A Model change through setParamNormalized or the processing call re-ranges
// Attack and Release at once: saving and loading into a fresh instance gives
// the same values and texts.
TEST_F(Vst3Host, ModelChangesKeepAttackAndReleaseThroughSaveAndLoad)
{
  struct Instance
  {
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    IAudioProcessor* processor = nullptr;
  };
  // Each instance gets its own component, initialized with the fixture's host application, and
  // queries its controller and processor, which holds one reference each.
  auto create = [&](Instance* i) {
    i->component = CreateComponent(mFactory);
    ASSERT_NE(i->component, nullptr);
    ASSERT_EQ(i->component->initialize(&mHostApp), kResultOk);
    ASSERT_EQ(i->component->queryInterface(IEditController::iid, (void**) &i->controller), kResultOk);
    ASSERT_EQ(i->component->queryInterface(IAudioProcessor::iid, (void**) &i->processor), kResultOk);
  };
  // The two queried references are released before terminate. The final release must then reach
  // zero, proving nothing else kept the instance alive.
  auto destroy = [](Instance* i) {
    i->processor->release();
    i->controller->release();
    i->component->terminate();
    EXPECT_EQ(i->component->release(), 0u);
  };
  // The Attack and Release texts at their current values are joined, so one comparison covers
  // both.
  auto texts = [](IEditController* c) {
    return StringOf(c, kAttack, c->getParamNormalized(kAttack)) + " " +
           StringOf(c, kRelease, c->getParamNormalized(kRelease));
  };
  for (bool queued : { false, true })
  {
    SCOPED_TRACE(queued ? "processing call" : "setParamNormalized");
    Instance a, b;
    create(&a);
    create(&b);
    // Attack and Release are set before Model, so the Model change must re-range values that were
    // already set.
    a.controller->setParamNormalized(kAttack, 0.3);
    a.controller->setParamNormalized(kRelease, 0.6);
    if (queued)
    {
      ParameterChanges changes;
      changes.Set(kModel, 1.0 / 3.0);  // FET
      // The processing path sends a ProcessData that carries only parameter changes and no audio.
      ProcessData data {};
      data.symbolicSampleSize = kSample32;
      data.inputParameterChanges = &changes;
      ASSERT_EQ(a.processor->process(&data), kResultOk);
    }
    else
    {
      ASSERT_EQ(a.controller->setParamNormalized(kModel, 1.0 / 3.0), kResultOk);
    }
    // After the re-range, the normalized Attack value is still 0.3.
    EXPECT_DOUBLE_EQ(a.controller->getParamNormalized(kAttack), 0.3);
    MemoryStream saved;
    ASSERT_EQ(a.controller->getControllerState(&saved), kResultOk);
    MemoryStream in(saved.mBytes);
    ASSERT_EQ(b.controller->setControllerState(&in), kResultOk);
    EXPECT_EQ(texts(b.controller), texts(a.controller));
    MemoryStream again;
    ASSERT_EQ(b.controller->getControllerState(&again), kResultOk);
    // Loading a's bytes into b and saving them again must give the same bytes, which shows nothing
    // was lost on the way.
    EXPECT_EQ(again.mBytes, saved.mBytes);
    destroy(&a);
    destroy(&b);
  }
}

TEST_F(Vst3Host, StateRoundTripsBetweenInstances)
{
  ParameterChanges changes;
  // Model 2/3 selects OPTO, and Input 0.25 gives -30 + 45 * 0.0625 = -27.1875 dB.
  changes.Set(kThreshold, 0.3).Set(kModel, 2.0 / 3.0).Set(kInputGain, 0.25).Set(kHiss, 0.0).Set(kBypass, 1.0);
  ASSERT_EQ(ApplyChanges(changes), kResultOk);
  const std::vector<uint8_t> saved = State();

  IComponent* other = CreateComponent(mFactory);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->initialize(&mHostApp), kResultOk);
  IEditController* controller = nullptr;
  ASSERT_EQ(other->queryInterface(IEditController::iid, (void**) &controller), kResultOk);
  MemoryStream in(saved);
  // The second instance is only initialized, not set up for processing, yet it still loads and
  // saves the image.
  EXPECT_EQ(controller->setControllerState(&in), kResultOk);
  MemoryStream out;
  EXPECT_EQ(controller->getControllerState(&out), kResultOk);
  EXPECT_EQ(out.mBytes, saved);
  // Bypass comes back from the image's flag as normalized 1.0.
  EXPECT_EQ(controller->getParamNormalized(kBypass), 1.0);
  // The queried controller reference is dropped first, so the component's final release reaches
  // zero.
  controller->release();
  other->terminate();
  EXPECT_EQ(other->release(), 0u);
}
}  // namespace vst3host
