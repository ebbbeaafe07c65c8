// The adapter's own tables and the paths a host cannot reach from outside
// (the effect's calls to its host, the AudioSuite form), with the effect
// linked into the test program.
#include <gtest/gtest.h>

#include <memory>

#include "adapters/rtas/IPlugGroup.h"
#include "adapters/rtas/IPlugProcessAS.h"
#include "adapters/rtas/IPlugProcessRTAS.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "platform/rtas/CCustomView.h"
#include "platform/rtas/CNoResourceView.h"
#include "tests/hosts/rtas/HostFixture.h"

TEST(RTASTables, StemFormatsAndCategories)
{
  // Each row pairs a channel count with the stem format the adapter returns for it; the counts 0,
  // 9 and -1 all give -1, so only counts 1 to 8 have a format.
  const int stems[][2] = { { 0, -1 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 5 },
                           { 6, 6 },  { 7, 8 }, { 8, 12 }, { 9, -1 }, { -1, -1 } };
  // Streaming s[0] names the failing channel count in the message.
  for (const auto& s : stems) EXPECT_EQ(RTASStemFormat(s[0]), s[1]) << s[0];
  // Category names match by exact case: "dynamics" in lower case gets the same 8192 as an empty
  // name or a null pointer, so RTASEffectCategory must take null without failing.
  const struct
  {
    const char* name;
    int value;
  } categories[] = { { "None", 0 },           { "EQ", 1 },       { "Dynamics", 2 },   { "PitchShift", 4 },
                     { "Reverb", 8 },         { "Delay", 16 },   { "Modulation", 32 }, { "Harmonic", 64 },
                     { "NoiseReduction", 128 }, { "Dither", 256 }, { "SoundField", 512 }, { "dynamics", 8192 },
                     { "", 8192 },            { nullptr, 8192 } };
  // The null name cannot be streamed as a char pointer, so the message prints "null" in its place.
  for (const auto& c : categories) EXPECT_EQ(RTASEffectCategory(c.name), c.value) << (c.name ? c.name : "null");
}

// The expected values are taken as given: a zero word gives zero, and 0x0A01 and 0x0800 give
// 0x64010 and 0x50000.
TEST(RTASTables, HostVersionFromTheHostsWord)
{
  EXPECT_EQ(IPlugProcess::HostVersionFromWord(0x0A01), 0x64010);
  EXPECT_EQ(IPlugProcess::HostVersionFromWord(0), 0);
  EXPECT_EQ(IPlugProcess::HostVersionFromWord(0x0800), 0x50000);
}

class AdapterTest : public RTASHostTest
{
protected:
  // Inserts a process of the given type through the fixture; dynamic_cast yields null if the
  // fixture hands back another process type, which the callers assert against.
  IPlugProcessRTAS* Process(OSType id = FourCC("EFN5"))
  {
    return dynamic_cast<IPlugProcessRTAS*>(Insert(id));
  }
};

// A positive answer to the quantum query becomes the block size as it is, including 1; a zero or
// negative answer, or a host that does not support the query, falls back to 32.
TEST_F(AdapterTest, BlockSizeIsTheHostsMaximumQuantum)
{
  const struct
  {
    bool supported;
    int answer, expected;
  } cases[] = { { true, 512, 512 }, { true, 1, 1 }, { true, 0, 32 }, { true, -4, 32 }, { false, 512, 32 } };
  for (const auto& c : cases)
  {
    // The host fields are set before each insert because every case makes a new process and reads
    // its block size.
    host.mQuantumQuerySupported = c.supported;
    host.mQuantum = c.answer;
    IPlugProcessRTAS* p = Process();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlug()->GetBlockSize(), c.expected) << c.supported << " " << c.answer;
  }
}

TEST_F(AdapterTest, HostIsProToolsWithItsComputedVersion)
{
  // The version word must be set before the process is inserted.
  host.mVersionWord = 0x0A01;
  IPlugRTAS* plug = Process()->GetPlug();
  EXPECT_EQ(plug->GetHost(), kHostProTools);
  EXPECT_EQ(plug->GetHostVersion(), 0x64010);
  // Changing the word afterwards leaves both the host and its version as they were first found.
  host.mVersionWord = 0x0900;
  EXPECT_EQ(plug->GetHost(), kHostProTools);
  EXPECT_EQ(plug->GetHostVersion(), 0x64010) << "identified once";
}

