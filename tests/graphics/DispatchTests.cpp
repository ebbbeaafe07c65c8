// Mouse and key dispatch, edit gestures, value prompts and text-entry commits.
#include <gtest/gtest.h>
#include <clocale>
#include <memory>
#include <string>
#include <vector>
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/common/CommaLocale.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

// Writes every event it receives into the plug-in's call record, so events
// and host calls appear in one sequence.
class EventControl : public IControl
{
public:
  EventControl(RecordingPlug* plug, IRECT rect, int paramIdx, const char* name)
    : IControl(plug, rect, paramIdx), mRec(plug), mName(name)
  {
  }
  bool Draw(IGraphics*) override { return true; }
  void OnMouseDown(int x, int y, IMouseState* m) override
  {
    Log("down " + std::to_string(x) + " " + std::to_string(y) + (m && m->right ? " right" : ""));
    IControl::OnMouseDown(x, y, m);
  }
  void OnMouseUp(int x, int y, IMouseState*) override { Log("up " + std::to_string(x) + " " + std::to_string(y)); }
  void OnMouseDrag(int, int, int dX, int dY, IMouseState*) override
  {
    Log("drag " + std::to_string(dX) + " " + std::to_string(dY));
  }
  void OnMouseDblClick(int x, int y, IMouseState* m) override
  {
    Log("dblclick");
    IControl::OnMouseDblClick(x, y, m);
  }
  void OnMouseWheel(int, int, IMouseState*, int notches) override
  {
    Log("wheel " + std::to_string(notches));
    mValue += 0.01 * notches;
    SetDirty(true);
  }
  bool OnKeyDown(int, int, IKeyCode key) override
  {
    Log("key " + std::to_string((int) key));
    return true;
  }
  void OnMouseOver(int, int, IMouseState*) override { Log("over"); }
  void OnMouseOut() override { Log("out"); }

  void Log(const std::string& what) { mRec->mCalls.push_back(mName + " " + what); }

  RecordingPlug* mRec;
  std::string mName;
};

struct DispatchFixture : ::testing::Test
{
  RecordingPlug plug { 6 };
  std::unique_ptr<IGraphicsHeadless> g { new IGraphicsHeadless(&plug, 200, 100) };
  IMouseState left { true, false, false, false, false };
  IMouseState right { false, true, false, false, false };

  EventControl* Add(IRECT r, int paramIdx, const char* name)
  {
    auto* c = new EventControl(&plug, r, paramIdx, name);
    g->AttachControl(c);
    return c;
  }
  std::vector<std::string> Take()
  {
    std::vector<std::string> calls;
    calls.swap(plug.mCalls);
    return calls;
  }
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(DispatchFixture, HitTestingTakesTheTopmostVisibleUngreyedControl)
{
  EventControl* bg = Add(IRECT(0, 0, 200, 100), -1, "bg");
  EventControl* under = Add(IRECT(10, 10, 60, 60), 1, "under");
  EventControl* over = Add(IRECT(30, 30, 80, 80), 2, "over");
  EventControl* glass = Add(IRECT(0, 0, 200, 100), -1, "glass");
  glass->mHitRect.Clear();  // mouse-transparent
  (void) bg;
  (void) under;

  struct Case { int x, y; bool greyOver, hideOver, overTakesGreyed, mouseOver; int expected; };
  const Case cases[] = {
    { 40, 40, false, false, false, false, 2 },   // later control on top
    { 20, 20, false, false, false, false, 1 },
    { 90, 90, false, false, false, false, 0 },   // background last
    { 60, 60, false, false, false, false, 2 },   // right/bottom edges are outside "under"
    { 40, 40, true, false, false, false, 1 },    // greyed: the one beneath
    { 40, 40, false, true, false, false, 1 },    // hidden: the one beneath
    { 40, 40, true, false, true, false, 1 },     // greyed, mouse-over allowed, but not a mouse-over query
    { 40, 40, true, false, true, true, 2 },
    { 250, 40, false, false, false, false, -1 },
  };
  for (const Case& k : cases)
  {
    over->GrayOut(k.greyOver);
    over->Hide(k.hideOver);
    over->mMouseOverWhenGreyed = k.overTakesGreyed;
    EXPECT_EQ(g->GetControlIdxAt(k.x, k.y, k.mouseOver), k.expected) << k.x << "," << k.y;
  }
}

TEST_F(DispatchFixture, PressDragReleaseIsOneGestureAroundTheControlsEvents)
{
  Add(IRECT(0, 0, 200, 100), -1, "bg");
  Add(IRECT(10, 10, 60, 60), 3, "knob");
  g->OnMouseDown(20, 30, &left);
  g->OnMouseDrag(20, 25, &left);
  g->OnMouseDrag(20, 25, &left);  // same position: nothing
  g->OnMouseDrag(150, 90, &left); // outside the control: still the captured one
  EXPECT_EQ(g->GetControlIdxAt(150, 90), 1);
  g->OnMouseUp(150, 90, &left);   // released outside
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob down 20 30", "knob drag 0 -5", "knob drag 130 65", "knob up 150 90",
                              "end 3" }));
  EXPECT_EQ(g->mCaptureIdx, -1);
  EXPECT_EQ(g->GestureParamIdx(), -1);

  // The background has no parameter: captured, no gesture.
  g->OnMouseDown(100, 80, &left);
  EXPECT_EQ(g->mCaptureIdx, 0);
  g->OnMouseUp(100, 80, &left);
  EXPECT_EQ(Take(), (Calls { "bg down 100 80", "bg up 100 80" }));
}

