// What the framework and the editor ask of the host through the adapter
// (edit gestures, the host's context menu, resize requests, latency, the
// transport), and parameter groups as units: a small effect on the adapter,
// driven through its interfaces and its framework hooks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "adapters/vst3/IPlugVST3.h"
#include "adapters/vst3/IPlugVST3View.h"
#include "platform/vst3/VstString.h"
#include "tests/hosts/vst3/MemoryStream.h"
#include "tests/hosts/vst3/ParameterChanges.h"
#include "tests/hosts/vst3/RecordingFrame.h"
#include "tests/hosts/vst3/RecordingHandler.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Records what the plug-in pushes into its editor.
class RecordingEditor : public IEditorBase
{
public:
  // mLog points at the effect's own log, so editor updates and OnParamChange entries land in one
  // ordered list.
  explicit RecordingEditor(std::vector<std::string>* log) : mLog(log) {}
  void SetParameterFromPlug(int idx, double value, bool normalized) override
  {
    char buf[64];
    // %g prints 0.5 as "0.5" and 1 as "1", which is the form the expected logs use.
    std::snprintf(buf, sizeof(buf), "editor %d %g %s", idx, value, normalized ? "norm" : "plain");
    mLog->push_back(buf);
  }
  void CreateDrawBitmaps() override {}

private:
  std::vector<std::string>* mLog;
};

// Four parameters in two groups, one shown negated.
class TestEffect : public IPlugVST3
{
public:
  TestEffect()
    : IPlugVST3(IPlugInstanceInfo(), 4, "1-1 2-1 3-1 2-2 3-2 4-2", 1, "TestEffect", "", "Dravolt", 0x10000,
                MakeFourCC('T', 'e', 's', 't'), MakeFourCC('D', 'v', 'L', 't'), 0, false, false, false, 2)
  {
    // Gain runs from -30 to 15 dB in group "Dynamics"; Mode's "Tone" group and Switch's "Dynamics"
    // group become the units that GroupsBecomeUnits checks.
    GetParam(0)->InitDouble("Gain", 0.0, -30.0, 15.0, 0.1, "dB", "Dynamics", 2.0);
    GetParam(1)->InitEnum("Mode", 0, 3, "", "Tone");
    GetParam(1)->SetDisplayText(0, "A");
    GetParam(1)->SetDisplayText(1, "B");
    GetParam(1)->SetDisplayText(2, "C");
    GetParam(2)->InitBool("Switch", false, "", "Dynamics");
    GetParam(3)->InitDouble("Trim", 0.0, -12.0, 12.0, 0.1, "dB");
    // Trim shows its value negated, so plain -6 displays as "6.0".
    GetParam(3)->mNegateDisplay = true;
    CreateDefaultPresets("-", 1);
  }

  void OnParamChange(int idx) override { mLog.push_back("param " + std::to_string(idx)); }
  void OnEditorResized() override { mLog.push_back("resized"); }
  // Switch acts like a momentary button.
  bool ParamActsOnEveryCall(int idx) const override { return idx == 2; }

  std::vector<std::string> mLog;
};

class Vst3Adapter : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug = new TestEffect;
    // Initialize runs without a host context.
    ASSERT_EQ(mPlug->initialize(nullptr), kResultOk);
    // Cleared after initialize, so each test sees only the calls it causes.
    mPlug->mLog.clear();
  }
  void TearDown() override
  {
    mPlug->terminate();
    // Release must return 0, so the test leaves no reference behind.
    EXPECT_EQ(mPlug->release(), 0u);
  }
  void AttachEditor() { mPlug->SetEditorGraphics(new RecordingEditor(&mPlug->mLog)); }
  IEditController* Controller() { return static_cast<IEditController*>(mPlug); }
  IAudioProcessor* Processor() { return static_cast<IAudioProcessor*>(mPlug); }

  TestEffect* mPlug = nullptr;
};
}  // namespace

TEST_F(Vst3Adapter, EditGesturesReachTheHandler)
{
  // This begin is dropped, so the handler's record starts with "begin 2".
  mPlug->BeginInformHostOfParamChange(0);  // no handler yet: nothing to tell
  RecordingHandler handler;
  ASSERT_EQ(Controller()->setComponentHandler(&handler), kResultOk);
  // Setting the handler takes exactly one reference on it.
  EXPECT_EQ(handler.Refs(), 1);
  mPlug->BeginInformHostOfParamChange(2);
  mPlug->InformHostOfParamChange(2, 0.25);
  mPlug->EndInformHostOfParamChange(2);
  // A change from the GUI sends only perform, with no begin or end around it.
  mPlug->SetParameterFromGUI(1, 0.5);
  EXPECT_EQ(handler.mCalls,
            (std::vector<std::string> { "begin 2", "perform 2 0.25", "end 2", "perform 1 0.5" }));

  // Replacing the handler lets go of the old one; terminate of the new one.
  RecordingHandler other;
  ASSERT_EQ(Controller()->setComponentHandler(&other), kResultOk);
  // The replaced handler's count drops back to 0, and terminate later releases the new one.
  EXPECT_EQ(handler.Refs(), 0);
  EXPECT_EQ(other.Refs(), 1);
  mPlug->terminate();
  EXPECT_EQ(other.Refs(), 0);
}