// Host-side control indices are parameter index plus 2, so kRatioParam reaches the host as control
// 3; indices with no control, past the end or negative, make no host call at all.
TEST_F(AdapterTest, GesturesAndValuesGoToTheParametersControls)
{
  IPlugProcessRTAS* p = Process();
  IPlugRTAS* plug = p->GetPlug();
  host.mCalls.clear();
  plug->BeginInformHostOfParamChange(kRatioParam);
  plug->InformHostOfParamChange(kRatioParam, 0.123);
  plug->EndInformHostOfParamChange(kRatioParam);
  plug->BeginInformHostOfParamChange(kNumTestParams);  // no such control
  plug->InformHostOfParamChange(-1, 0.0);
  plug->EndInformHostOfParamChange(kNumTestParams + 5);
  // The value the host receives is the control's own value formatted by std::to_string, not the
  // 0.123 the effect passed.
  const std::string ratioValue = std::to_string(p->GetControl(kRatioParam + 2)->GetValue());
  EXPECT_EQ(host.mCalls, (std::vector<std::string> { "touch 3", "value 3 " + ratioValue, "release 3" }));

  host.mCalls.clear();
  // A program change gives a touch, value and release for every parameter in parameter order, so
  // call 3i belongs to control i + 2.
  plug->InformHostOfProgramChange();
  ASSERT_EQ(host.mCalls.size(), 3u * kNumTestParams);
  for (int i = 0; i < kNumTestParams; ++i)
  {
    EXPECT_EQ(host.mCalls[3 * (size_t) i], "touch " + std::to_string(i + 2));
    EXPECT_EQ(host.mCalls[3 * (size_t) i + 1].rfind("value " + std::to_string(i + 2) + " ", 0), 0u);
    EXPECT_EQ(host.mCalls[3 * (size_t) i + 2], "release " + std::to_string(i + 2));
  }
}

namespace
{
std::vector<double> TransportFields(const ITransportInfo& t)
{
  // Flattens the ten fields into doubles so two transports compare in one assertion; the order
  // matches the comment on the time member below.
  return { t.mSamplePos, t.mTempo,       t.mPPQPos,    t.mLastBar, (double) t.mNumerator, (double) t.mDenominator,
           t.mCycleStart, t.mCycleEnd, (double) t.mTransportIsRunning, (double) t.mTransportLoopEnabled };
}
}  // namespace

// The effect's transport queries reach its process field by field: the
// real-time form has no transport and leaves what the caller put there, the
// AudioSuite form answers its fixed transport.
TEST_F(AdapterTest, TransportQueriesReachTheProcessFieldByField)
{
  std::unique_ptr<IPlugProcessAS> as(new IPlugProcessAS(FourCC("DvOr")));
  // The AudioSuite process is built directly and initialised with 2 inputs, 2 outputs and 48000 Hz
  // before its effect is queried.
  as->HostInitialize(2, 2, 48000);
  ITransportInfo given;
  // Every field gets its own value, 11 to 18, so a field copied to the wrong place or overwritten
  // shows up.
  given.mSamplePos = 11, given.mTempo = 12, given.mPPQPos = 13, given.mLastBar = 14, given.mNumerator = 15;
  given.mDenominator = 16, given.mCycleStart = 17, given.mCycleEnd = 18, given.mTransportIsRunning = true;
  given.mTransportLoopEnabled = true;
  const struct
  {
    const char* form;
    IPlugRTAS* plug;
    double tempo;
    int numerator, denominator;
    std::vector<double> time;  // sample position, tempo, quarter notes, last bar, meter, cycle, running, loop
  } cases[] = {
    { "real-time", Process()->GetPlug(), 0.0, 7, 9, TransportFields(given) },
    { "AudioSuite", as->GetPlug(), 120.0, 4, 4, { 0, 120, 0, 0, 4, 4, 0, 0, 0, 0 } },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.form);
    ASSERT_NE(c.plug, nullptr);
    EXPECT_EQ(c.plug->GetTempo(), c.tempo);
    EXPECT_EQ(c.plug->GetSamplePos(), 0);
    // Starting at 7 and 9 shows whether GetTimeSig writes at all: the real-time form leaves both,
    // the AudioSuite form writes 4 and 4.
    int num = 7, den = 9;
    c.plug->GetTimeSig(&num, &den);
    EXPECT_EQ(num, c.numerator);
    EXPECT_EQ(den, c.denominator);
    // info starts as the given transport, so an untouched struct compares equal to
    // TransportFields(given).
    ITransportInfo info = given;
    c.plug->GetTime(&info);
    EXPECT_EQ(TransportFields(info), c.time);
  }
}

