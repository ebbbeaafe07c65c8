// The adapter's own tables and the paths a host cannot reach from outside
// (the effect's calls to its host, the AudioSuite form), with the effect
// linked into the test program.
#include <gtest/gtest.h>

#include <memory>

#include "adapters/rtas/IPlugGroup.h"
#include "adapters/rtas/IPlugProcessAS.h"
#include "adapters/rtas/IPlugProcessRTAS.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "graphics/IGraphics.h"
#include "tests/hosts/rtas/HostFixture.h"

TEST(RTASTables, StemFormatsAndCategories)
{
  const int stems[][2] = { { 0, -1 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 5 },
                           { 6, 6 },  { 7, 8 }, { 8, 12 }, { 9, -1 }, { -1, -1 } };
  for (const auto& s : stems) EXPECT_EQ(RTASStemFormat(s[0]), s[1]) << s[0];
  const struct
  {
    const char* name;
    int value;
  } categories[] = { { "None", 0 },           { "EQ", 1 },       { "Dynamics", 2 },   { "PitchShift", 4 },
                     { "Reverb", 8 },         { "Delay", 16 },   { "Modulation", 32 }, { "Harmonic", 64 },
                     { "NoiseReduction", 128 }, { "Dither", 256 }, { "SoundField", 512 }, { "dynamics", 8192 },
                     { "", 8192 },            { nullptr, 8192 } };
  for (const auto& c : categories) EXPECT_EQ(RTASEffectCategory(c.name), c.value) << (c.name ? c.name : "null");
}

TEST(RTASTables, HostVersionFromTheHostsWord)
{
  EXPECT_EQ(IPlugProcess::HostVersionFromWord(0x0A01), 0x64010);
  EXPECT_EQ(IPlugProcess::HostVersionFromWord(0), 0);
  EXPECT_EQ(IPlugProcess::HostVersionFromWord(0x0800), 0x50000);
}

class AdapterTest : public RTASHostTest
{
protected:
  IPlugProcessRTAS* Process(OSType id = FourCC("EFN5"))
  {
    return dynamic_cast<IPlugProcessRTAS*>(Insert(id));
  }
};

TEST_F(AdapterTest, BlockSizeIsTheHostsMaximumQuantum)
{
  const struct
  {
    bool supported;
    int answer, expected;
  } cases[] = { { true, 512, 512 }, { true, 1, 1 }, { true, 0, 32 }, { true, -4, 32 }, { false, 512, 32 } };
  for (const auto& c : cases)
  {
    host.mQuantumQuerySupported = c.supported;
    host.mQuantum = c.answer;
    IPlugProcessRTAS* p = Process();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlug()->GetBlockSize(), c.expected) << c.supported << " " << c.answer;
  }
}

TEST_F(AdapterTest, HostIsProToolsWithItsComputedVersion)
{
  host.mVersionWord = 0x0A01;
  IPlugRTAS* plug = Process()->GetPlug();
  EXPECT_EQ(plug->GetHost(), kHostProTools);
  EXPECT_EQ(plug->GetHostVersion(), 0x64010);
  host.mVersionWord = 0x0900;
  EXPECT_EQ(plug->GetHost(), kHostProTools);
  EXPECT_EQ(plug->GetHostVersion(), 0x64010) << "identified once";
}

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
  const std::string ratioValue = std::to_string(p->GetControl(kRatioParam + 2)->GetValue());
  EXPECT_EQ(host.mCalls, (std::vector<std::string> { "touch 3", "value 3 " + ratioValue, "release 3" }));

  host.mCalls.clear();
  plug->InformHostOfProgramChange();
  ASSERT_EQ(host.mCalls.size(), 3u * kNumTestParams);
  for (int i = 0; i < kNumTestParams; ++i)
  {
    EXPECT_EQ(host.mCalls[3 * (size_t) i], "touch " + std::to_string(i + 2));
    EXPECT_EQ(host.mCalls[3 * (size_t) i + 1].rfind("value " + std::to_string(i + 2) + " ", 0), 0u);
    EXPECT_EQ(host.mCalls[3 * (size_t) i + 2], "release " + std::to_string(i + 2));
  }
}

TEST_F(AdapterTest, NoTransportMeansNoTimeInformation)
{
  IPlugRTAS* plug = Process()->GetPlug();
  EXPECT_EQ(plug->GetTempo(), 0.0);
  EXPECT_EQ(plug->GetSamplePos(), 0);
  int num = 7, den = 9;
  plug->GetTimeSig(&num, &den);
  EXPECT_EQ(num, 7);
  EXPECT_EQ(den, 9);
  ITransportInfo info;
  info.mTempo = 99.0;
  plug->GetTime(&info);
  EXPECT_EQ(info.mTempo, 99.0);
  EXPECT_EQ(info.mSamplePos, -1.0);
}

namespace
{
// An editor host that records what the process asks of it.
class RecordingEditor : public EditorInterface
{
public:
  explicit RecordingEditor(std::vector<std::string>* log) : mLog(log) {}
  bool Open(void*, int16_t, int16_t) override { return mLog->push_back("open"), true; }
  bool Close() override { return mLog->push_back("close"), true; }
  void Draw(int16_t, int16_t, int16_t, int16_t) override { mLog->push_back("draw"); }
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
  EXPECT_TRUE(host.mCalls.empty()) << "no editor host: nothing to resize";