TEST_F(Vst3Adapter, ContextMenuNeedsHandlerMenusAndAView)
{
  // A menu opens only when there is a handler, the handler offers menus, and a view exists. The
  // calls are "menu 3" for the parameter, "popup 10 20" for the position, and then the release.
  struct Case
  {
    const char* name;
    bool handler;
    bool menus;
    bool view;
    std::vector<std::string> calls;
  } cases[] = {
    { "no handler", false, true, true, {} },
    { "handler without menus", true, false, true, {} },
    { "no view", true, true, false, {} },
    { "all", true, true, true, { "menu 3", "popup 10 20", "menu released" } },
  };
  for (const Case& c : cases)
  {
    RecordingHandler handler(c.menus);
    Controller()->setComponentHandler(c.handler ? &handler : nullptr);
    IPlugView* view = c.view ? Controller()->createView("editor") : nullptr;
    mPlug->ShowHostParamMenu(3, 10, 20);
    EXPECT_EQ(handler.mCalls, c.calls) << c.name;
    // In every case, any menu that was opened has been released again.
    EXPECT_EQ(handler.mOpenMenus, 0) << c.name;
    if (c.view && c.menus && c.handler)
    {
      EXPECT_EQ(handler.mMenuView, view) << c.name;
    }
    // Cleared before the handler goes out of scope, so its count is back to 0.
    Controller()->setComponentHandler(nullptr);
    EXPECT_EQ(handler.Refs(), 0) << c.name;
    if (view)
    {
      EXPECT_EQ(view->release(), 0u);
    }
  }
}

TEST_F(Vst3Adapter, EditorResizeRequestIsAnsweredOnce)
{
  RecordingFrame frame;
  IPlugView* view = Controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->setFrame(&frame), kResultOk);
  // With no editor attached, the frame gets no resize request.
  mPlug->RequestEditorResize(400, 300);  // no editor: nothing asked
  EXPECT_TRUE(frame.mRects.empty());

  AttachEditor();
  mPlug->mLog.clear();
  mPlug->RequestEditorResize(400, 300);
  ASSERT_EQ(frame.mRects.size(), 1u);
  EXPECT_EQ(frame.mViews[0], view);
  EXPECT_EQ(frame.mRects[0].right, 400);
  EXPECT_EQ(frame.mRects[0].bottom, 300);
  ViewRect r { 0, 0, 400, 300 };
  // Three onSize calls after the single request, one with a null rect, log only one "resized".
  EXPECT_EQ(view->onSize(&r), kResultOk);
  EXPECT_EQ(view->onSize(&r), kResultOk);
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(mPlug->mLog, (std::vector<std::string> { "resized" }));
  ViewRect got {};
  // The size is the drawing editor's own; this editor has none to give.
  EXPECT_EQ(view->getSize(&got), kResultFalse);
  EXPECT_EQ(view->release(), 0u);
  // Releasing the last view empties mViews.
  EXPECT_EQ(mPlug->mViews.GetSize(), 0);
}

TEST_F(Vst3Adapter, LatencyChangeRestartsTheComponent)
{
  // Without a handler, the latency changes but no restart is requested.
  mPlug->SetLatency(64);  // without a handler only the latency changes
  EXPECT_EQ(Processor()->getLatencySamples(), 64u);
  RecordingHandler handler;
  Controller()->setComponentHandler(&handler);
  mPlug->SetLatency(128);
  // -1 leaves the latency at 128 and requests no restart.
  mPlug->SetLatency(-1);
  EXPECT_EQ(Processor()->getLatencySamples(), 128u);
  EXPECT_EQ(handler.mCalls, (std::vector<std::string> { "restart 8" }));
  Controller()->setComponentHandler(nullptr);
}