namespace
{
// An editor host that records what the process asks of it.
class RecordingEditor : public EditorInterface
{
public:
  // Appends open, close and draw to the caller's vector in call order; the rectangle is always 800
  // by 600 and ChooseControl always answers index 0.
  explicit RecordingEditor(std::vector<std::string>* log) : mLog(log) {}
  bool Open(void*, int16_t, int16_t) override { return mLog->push_back("open"), true; }
  bool Close() override { return mLog->push_back("close"), true; }
  void Draw(int16_t l, int16_t t, int16_t r, int16_t b) override
  {
    // Arguments are logged as left, top, right, bottom, the order the redraw test checks against
    // the Rect fields.
    mLog->push_back("draw " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
                    std::to_string(b));
  }
  void GetRect(int16_t* l, int16_t* t, int16_t* r, int16_t* b) override
  {
    *l = 0, *t = 0, *r = 800, *b = 600;
  }
  void SetControlHighlight(int32_t, int16_t, int16_t) override {}
  void ChooseControl(int16_t, int16_t, int32_t* index) override { *index = 0; }
  std::vector<std::string>* mLog;
};
}  // namespace

TEST_F(AdapterTest, EditorResizeClosesTheEditorAndSendsTheToken)
{
  IPlugProcessRTAS* p = Process();
  IPlugRTAS* plug = p->GetPlug();
  host.mCalls.clear();
  plug->RequestEditorResize(800, 600);
  // Before any editor view is set, a resize request reaches neither an editor nor the host.
  EXPECT_TRUE(host.mCalls.empty()) << "no editor host: nothing to resize";

  std::vector<std::string> editor;
  p->SetEditorView(new RecordingEditor(&editor));
  plug->RequestEditorResize(1, 2);
  EXPECT_EQ(editor, std::vector<std::string> { "close" });
  ASSERT_EQ(host.mCalls, std::vector<std::string> { "token" });
  // With an editor, the request closes it and sends one 38-byte token to the host.
  ASSERT_EQ(host.mLastToken.size(), 38u);

  const uint32_t id = (uint32_t) p->GetHostID();
  auto word = [&](int offset) {
    // Reads four bytes little-endian: bytes 01 02 03 04 give 0x04030201.
    const unsigned char* b = host.mLastToken.data() + offset;
    return (uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24);
  };
  const struct
  {
    int offset;
    uint32_t value;
  } words[] = { { 0, id }, { 4, FourCC("SETV") }, { 8, FourCC("WNRS") }, { 12, FourCC("DGDN") },
                { 16, FourCC("Proc") }, { 20, id }, { 24, 0 }, { 28, 0 } };
  for (const auto& w : words) EXPECT_EQ(word(w.offset), w.value) << w.offset;
  // Bytes 36 and 37 hold the token's own length, 38, as a little-endian 16-bit value.
  EXPECT_EQ(host.mLastToken[36] | (host.mLastToken[37] << 8), 38);
}

TEST_F(AdapterTest, ShortcutClickAnswersTheClickedControlOnce)
{
  IPlugProcessRTAS* p = Process();
  IGraphics* g = p->GetGraphics();
  ASSERT_NE(g, nullptr);
  IControl* threshold = nullptr;
  // The search starts at control 1, so control 0 is never taken as the threshold control.
  for (int i = 1; i < g->NControls() && !threshold; ++i)
    if (g->GetControl(i)->ParamIdx() == kThresholdParam) threshold = g->GetControl(i);
  ASSERT_NE(threshold, nullptr);
  const IRECT& r = threshold->mHitRect;

  int32_t index = -1;
  EXPECT_EQ(g->FindParamUnderPoint((r.L + r.R) / 2, (r.T + r.B) / 2), kThresholdParam);
  // The point passed is a default one, so the answer comes from what FindParamUnderPoint last
  // found: the threshold's host index, kThresholdParam + 2.
  EXPECT_EQ(p->GetClickedControl(Point(), &index), 0);
  EXPECT_EQ(index, kThresholdParam + 2);
  // The found parameter is used up by the first answer; the second call gives index 0.
  EXPECT_EQ(p->GetClickedControl(Point(), &index), 0);
  EXPECT_EQ(index, 0) << "taken once";

  // A point on no control finds -1, and the clicked control then answers 0.
  EXPECT_EQ(g->FindParamUnderPoint(2, 2), -1) << "the background";
  EXPECT_EQ(p->GetClickedControl(Point(), &index), 0);
  EXPECT_EQ(index, 0);
}