TEST_F(DispatchFixture, PressOnNothingCapturesNothing)
{
  Add(IRECT(10, 10, 60, 60), 3, "knob");
  g->OnMouseDown(100, 80, &left);
  EXPECT_EQ(g->mCaptureIdx, -1);
  g->OnMouseDrag(20, 20, &left);
  g->OnMouseUp(20, 20, &left);  // lands on the knob without a press: no end
  EXPECT_EQ(Take(), (Calls { "knob up 20 20" }));
}

TEST_F(DispatchFixture, RightPressOpensTheHostMenuInVst3AndTheReleaseIsSwallowed)
{
  Add(IRECT(0, 0, 200, 100), -1, "bg");
  Add(IRECT(10, 10, 60, 60), 3, "knob");
  g->OnMouseDown(20, 20, &right);
  EXPECT_EQ(g->mCaptureIdx, -1);
  g->OnMouseUp(20, 20, &right);
  EXPECT_EQ(Take(), (Calls { "menu 3 20 20" }));
  // The next press is an ordinary one again.
  g->OnMouseDown(20, 20, &left);
  g->OnMouseUp(20, 20, &left);
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob down 20 20", "knob up 20 20", "end 3" }));
  // Over a control without a parameter the press goes to the control.
  g->OnMouseDown(100, 80, &right);
  g->OnMouseUp(100, 80, &right);
  EXPECT_EQ(Take(), (Calls { "bg down 100 80 right", "bg up 100 80" }));

  // Other formats: the control sees the right press inside a gesture.
  plug.mAPI = kAPIAAX;
  g->OnMouseDown(20, 20, &right);
  g->OnMouseUp(20, 20, &right);
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob down 20 20 right", "knob up 20 20", "end 3" }));
}

TEST_F(DispatchFixture, DoubleClickResetIsWrappedAndItsReleaseSendsNoEnd)
{
  EventControl* knob = Add(IRECT(10, 10, 60, 60), 3, "knob");
  knob->SetValueFromPlug(0.25);  // the default
  g->OnMouseDown(20, 20, &left);
  knob->mValue = 0.75;
  g->OnMouseUp(20, 20, &left);
  Take();
  EXPECT_FALSE(g->OnMouseDblClick(20, 20, &left));
  g->OnMouseUp(20, 20, &left);
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob dblclick", "gui 3 0.25", "inform 3 0.25", "end 3", "knob up 20 20" }));

  // A press whose release never came is closed by the next double click.
  g->OnMouseDown(20, 20, &left);
  g->OnMouseDblClick(20, 20, &left);
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob down 20 20", "end 3", "begin 3", "knob dblclick", "gui 3 0.25",
                              "inform 3 0.25", "end 3" }));
}

TEST_F(DispatchFixture, DoubleClickAsPressCapturesAndBalancesItsGesture)
{
  EventControl* knob = Add(IRECT(10, 10, 60, 60), 3, "knob");
  knob->mDblClickAsMouseDown = true;
  EXPECT_TRUE(g->OnMouseDblClick(20, 20, &left));
  EXPECT_EQ(g->mCaptureIdx, 0);
  g->OnMouseDrag(20, 22, &left);
  g->OnMouseUp(20, 22, &left);
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob down 20 20", "knob drag 0 2", "knob up 20 22", "end 3" }));
  EXPECT_FALSE(g->OnMouseDblClick(150, 90, &left));  // nothing there
}