TEST_F(Vst3Adapter, TransportFollowsTheLastContext)
{
  // Offline process mode is what makes IsOfflineRender true.
  ProcessSetup setup { kOffline, kSample32, 64, 48000.0 };
  ASSERT_EQ(Processor()->setupProcessing(&setup), kResultOk);
  EXPECT_TRUE(mPlug->IsOfflineRender());

  ProcessContext ctx {};
  ctx.state = ProcessContext::kPlaying | ProcessContext::kTempoValid;
  ctx.tempo = 133.5;
  // This is past 32 bits: 4294967296 + 4800 = 4294972096. GetSamplePos keeps only the low 32 bits
  // (4800), while GetTime reports the full value.
  ctx.projectTimeSamples = (int64) 0x100000000LL + 4800;
  ctx.projectTimeMusic = 10.5;
  ctx.barPositionMusic = 8.0;
  ctx.cycleStartMusic = 4.0;
  ctx.cycleEndMusic = 12.0;
  ctx.timeSigNumerator = 7;
  ctx.timeSigDenominator = 8;
  ProcessData data {};
  data.symbolicSampleSize = kSample32;
  data.processContext = &ctx;
  ASSERT_EQ(Processor()->process(&data), kResultOk);
  data.processContext = nullptr;  // a call without context keeps the last one
  ASSERT_EQ(Processor()->process(&data), kResultOk);

  EXPECT_EQ(mPlug->GetTempo(), 133.5);
  EXPECT_EQ(mPlug->GetSamplePos(), 4800);  // low 32 bits
  int num = 0, den = 0;
  mPlug->GetTimeSig(&num, &den);
  EXPECT_EQ(num, 7);
  EXPECT_EQ(den, 8);
  ITransportInfo t;
  mPlug->GetTime(&t);
  EXPECT_EQ(t.mTempo, 133.5);
  EXPECT_EQ(t.mSamplePos, 4294972096.0);
  EXPECT_EQ(t.mPPQPos, 10.5);
  EXPECT_EQ(t.mLastBar, 8.0);
  EXPECT_EQ(t.mCycleStart, 4.0);
  EXPECT_EQ(t.mCycleEnd, 12.0);
  EXPECT_EQ(t.mNumerator, 7);
  EXPECT_EQ(t.mDenominator, 8);
  EXPECT_TRUE(t.mTransportIsRunning);
  // The cycle positions are set, but the state has no cycle flag, so the loop reads as off.
  EXPECT_FALSE(t.mTransportLoopEnabled);
}

TEST_F(Vst3Adapter, GroupsBecomeUnits)
{
  // The root unit is first, then one unit per group in the order the groups first appear: Dynamics
  // for Gain and Switch, and Tone for Mode. Trim has no group and stays in the root unit (0).
  EXPECT_EQ(mPlug->getUnitCount(), 3);
  struct Row
  {
    int32 index;
    UnitID id;
    UnitID parent;
    const char* name;
  } rows[] = { { 0, 0, -1, "Root Unit" }, { 1, 1, 0, "Dynamics" }, { 2, 2, 0, "Tone" } };
  for (const Row& r : rows)
  {
    UnitInfo info {};
    ASSERT_EQ(mPlug->getUnitInfo(r.index, &info), kResultOk);
    EXPECT_EQ(info.id, r.id);
    EXPECT_EQ(info.parentUnitId, r.parent);
    EXPECT_EQ(info.programListId, kNoProgramListId);
    char name[64];
    String16ToUtf8(name, sizeof(name), info.name, 128);
    EXPECT_STREQ(name, r.name);
  }
  // The plug-in's parameter i is the controller's parameter index 2 + i.
  const UnitID unitOfParam[] = { 1, 2, 1, 0 };
  for (int i = 0; i < 4; ++i)
  {
    ParameterInfo info {};
    ASSERT_EQ(Controller()->getParameterInfo(2 + i, &info), kResultOk);
    EXPECT_EQ(info.unitId, unitOfParam[i]) << i;
  }
}

// A value from the host reaches the parameter, the editor and the effect.
TEST_F(Vst3Adapter, QueueValuesReachEditorAndEffect)
{
  AttachEditor();
  ProcessSetup setup { kRealtime, kSample32, 64, 48000.0 };
  ASSERT_EQ(Processor()->setupProcessing(&setup), kResultOk);
  mPlug->mLog.clear();
  ParameterChanges changes;
  changes.Set(1, 0.4);  // Mode: rounds to B
  ProcessData data {};
  data.symbolicSampleSize = kSample32;
  data.inputParameterChanges = &changes;
  ASSERT_EQ(Processor()->process(&data), kResultOk);
  // Mode has three steps, at normalized 0, 0.5 and 1, so 0.4 lands on 0.5. The editor is updated
  // before OnParamChange runs.
  EXPECT_EQ(mPlug->mLog, (std::vector<std::string> { "editor 1 0.5 norm", "param 1" }));
}