TEST_F(AdapterTest, HostRedrawOfTheViewDrawsTheEditor)
{
  IPlugProcessRTAS* p = Process();
  std::vector<std::string> editor;
  p->SetEditorView(new RecordingEditor(&editor));
  Rect rect;
  p->GetEditorRect(&rect);
  std::unique_ptr<CPlugInView> view(p->CreateEditorView());
  // The created view is a frame holding exactly one CCustomView subview, which carries the
  // editor's drawing.
  auto* frame = dynamic_cast<CNoResourceView*>(view.get());
  ASSERT_TRUE(frame && frame->NumSubviews() == 1);
  auto* digi = dynamic_cast<CCustomView*>(frame->GetSubview(0));
  ASSERT_NE(digi, nullptr);
  Rect r;
  r.top = 5, r.left = 7, r.bottom = 600, r.right = 800;
  digi->SetRect(r);
  editor.clear();
  digi->HostDraw();
  // The subview's Rect (top 5, left 7, bottom 600, right 800) reaches the editor reordered as 7 5
  // 800 600.
  EXPECT_EQ(editor, std::vector<std::string> { "draw 7 5 800 600" }) << "left, top, right, bottom";
}

// The effect runs at the rate of the host's insert.
TEST_F(AdapterTest, TheInsertsSampleRateReachesTheEffect)
{
  for (int rate : { 44100, 48000, 88200, 96000, 192000 })
  {
    // A fresh insert per rate, so each process is created at its own rate.
    IPlugProcessRTAS* p = dynamic_cast<IPlugProcessRTAS*>(Insert(FourCC("EFN5"), rate));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlug()->GetSampleRate(), (double) rate);
  }
}

namespace
{
// The editor's value of every control bound to a parameter against the
// parameter's own normalized value.
void ExpectEditorShowsTheParameters(IPlugRTAS* plug, const char* when)
{
  auto* g = dynamic_cast<IGraphics*>(plug->GetGUI());
  ASSERT_NE(g, nullptr);
  int bound = 0;
  for (int i = 0; i < g->NControls(); ++i)
  {
    IControl* c = g->GetControl(i);
    // Controls with a negative parameter index are bound to nothing and skipped.
    if (c->ParamIdx() < 0) continue;
    ++bound;
    EXPECT_NEAR(c->mValue.load(), plug->GetParam(c->ParamIdx())->GetNormalized(), 1e-9)
      << when << ": control " << i << ", parameter " << c->ParamIdx();
  }
  // At least one bound control must exist, or the loop above would check nothing.
  EXPECT_GT(bound, 0);
}
}  // namespace

// What the host sets, one control at a time or as a whole state, shows in
// the editor.
TEST_F(AdapterTest, EditorFollowsHostControlsAndRestoredState)
{
  const struct
  {
    int param;
    bool discrete;
    double value;
  } changes[] = {
    { kThresholdParam, false, -40.0 }, { kRatioParam, true, 8 },  { kModelParam, true, 1 },
    { kAttackParam, false, 50.0 },     { kHissParam, true, 0 },   { kDryWetParam, false, 25.0 },
  };
  IPlugProcessRTAS* a = Process();
  for (const auto& c : changes)
  {
    // Discrete parameters are set by whole steps, continuous ones by value, both through the host
    // index param + 2.
    if (c.discrete)
      SetDiscrete(a, c.param + 2, (int) c.value);
    else
      SetContinuous(a, c.param + 2, c.value);
  }
  ExpectEditorShowsTheParameters(a->GetPlug(), "host control changes");

  IPlugProcessRTAS* b = Process();
  std::vector<unsigned char> record = GetChunk(a);
  // The second process takes the first one's chunk; 0 is the success answer.
  ASSERT_EQ(b->SetChunk(FourCC("DvOr"), (SFicPlugInChunk*) record.data()), 0);
  ExpectEditorShowsTheParameters(b->GetPlug(), "restored state");
}