TEST_F(DispatchFixture, WheelGoesToTheControlUnderTheMouseOrTheCapturedOne)
{
  Add(IRECT(10, 10, 60, 60), 3, "a");
  Add(IRECT(100, 10, 150, 60), 4, "b");
  g->OnMouseWheel(20, 20, nullptr, 2);
  g->OnMouseWheel(120, 20, nullptr, 0);  // zero notches still reach it
  g->OnMouseWheel(80, 80, nullptr, 1);   // nothing there
  EXPECT_EQ(Take(), (Calls { "begin 3", "a wheel 2", "gui 3 0.02", "inform 3 0.02", "end 3", "begin 4", "b wheel 0",
                              "gui 4 0", "inform 4 0", "end 4" }));
  // While a press holds the capture the wheel is part of its gesture.
  g->OnMouseDown(20, 20, &left);
  g->OnMouseWheel(120, 20, nullptr, -1);
  g->OnMouseUp(20, 20, &left);
  EXPECT_EQ(Take(), (Calls { "begin 3", "a down 20 20", "a wheel -1", "gui 3 0.01", "inform 3 0.01", "a up 20 20",
                              "end 3" }));
}

TEST_F(DispatchFixture, KeysGoToTheControlOrTheKeyReceiver)
{
  Add(IRECT(0, 0, 200, 100), -1, "bg");
  Add(IRECT(10, 10, 60, 60), 3, "knob");
  EXPECT_TRUE(g->OnKeyDown(20, 20, kKeyUp));
  EXPECT_FALSE(g->OnKeyDown(100, 80, kKeySpace));  // background, no receiver
  g->mKeyReceiver = new EventControl(&plug, IRECT(), -1, "receiver");
  EXPECT_TRUE(g->OnKeyDown(100, 80, (IKeyCode) (kKeyLetterA + 2)));
  EXPECT_TRUE(g->OnKeyDown(300, 80, kKeyDigit0));  // outside every control
  EXPECT_EQ(Take(), (Calls { "knob key 1", "receiver key 17", "receiver key 5" }));
}

TEST_F(DispatchFixture, MouseOverTracksOneControlAtATime)
{
  Add(IRECT(10, 10, 60, 60), 3, "a");
  Add(IRECT(100, 10, 150, 60), 4, "b");
  EXPECT_FALSE(g->OnMouseOver(20, 20, nullptr));  // tracking off
  g->mTrackMouseOver = true;
  EXPECT_TRUE(g->OnMouseOver(20, 20, nullptr));
  EXPECT_TRUE(g->OnMouseOver(120, 20, nullptr));
  EXPECT_TRUE(g->OnMouseOver(80, 80, nullptr));  // nothing: no change
  EXPECT_EQ(g->mMouseOverIdx, 1);
  g->OnMouseOut();
  EXPECT_EQ(g->mMouseOverIdx, -1);
  EXPECT_EQ(Take(), (Calls { "a over", "b over", "a out", "a out", "b out" }));
}

// ---- Value prompts

namespace {

struct PromptFixture : DispatchFixture
{
  EventControl* ctl = nullptr;
  IRECT area { 10, 10, 60, 26 };

  void Bind(int paramIdx)
  {
    ctl = Add(IRECT(10, 10, 60, 60), paramIdx, "ctl");
    ctl->mPromptDisabled = false;
    plug.SetEditorGraphics(g.get());
    ctl->SetValueFromPlug(plug.GetParam(paramIdx)->GetNormalized());
    Take();
  }
  ~PromptFixture() override
  {
    plug.mGraphics = nullptr;  // g deletes itself
  }
};

} // namespace

TEST_F(PromptFixture, ListPromptChecksTheCurrentTextAndSetsTheChosenValue)
{
  IParam* p = plug.GetParam(4);
  p->mType = kParamTypeNone;
  p->InitEnum("Mode", 1, 3);
  p->SetDisplayText(0, "Soft");
  p->SetDisplayText(1, "Hard");
  p->SetDisplayText(2, "Clip");
  Bind(4);

  g->QueueMenuChoice(2);
  ctl->PromptUserInput(&area);
  ASSERT_EQ(g->mMenuCalls.size(), 1u);
  const IGraphicsHeadless::MenuCall& menu = g->mMenuCalls[0];
  EXPECT_EQ(menu.items, (std::vector<std::string> { "Soft", "Hard", "Clip" }));
  EXPECT_EQ(menu.flags, (std::vector<int> { 0, IPopupMenuItem::kItemChecked, 0 }));
  EXPECT_EQ(menu.area, area);
  EXPECT_EQ(p->Value(), 2.0);
  EXPECT_EQ(ctl->mValue, 1.0);
  // Prompted outside a press, the change is wrapped in a gesture.
  EXPECT_EQ(Take(), (Calls { "begin 4", "gui 4 1", "inform 4 1", "end 4" }));

  // Nothing chosen, or the current item chosen: nothing changes.
  ctl->PromptUserInput(&area);
  g->QueueMenuChoice(2);
  ctl->PromptUserInput(&area);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(g->mMenuCalls.back().flags, (std::vector<int> { 0, 0, IPopupMenuItem::kItemChecked }));

  // From a right press (not VST 3) the press's own gesture holds the change.
  plug.mAPI = kAPIRTAS;
  g->QueueMenuChoice(0);
  g->OnMouseDown(20, 20, &right);
  g->OnMouseUp(20, 20, &right);
  EXPECT_EQ(Take(), (Calls { "begin 4", "ctl down 20 20 right", "gui 4 0", "inform 4 0", "ctl up 20 20", "end 4" }));
  EXPECT_EQ(p->Value(), 0.0);
}