  std::vector<std::string> editor;
  p->SetEditorView(new RecordingEditor(&editor));
  plug->RequestEditorResize(1, 2);
  EXPECT_EQ(editor, std::vector<std::string> { "close" });
  ASSERT_EQ(host.mCalls, std::vector<std::string> { "token" });
  ASSERT_EQ(host.mLastToken.size(), 38u);

  const uint32_t id = (uint32_t) p->GetHostID();
  auto word = [&](int offset) {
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
  EXPECT_EQ(host.mLastToken[36] | (host.mLastToken[37] << 8), 38);
}

TEST_F(AdapterTest, ShortcutClickAnswersTheClickedControlOnce)
{
  IPlugProcessRTAS* p = Process();
  IGraphics* g = p->GetGraphics();
  ASSERT_NE(g, nullptr);
  IControl* threshold = nullptr;
  for (int i = 1; i < g->NControls() && !threshold; ++i)
    if (g->GetControl(i)->ParamIdx() == kThresholdParam) threshold = g->GetControl(i);
  ASSERT_NE(threshold, nullptr);
  const IRECT& r = threshold->mHitRect;

  int32_t index = -1;
  EXPECT_EQ(g->FindParamUnderPoint((r.L + r.R) / 2, (r.T + r.B) / 2), kThresholdParam);
  EXPECT_EQ(p->GetClickedControl(Point(), &index), 0);
  EXPECT_EQ(index, kThresholdParam + 2);
  EXPECT_EQ(p->GetClickedControl(Point(), &index), 0);
  EXPECT_EQ(index, 0) << "taken once";

  EXPECT_EQ(g->FindParamUnderPoint(2, 2), -1) << "the background";
  EXPECT_EQ(p->GetClickedControl(Point(), &index), 0);
  EXPECT_EQ(index, 0);
}

TEST_F(AdapterTest, AudioSuiteRendersWholeFilesInSlices)
{
  host.mQuantum = 8192;
  std::unique_ptr<IPlugProcessAS> as(new IPlugProcessAS(FourCC("DvOr")));
  as->HostInitialize(2, 2, 48000);
  IPlugProcessRTAS* rt = Process(FourCC("EFN5"));
  ASSERT_TRUE(as->GetPlug() && rt);
  EXPECT_EQ(as->GetPlug()->GetBlockSize(), 8192);
  as->SetSideChainOn();
  rt->SetSideChainOn();

  constexpr int n = 20000;
  Channels in = { Sine(0.5f, 440.0, n), Sine(0.4f, 330.0, n), Sine(0.9f, 50.0, n) };
  Channels out(2, std::vector<float>(n, 0.0f));
  DAEAudioBlock inBlocks[3], outBlocks[2];
  auto setBlocks = [&](bool withInput) {
    for (int k = 0; k < 3; ++k) inBlocks[k] = { in[(size_t) k].data(), n };
    for (int k = 0; k < 2; ++k) outBlocks[k] = { out[(size_t) k].data(), 0 };
    as->HostSetAudioBlocks({ withInput ? &inBlocks[0] : nullptr, &inBlocks[1], &inBlocks[2] },
                           { &outBlocks[0], &outBlocks[1] });
  };

  setBlocks(false);
  EXPECT_EQ(as->HostRender(false), 0) << "no input block: nothing";
  setBlocks(true);
  EXPECT_EQ(as->HostRender(false), n);
  EXPECT_EQ(outBlocks[0].mFrames, n);
  EXPECT_EQ(inBlocks[0].mFrames, 0);
  EXPECT_EQ(out, Render(rt, in, 2, 8192)) << "as the real-time form in quanta of 8192";

  setBlocks(true);
  EXPECT_EQ(as->HostRender(true), n);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[1]);

  double tempo = 0, pos = -1, ppq = -1, bar = -1, cs = -1, ce = -1;
  int num = 0, den = 0;
  bool running = true, loop = true;
  as->GetTime(&pos, &tempo, &ppq, &bar, &num, &den, &cs, &ce, &running, &loop);
  EXPECT_EQ(tempo, 120.0);
  EXPECT_EQ(num * 100 + den, 404);
  EXPECT_EQ(pos + ppq + bar + cs + ce, 0.0);
  EXPECT_FALSE(running || loop);
}

TEST_F(AdapterTest, HostKeyMapIsReadBitByKeyCode)
{
  // Control 59, Command 55, Option 58: bit k % 8 of byte k / 8.
  host.SetKey(kHostKeyControl, true);
  host.SetKey(kHostKeyOption, true);
  EXPECT_EQ(host.mKeyMap[7], (1 << 3) | (1 << 2));
  const struct
  {
    int code;
    bool down;
  } cases[] = { { kHostKeyControl, true }, { kHostKeyOption, true }, { kHostKeyCommand, false }, { 0, false },
                { 127, false }, { 128, false }, { -1, false } };
  for (const auto& c : cases) EXPECT_EQ(DAEHost::IsKeyDown(c.code), c.down) << c.code;
  host.SetKey(kHostKeyCommand, true);
  EXPECT_TRUE(DAEHost::IsKeyDown(kHostKeyCommand));
  EXPECT_EQ(host.mKeyMap[6], 1 << 7);
}