// Which host buffer each of the four input channels reads, by the type's
// main inputs and the side-chain switch; 0 is silence. The side-chain takes
// the first channel after the main inputs outside the two main channels.
TEST_F(AdapterTest, ChannelBindingWithAndWithoutSideChain)
{
  const struct
  {
    OSType type;
    bool sidechain;
    float channel[4];
  } rows[] = {
    { FourCC("EFN2"), false, { 1, 0, 0, 0 } }, { FourCC("EFN5"), false, { 1, 2, 0, 0 } },
    { FourCC("EFN6"), false, { 1, 2, 3, 0 } }, { FourCC("EFN2"), true, { 1, 0, 2, 0 } },
    { FourCC("EFN5"), true, { 1, 2, 3, 0 } },  { FourCC("EFN6"), true, { 1, 2, 3, 4 } },
  };
  constexpr int kFrames = 8;
  for (const auto& r : rows)
  {
    IPlugProcessRTAS* p = Process(r.type);
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(::testing::Message() << p->GetNumInputs() << " main inputs, side-chain " << (r.sidechain ? "on" : "off"));
    if (r.sidechain) p->SetSideChainOn();
    // The host supplies the main inputs plus one side-chain buffer; the remaining pointers stay
    // null.
    const int nBuffers = p->GetNumInputs() + (r.sidechain ? 1 : 0);
    std::vector<float> in[4], out[2];
    float* inPtrs[4] = {};
    float* outPtrs[2] = {};
    for (int b = 0; b < nBuffers; ++b)
    {
      in[b].assign(kFrames, (float) (b + 1));
      inPtrs[b] = in[b].data();
    }
    for (int o = 0; o < 2; ++o)
    {
      out[o].assign(kFrames, 0.0f);
      outPtrs[o] = out[o].data();
    }
    p->HostRender(inPtrs, outPtrs, kFrames);
    IPlugRTAS* plug = p->GetPlug();
    for (int c = 0; c < 4; ++c)
    {
      const double* bound = plug->mInData.Get()[c];
      // The bound channels hold doubles, so the float fill values compare exactly after widening.
      for (int s = 0; s < kFrames; ++s) ASSERT_EQ(bound[s], (double) r.channel[c]) << "channel " << c;
      // A channel counts as connected exactly when it reads a host buffer.
      EXPECT_EQ(plug->IsInChannelConnected(c), r.channel[c] != 0.0f) << "channel " << c;
    }
  }
}

namespace
{
// An effect that keeps the MIDI messages it is given.
class MidiRecordingPlug : public IPlugRTAS
{
public:
  MidiRecordingPlug()
    : IPlugRTAS(IPlugInstanceInfo(), 0, "1-1", 0, "midi", "midi", "test", 1, (int) FourCC("DvOr"),
                (int) FourCC("DvLt"), 0, true, false, false, 0)
  {
  }
  void ProcessMidiMessage(IMidiMessage* msg) override
  {
    // Each message is logged as offset, then status and both data bytes in decimal.
    mLog.push_back(std::to_string(msg->mOffset) + ": " + std::to_string(msg->mStatus) + " " +
                   std::to_string(msg->mData1) + " " + std::to_string(msg->mData2));
  }
  std::vector<std::string> mLog;
};

// The real-time process with that effect in place of the product's.
class MidiProcess : public IPlugProcessRTAS
{
public:
  MidiProcess() : IPlugProcessRTAS(FourCC("DvOr"))
  {
    // The base constructor already made an effect; it is deleted and the recorder put in its
    // place, then attached so the new effect is tied to this process. mMidi and mPlug point to the
    // same object.
    delete mPlug;
    mPlug = mMidi = new MidiRecordingPlug;
    mPlug->AttachProcess(this);
  }
  MidiRecordingPlug* mMidi = nullptr;
};
}  // namespace

TEST_F(AdapterTest, DeliverMidiHandsEveryBufferedPacketToTheEffect)
{
  MidiProcess p;
  const struct
  {
    int32_t offset;
    unsigned char status, data1, data2;
  } packets[] = { { 0, 0x90, 60, 100 }, { 17, 0xB1, 7, 127 }, { 31, 0x80, 60, 0 } };
  for (const auto& k : packets) ASSERT_TRUE(p.HostBufferMidi(k.offset, k.status, k.data1, k.data2));
  p.DeliverMidi();
  // Packets arrive in the order buffered, with status bytes in decimal: 0x90 is 144, 0xB1 is 177.
  EXPECT_EQ(p.mMidi->mLog, (std::vector<std::string> { "0: 144 60 100", "17: 177 7 127", "31: 128 60 0" }));
  // Delivery empties the buffer, so a second call hands nothing on.
  p.DeliverMidi();
  EXPECT_EQ(p.mMidi->mLog.size(), 3u) << "each packet once";

  p.mMidi->mLog.clear();
  int buffered = 0;
  while (p.HostBufferMidi(buffered, 0x90, 1, 1)) ++buffered;
  // HostBufferMidi refuses once kMidiBufferSize packets wait, so the loop counts exactly the
  // buffer size.
  EXPECT_EQ(buffered, CEffectProcessRTAS::kMidiBufferSize);
  p.DeliverMidi();
  ASSERT_EQ((int) p.mMidi->mLog.size(), buffered);
  // Every buffered packet is delivered, the last one with offset buffered - 1.
  EXPECT_EQ(p.mMidi->mLog.back(), std::to_string(buffered - 1) + ": 144 1 1");
}