TEST_F(PromptFixture, BoolWithTextsIsAListAndOtherParametersATextEntry)
{
  plug.GetParam(1)->mType = kParamTypeNone;
  plug.GetParam(1)->InitBool("Hiss", true);
  plug.GetParam(2)->InitDouble("Gain", 3.14159, -10.0, 10.0, 0.01);
  plug.GetParam(3)->mType = kParamTypeNone;
  plug.GetParam(3)->InitInt("Ratio", 4, 1, 20);
  Bind(1);
  ctl->PromptUserInput(&area);
  ASSERT_EQ(g->mMenuCalls.size(), 1u);
  EXPECT_EQ(g->mMenuCalls[0].items, (std::vector<std::string> { "off", "on" }));
  EXPECT_TRUE(g->mTextEntryCalls.empty());

  struct Case { int paramIdx; bool negate; const char* text; };
  const Case cases[] = {
    { 2, false, "3.14" },
    { 2, true, "-3.14" },
    { 3, false, "4" },
  };
  for (const Case& k : cases)
  {
    ctl->mParamIdx = k.paramIdx;
    plug.GetParam(k.paramIdx)->mNegateDisplay = k.negate;
    ctl->PromptUserInput(&area);
    ASSERT_FALSE(g->mTextEntryCalls.empty());
    const IGraphicsHeadless::TextEntryCall& call = g->mTextEntryCalls.back();
    EXPECT_EQ(call.initialText, k.text);
    EXPECT_EQ(call.control, ctl);
    EXPECT_EQ(call.param, plug.GetParam(k.paramIdx));
    EXPECT_EQ(call.area, area);
  }
  EXPECT_EQ(g->mMenuCalls.size(), 1u);

  // The 40 x 16 box centred on the control for a parameter without texts.
  g->mTextEntryCalls.clear();
  ctl->mRect = IRECT(100, 50, 141, 91);
  ctl->PromptUserInput();
  ASSERT_EQ(g->mTextEntryCalls.size(), 1u);
  EXPECT_EQ(g->mTextEntryCalls[0].area, IRECT(100, 62, 140, 78));

  // Missing pieces: nothing happens.
  g->PromptUserInput(nullptr, plug.GetParam(2), &area);
  g->PromptUserInput(ctl, nullptr, &area);
  g->PromptUserInput(ctl, plug.GetParam(2), nullptr);
  EXPECT_EQ(g->mTextEntryCalls.size(), 1u);
}