// A host repeats the values of its automation in every block. The value the
// processing call applied last changes nothing while it stands; a value set
// around the queue (by the controller without the handler, or by the
// editor) makes the same queued value apply again.
TEST_F(Vst3Adapter, RepeatedQueueValuesChangeNothing)
{
  AttachEditor();
  ProcessSetup setup { kRealtime, kSample32, 64, 48000.0 };
  ASSERT_EQ(Processor()->setupProcessing(&setup), kResultOk);
  // Trim spans -12 to 12, so normalized 0.25 is -12 + 0.25 × 24 = -6. That is the value every step
  // checks.
  const std::vector<std::string> applied { "editor 3 0.25 norm", "param 3" }, nothing {};
  struct Step
  {
    const char* name;
    std::function<void()> before;
    double value;
    const std::vector<std::string>& log;
  } steps[] = {
    { "first", [] {}, 0.25, applied },
    { "repeated", [] {}, 0.25, nothing },
    { "repeated again", [] {}, 0.25, nothing },
    { "set by the controller", [&] { Controller()->setParamNormalized(3, 0.75); }, 0.25, applied },
    { "set by the editor", [&] { mPlug->SetParameterFromGUI(3, 0.75); }, 0.25, applied },
    { "repeated after", [] {}, 0.25, nothing },
  };
  for (const Step& step : steps)
  {
    step.before();
    mPlug->mLog.clear();
    ParameterChanges changes;
    changes.Set(3, step.value);
    ProcessData data {};
    data.symbolicSampleSize = kSample32;
    data.inputParameterChanges = &changes;
    ASSERT_EQ(Processor()->process(&data), kResultOk);
    EXPECT_EQ(mPlug->mLog, step.log) << step.name;
    EXPECT_DOUBLE_EQ(mPlug->GetParam(3)->Value(), -6.0) << step.name;
  }

  // Earlier points of a queue do not count: its last one equals the value.
  ParameterChanges ramp;
  ramp.Set(3, 0.9);
  // The ramp starts at 0.9 but ends at 0.25, which is already the standing value, so nothing
  // applies.
  ramp.mQueues.back().mPoints.push_back({ 32, 0.25 });
  ProcessData data {};
  data.symbolicSampleSize = kSample32;
  data.inputParameterChanges = &ramp;
  mPlug->mLog.clear();
  ASSERT_EQ(Processor()->process(&data), kResultOk);
  EXPECT_EQ(mPlug->mLog, nothing);

  // A parameter that acts on every call is never skipped.
  for (int block = 0; block < 3; ++block)
  {
    ParameterChanges press;
    press.Set(2, 1.0);
    data.inputParameterChanges = &press;
    mPlug->mLog.clear();
    ASSERT_EQ(Processor()->process(&data), kResultOk);
    EXPECT_EQ(mPlug->mLog, (std::vector<std::string> { "editor 2 1 norm", "param 2" })) << block;
  }
}

// A restored state updates the editor's controls, also when the bypass flag
// is missing.
TEST_F(Vst3Adapter, RestoredStateRefreshesTheEditor)
{
  AttachEditor();
  MemoryStream saved;
  ASSERT_EQ(Controller()->getControllerState(&saved), kResultOk);
  // Dropping the last 4 bytes removes the trailing bypass flag. setControllerState reports
  // kResultFalse but still applies the parameters.
  saved.mBytes.resize(saved.mBytes.size() - 4);
  saved.mPos = 0;
  mPlug->mLog.clear();
  EXPECT_EQ(Controller()->setControllerState(&saved), kResultFalse);
  // All four OnParamChange calls come before any editor update, and the editor receives plain
  // default values.
  EXPECT_EQ(mPlug->mLog, (std::vector<std::string> { "param 0", "param 1", "param 2", "param 3", "editor 0 0 plain",
                                                     "editor 1 0 plain", "editor 2 0 plain", "editor 3 0 plain" }));
}

TEST_F(Vst3Adapter, NegatedDisplayReadsBack)
{
  String128 text;
  Utf8ToString16(text, 128, "6");
  ParamValue v = -1.0;
  // "6" typed for the negated Trim parses as plain -6, and the value displays back as "6.0" with
  // one decimal.
  ASSERT_EQ(Controller()->getParamValueByString(3, text, &v), kResultOk);
  EXPECT_DOUBLE_EQ(Controller()->normalizedParamToPlain(3, v), -6.0);
  String128 shown = {};
  ASSERT_EQ(Controller()->getParamStringByValue(3, v, shown), kResultOk);
  char s[32];
  String16ToUtf8(s, sizeof(s), shown, 128);
  EXPECT_STREQ(s, "6.0");
}