TEST_F(PromptFixture, TextEntryCommitTable)
{
  IParam* gain = plug.GetParam(2);
  gain->InitDouble("Gain", 0.0, -20.0, 20.0, 0.1);
  IParam* mode = plug.GetParam(4);
  mode->mType = kParamTypeNone;
  mode->InitEnum("Mode", 0, 3);
  mode->SetDisplayText(0, "VCA");
  mode->SetDisplayText(1, "FET");
  mode->SetDisplayText(2, "OPTO");
  IParam* hiss = plug.GetParam(5);
  hiss->mType = kParamTypeNone;
  hiss->InitBool("Hiss", false);
  Bind(2);

  struct Case { int paramIdx; bool negate; const char* text; double plain; };
  const Case cases[] = {
    { 2, false, "5", 5.0 },
    { 2, false, "  +7.5 dB", 7.5 },    // leading blanks, sign, trailing unit
    { 2, false, "\t-12", -12.0 },
    { 2, false, ".5", 0.5 },
    { 2, false, "3.", 3.0 },
    { 2, false, "1e1", 10.0 },
    { 2, false, "-2.5e+0x", -2.5 },
    { 2, false, "1e", 1.0 },           // an exponent without digits is not read
    { 2, false, "1,5", 1.0 },          // C locale: a comma ends the number
    { 2, false, "abc", 0.0 },
    { 2, false, "", 0.0 },
    { 2, false, "+-3", 0.0 },
    { 2, false, "- 3", 0.0 },
    { 2, false, "inf", 0.0 },
    { 2, false, "0x10", 0.0 },
    { 2, false, "1e999", 20.0 },       // clamped to the range
    { 2, false, "-1e999", -20.0 },
    { 2, false, "1e-999", 0.0 },
    { 2, false, "99", 20.0 },
    { 2, true, "6", -6.0 },            // display negated: typed value negated back
    { 4, false, "OPTO", 2.0 },
    { 4, false, "opto", 0.0 },         // texts match exactly
    { 4, false, "1", 0.0 },            // a list takes texts, not numbers
    { 5, false, "on", 1.0 },
    { 5, false, "yes", 0.0 },
  };
  for (const Case& k : cases)
  {
    IParam* p = plug.GetParam(k.paramIdx);
    p->mNegateDisplay = k.negate;
    ctl->mParamIdx = k.paramIdx;
    ctl->mValue = 0.123;  // so every commit is a change
    g->SetControlFromTextEntry(ctl, p, k.text);
    EXPECT_DOUBLE_EQ(p->Value(), k.plain) << '"' << k.text << '"';
    EXPECT_DOUBLE_EQ(ctl->mValue, p->GetNormalized(k.plain)) << '"' << k.text << '"';
    p->mNegateDisplay = false;
  }
}

TEST_F(PromptFixture, TextEntryCommitIsWrappedAndIgnoresTheLocale)
{
  plug.GetParam(2)->InitDouble("Gain", 0.0, -20.0, 20.0, 0.1);
  Bind(2);
  g->SetControlFromTextEntry(ctl, plug.GetParam(2), "10");
  EXPECT_EQ(Take(), (Calls { "begin 2", "gui 2 0.75", "inform 2 0.75", "end 2" }));
  EXPECT_TRUE(ctl->mRedrawPending);
  // The same value again pushes nothing; no parameter does nothing.
  g->SetControlFromTextEntry(ctl, plug.GetParam(2), "10.0");
  g->SetControlFromTextEntry(ctl, nullptr, "5");
  EXPECT_TRUE(Take().empty());

  // A user locale with a decimal comma changes nothing.
  ScopedCommaLocale comma;
  ORV_REQUIRE_COMMA_LOCALE(comma);
  EXPECT_DOUBLE_EQ(IGraphics::ParseLeadingNumber("-2.5"), -2.5);
  EXPECT_DOUBLE_EQ(IGraphics::ParseLeadingNumber("2,5"), 2.0);
}

namespace {

// The automation shortcut: which parameter a click finds, and the release of
// the press that never reached the controls.
TEST_F(DispatchFixture, ShortcutClickFindsTheParameterUnderThePoint)
{
  Add(IRECT(0, 0, 200, 100), -1, "bkg");
  Add(IRECT(10, 10, 50, 50), 3, "knob");
  Add(IRECT(60, 10, 90, 50), -1, "label");
  struct Case
  {
    int x, y, expected;
  } cases[] = {
    { 20, 20, 3 },     // a parameter control
    { 70, 20, -1 },    // a control without a parameter
    { 150, 80, -1 },   // the background
    { 500, 500, -1 },  // outside every control
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(g->FindParamUnderPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(g->TakeClickedParam(), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(g->TakeClickedParam(), -1) << "taken once";
  }
}

TEST_F(DispatchFixture, ShortcutReleaseNeverReachesTheEditor)
{
  Add(IRECT(0, 0, 200, 100), -1, "bkg");
  Add(IRECT(10, 10, 50, 50), 3, "knob");
  Take();
  // The platform window hands the press to the host; only the release arrives.
  EXPECT_EQ(g->FindParamUnderPoint(20, 20), 3);
  g->OnMouseUp(20, 20, &left);
  EXPECT_EQ(Take(), Calls {});
  EXPECT_EQ(g->GestureParamIdx(), -1);
  // The next ordinary click is dispatched as usual.
  g->OnMouseDown(20, 20, &left);
  g->OnMouseUp(20, 20, &left);
  EXPECT_EQ(Take(), (Calls { "begin 3", "knob down 20 20", "knob up 20 20", "end 3" }));
}

}  // namespace
