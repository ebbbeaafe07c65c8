// The text-entry box, popup menus and tooltips of the Windows editor.
#include "tests/graphics/win/WinTestSupport.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "framework/IParam.h"

namespace
{
// Reads at most 63 characters, which is enough for every text these tests put in a box.
std::string BoxText(HWND box)
{
  char buf[64] = {};
  GetWindowTextA(box, buf, sizeof(buf));
  return buf;
}

// Each byte is sent as a synchronous WM_CHAR, so the box filters it like typed input. The unsigned
// char cast keeps bytes above 127 from turning negative.
void Type(HWND box, const char* chars)
{
  for (const char* p = chars; *p; ++p) SendMessageA(box, WM_CHAR, (WPARAM) (unsigned char) *p, 1);
}
}  // namespace

using WinTextEntry = WinEditorTest;

TEST_F(WinTextEntry, OpensASingleLineBoxOverTheArea)
{
  ASSERT_NE(Open(), nullptr);
  // ES_LEFT is 0, so for the near alignment the masked style must show neither ES_CENTER nor
  // ES_RIGHT.
  struct Case { int align; LONG style; } cases[] = {
    { IText::kAlignNear, ES_LEFT }, { IText::kAlignCenter, ES_CENTER }, { IText::kAlignFar, ES_RIGHT },
  };
  for (const Case& c : cases)
  {
    IText text;
    text.mAlignment = c.align;
    // The area runs from 10 to 49 and from 20 to 35, which spans 39 by 15. The box is expected to
    // be 40 by 16, so it covers the right and bottom edges as well.
    IRECT area(10, 20, 49, 35);
    g->CreateTextEntry(a, &text, &area, "0.25", plug.GetParam(0));
    HWND box = g->mTextEntryWnd;
    ASSERT_NE(box, nullptr);
    char cls[16] = {};
    GetClassNameA(box, cls, sizeof(cls));
    EXPECT_STRCASEEQ(cls, "Edit");
    EXPECT_EQ(GetParent(box), Editor());
    EXPECT_EQ(GetDlgCtrlID(box), IGraphicsWin::kTextEntryId);
    const LONG style = (LONG) GetWindowLongPtrA(box, GWL_STYLE);
    EXPECT_EQ(style & ES_MULTILINE, 0) << "single line, so every alignment scrolls";
    EXPECT_NE(style & ES_AUTOHSCROLL, 0);
    EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), c.style) << c.align;
    RECT r;
    GetWindowRect(box, &r);
    // Screen coordinates are mapped into the editor's client space, so they compare directly with
    // the area.
    MapWindowPoints(nullptr, Editor(), (POINT*) &r, 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 16);
    EXPECT_EQ(BoxText(box), "0.25");
    // Both values start at 9, so a failed EM_GETSEL would show. The whole "0.25" must be selected,
    // from 0 to 4.
    DWORD from = 9, to = 9;
    SendMessageA(box, EM_GETSEL, (WPARAM) &from, (LPARAM) &to);
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 4u);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(g->mTextEntryState, kTextEntryIdle);
    EXPECT_EQ(g->mEdControl, a);

    // A second prompt, or one without a control, is dropped.
    g->CreateTextEntry(b, &text, &area, "x", nullptr);
    g->CreateTextEntry(nullptr, &text, &area, "x", nullptr);
    EXPECT_EQ(g->mTextEntryWnd, box);
    EXPECT_EQ(g->mEdControl, a);
    // Cancelling only marks the entry. The box is destroyed at the next Tick.
    g->CancelTextEntry();
    Tick();
    EXPECT_EQ(g->mTextEntryWnd, nullptr);
    EXPECT_FALSE(IsWindow(box));
  }
  // Opening and cancelling must never touch a parameter.
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(WinTextEntry, TypedValuesReachTheParameterInOneGesture)
{
  // Parameter 3 becomes a double from -40 to 0 with step 0.1. Its value is reset to -12 before
  // each case.
  plug.GetParam(3)->InitDouble("Gain", -12.0, -40.0, 0.0, 0.1);
  ASSERT_NE(Open(), nullptr);
  struct Case
  {
    int param;
    bool negate;
    const char* typed;
    const char* shown;
    double plain;
  } cases[] = {
    { 3, false, "-12.5a,", "-12.5", -12.5 },
    { 1, false, "5", "5", 4.0 },      // clamped to the range 1..4
    { 1, false, "2.5", "25", 4.0 },   // an int parameter swallows '.'
    { 1, false, "-", "-", 1.0 },      // a lone minus is 0, clamped to the minimum
    { 3, true, "20", "20", -20.0 },   // shown negated: 20 is -20
    { 3, false, "-1234567", "-123456", -40.0 },  // seven characters at most
    { 3, false, "-3\b4", "-4", -4.0 },           // backspace always works
  };
  for (const Case& c : cases)
  {
    IParam* p = plug.GetParam(c.param);
    p->mNegateDisplay = c.negate;
    // Fixed starting values make every commit a visible change.
    p->Set(c.param == 3 ? -12.0 : 2.0);
    a->mParamIdx = c.param;
    a->mValue = p->GetNormalized();
    // The box starts empty, so the typed characters are its whole text.
    g->CreateTextEntry(a, &a->mText, &a->mRect, "", p);
    HWND box = g->mTextEntryWnd;
    ASSERT_NE(box, nullptr);
    Type(box, c.typed);
    EXPECT_EQ(BoxText(box), c.shown) << c.typed;
    // Return only marks the entry for commit. The parameter changes at the next Tick.
    SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(g->mTextEntryState, kTextEntryCommit);
    Tick();
    EXPECT_EQ(g->mTextEntryWnd, nullptr);
    EXPECT_NEAR(p->Value(), c.plain, 1e-9) << c.typed;
    const std::string n = std::to_string(c.param);
    const std::vector<std::string> calls = TakeCalls();
    // Exactly four calls must arrive, bracketed by begin and end for the same index, so one typed
    // value is one gesture. After the index only the prefixes are compared, because the value part
    // varies.
    ASSERT_EQ(calls.size(), 4u) << c.typed;
    EXPECT_EQ(calls[0], "begin " + n);
    EXPECT_EQ(calls[1].substr(0, 6), "gui " + n + " ");
    EXPECT_EQ(calls[2].substr(0, 9), "inform " + n + " ");
    EXPECT_EQ(calls[3], "end " + n);
  }
  // Control a goes back to parameter 0, which the other tests expect.
  a->mParamIdx = 0;
}

TEST_F(WinTextEntry, TheLastEventBeforeATickDecides)
{
  ASSERT_NE(Open(), nullptr);
  // Each case puts "0.75" in the box and fires its events. Only the state at the next Tick
  // decides, so "escape then click" commits because the click comes after the cancel. The wheel
  // and an explicit cancel leave the value at 0.
  struct Case
  {
    const char* name;
    std::function<void(HWND box)> events;
    bool commits;
  } cases[] = {
    { "return", [](HWND box) { SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0); }, true },
    { "escape", [](HWND box) { SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0); }, false },
    { "escape then click", [this](HWND box) {
        SendMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
        Mouse(WM_LBUTTONDOWN, 150, 80, MK_LBUTTON);
      }, true },
    { "middle click", [this](HWND) { Mouse(WM_MBUTTONDOWN, 150, 80, MK_MBUTTON); }, true },
    { "wheel", [this](HWND) { Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0); }, false },
    { "focus lost", [this](HWND) { SetFocus(host.hwnd()); }, true },
    { "accelerator", [](HWND box) { SendMessageA(box, WM_COMMAND, MAKEWPARAM(7, 1), 0); }, true },
    { "cancelled", [this](HWND) { g->CancelTextEntry(); }, false },
    // Focus back in the box: a click beside it still takes the text.
    { "click while editing", [this](HWND box) {
        SetFocus(host.hwnd());
        SetFocus(box);
        EXPECT_EQ(g->mTextEntryState, kTextEntryEditing);
        Mouse(WM_RBUTTONDOWN, 150, 80, MK_RBUTTON);
      }, true },
  };
  for (const Case& c : cases)
  {
    plug.GetParam(0)->Set(0.0);
    a->mValue = 0.0;
    g->CreateTextEntry(a, &a->mText, &a->mRect, "0", plug.GetParam(0));
    HWND box = g->mTextEntryWnd;
    ASSERT_NE(box, nullptr) << c.name;
    // WM_SETTEXT bypasses the character filter, so the text is the same in every case.
    SendMessageA(box, WM_SETTEXT, 0, (LPARAM) "0.75");
    c.events(box);
    Tick();
    EXPECT_EQ(g->mTextEntryWnd, nullptr) << c.name;
    EXPECT_FALSE(IsWindow(box)) << c.name;
    EXPECT_EQ(plug.GetParam(0)->Value(), c.commits ? 0.75 : 0.0) << c.name;
    // While the box is open, clicks and the wheel are used up by the entry and reach no control.
    EXPECT_TRUE(TakeLog().empty()) << c.name << ": no control saw the click or the wheel";
    TakeCalls();
  }
}

TEST_F(WinTextEntry, WhileOpenTicksRepaintAroundTheBoxEverySecondTime)
{
  ASSERT_NE(Open(), nullptr);
  // The first paint is allowed to happen and settle before draws are counted.
  Pump(2000, [&] { return a->mDraws > 0; });
  Pump(100);
  g->CreateTextEntry(a, &a->mText, &a->mRect, "0", plug.GetParam(0));
  ASSERT_NE(g->mTextEntryWnd, nullptr);
  a->mDraws = b->mDraws = 0;
  a->SetDirty(false);
  b->SetDirty(false);
  // The first tick repaints the dirty controls except the edited one and moves to the painted
  // state. The next tick paints nothing and returns to idle, so repaints happen on every second
  // tick.
  Tick();
  EXPECT_EQ(g->mTextEntryState, kTextEntryPainted);
  EXPECT_EQ(b->mDraws, 1);
  EXPECT_EQ(a->mDraws, 0) << "the edited control's area is left out";
  b->SetDirty(false);
  Tick();  // skipped
  EXPECT_EQ(g->mTextEntryState, kTextEntryIdle);
  EXPECT_EQ(b->mDraws, 1);
  Tick();
  EXPECT_EQ(b->mDraws, 2);
}

TEST_F(WinTextEntry, AFreeEntryHandsItsTextToTheControl)
{
  ASSERT_NE(Open(), nullptr);
  // Even with a limit of 100, the 40-character starting text comes back cut to 31 characters.
  b->mTextEntryMaxLen = 100;
  const std::string longText(40, 'q');
  g->CreateTextEntry(b, &b->mText, &b->mRect, longText.c_str(), nullptr);
  HWND box = g->mTextEntryWnd;
  ASSERT_NE(box, nullptr);
  // Return reaches a free entry even inside a host's dialog.
  MSG ret {};
  ret.message = WM_KEYDOWN;
  ret.wParam = VK_RETURN;
  // Asking with the key message itself must report DLGC_WANTALLKEYS. Otherwise a dialog manager
  // would turn Return into IDOK.
  EXPECT_NE(SendMessageA(box, WM_GETDLGCODE, VK_RETURN, (LPARAM) &ret) & DLGC_WANTALLKEYS, 0);
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  Tick();
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "b text " + std::string(31, 'q') }));

  // An entry without a parameter applies no character filter, so the comma and dot survive, and it
  // makes no parameter calls.
  g->CreateTextEntry(b, &b->mText, &b->mRect, "", nullptr);
  Type(g->mTextEntryWnd, "Ab,c.");
  SendMessageA(g->mTextEntryWnd, WM_KEYDOWN, VK_RETURN, 0);
  Tick();
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "b text Ab,c." }));
  EXPECT_TRUE(TakeCalls().empty());
}

namespace
{
// A host's modeless dialog: its message loop hands every message to the
// dialog manager first, which keeps Return and Escape for itself (as the
// commands IDOK and IDCANCEL) unless the focused window asks for all keys.
class HostDialog
{
public:
  // alignas(4) meets the DWORD alignment that dialog templates need. The zeroed words give no
  // items and 0-terminated menu, class and title fields.
  HostDialog()
  {
    // A template without items: DLGTEMPLATE, then empty menu, class and title.
    alignas(4) WORD tmpl[16] = {};
    DLGTEMPLATE* t = (DLGTEMPLATE*) tmpl;
    t->style = WS_POPUP | WS_VISIBLE;
    t->cx = 200;
    t->cy = 100;
    // The object pointer goes in as the init parameter. Proc stores it on WM_INITDIALOG.
    mWnd = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, nullptr, Proc, (LPARAM) this);
  }
  ~HostDialog()
  {
    if (mWnd) DestroyWindow(mWnd);
  }
  HWND hwnd() const { return mWnd; }

  // Command ids the dialog received, such as IDOK or IDCANCEL, if the dialog manager turned a key
  // into a command.
  std::vector<int> mCommands;

private:
  // Messages before WM_INITDIALOG find no stored pointer, so self is null and they are left alone.
  // Returning FALSE hands every message except WM_COMMAND to default dialog handling.
  static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
  {
    if (msg == WM_INITDIALOG)
    {
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      return TRUE;
    }
    HostDialog* self = (HostDialog*) GetWindowLongPtrA(dlg, DWLP_USER);
    if (msg == WM_COMMAND && self)
    {
      self->mCommands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return FALSE;
  }
  HWND mWnd = nullptr;
};
}  // namespace

TEST_F(WinTextEntry, ReturnAndEscapeReachTheBoxInsideAHostsDialog)
{
  HostDialog dialog;
  ASSERT_NE(dialog.hwnd(), nullptr);
  // The editor opens inside the dialog, so its text box is a descendant that the dialog manager
  // sees.
  ASSERT_NE(g->OpenWindow(dialog.hwnd()), nullptr);
  struct Case
  {
    const char* name;
    bool parameter;  // else a free entry on b
    WPARAM key;
    int state;
    double value;
    std::vector<std::string> log;
  } cases[] = {
    { "parameter, return", true, VK_RETURN, kTextEntryCommit, 0.75, {} },
    { "parameter, escape", true, VK_ESCAPE, kTextEntryCancel, 0.0, {} },
    { "free, return", false, VK_RETURN, kTextEntryCommit, 0.0, { "b text 0.75" } },
    { "free, escape", false, VK_ESCAPE, kTextEntryCancel, 0.0, {} },
  };
  for (const Case& c : cases)
  {
    plug.GetParam(0)->Set(0.0);
    a->mValue = 0.0;
    ProbeControl* control = c.parameter ? a : b;
    g->CreateTextEntry(control, &control->mText, &control->mRect, "0", c.parameter ? plug.GetParam(0) : nullptr);
    HWND box = g->mTextEntryWnd;
    ASSERT_NE(box, nullptr) << c.name;
    SendMessageA(box, WM_SETTEXT, 0, (LPARAM) "0.75");
    MSG key {};
    key.hwnd = box;
    key.message = WM_KEYDOWN;
    key.wParam = c.key;
    key.lParam = 1;
    // Both forms of the query, with and without the key message, must ask for all keys.
    EXPECT_NE(SendMessageA(box, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0) << c.name;
    EXPECT_NE(SendMessageA(box, WM_GETDLGCODE, c.key, (LPARAM) &key) & DLGC_WANTALLKEYS, 0) << c.name;

    // IsDialogMessage reports the key as handled. The key must then reach the box and set its
    // state rather than become a dialog command.
    EXPECT_TRUE(IsDialogMessageA(dialog.hwnd(), &key)) << c.name;
    EXPECT_TRUE(dialog.mCommands.empty()) << c.name << ": the dialog took the key";
    EXPECT_EQ(g->mTextEntryState, c.state) << c.name;
    Tick();
    EXPECT_EQ(g->mTextEntryWnd, nullptr) << c.name;
    EXPECT_EQ(plug.GetParam(0)->Value(), c.value) << c.name;
    EXPECT_EQ(TakeLog(), c.log) << c.name;
    TakeCalls();
    dialog.mCommands.clear();
    // If a box survived, it is cancelled so the next case starts clean.
    if (g->mTextEntryWnd)
    {
      g->CancelTextEntry();  // so that the next case opens its own box
      Tick();
    }
  }
  g->CloseWindow();
}

TEST_F(WinTextEntry, ClosingTheWindowEndsTheEntryUncommitted)
{
  ASSERT_NE(Open(), nullptr);
  g->CreateTextEntry(a, &a->mText, &a->mRect, "0.5", plug.GetParam(0));
  HWND box = g->mTextEntryWnd;
  // The entry is forced into the commit state. Closing must still discard it.
  g->mTextEntryState = kTextEntryCommit;
  g->CloseWindow();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(g->mTextEntryWnd, nullptr);
  EXPECT_EQ(g->mEdControl, nullptr);
  EXPECT_EQ(g->mEdParam, nullptr);
  EXPECT_EQ(g->mTextEntryDefProc, nullptr);
  EXPECT_EQ(g->mTextEntryState, kTextEntryIdle);
  // After reopening, a tick must find no leftover commit: no calls and an unchanged value.
  ASSERT_NE(Open(), nullptr);
  Tick();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.0);
}

TEST_F(WinTextEntry, BoxColoursComeFromTheEditedControl)
{
  ASSERT_NE(Open(), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // With no open box the message is not handled and returns 0.
  EXPECT_EQ(Send(WM_CTLCOLOREDIT, (WPARAM) dc, 0), 0);
  a->mText.mEntryBackColor = IColor(255, 10, 20, 30);
  a->mText.mEntryTextColor = IColor(128, 200, 210, 220);
  g->CreateTextEntry(a, &a->mText, &a->mRect, "0", plug.GetParam(0));
  // The stock DC brush is returned after the DC colours are set from the control's entry colours.
  // Alpha is dropped, so the 128 text alpha has no effect.
  EXPECT_EQ(Send(WM_CTLCOLOREDIT, (WPARAM) dc, (LPARAM) g->mTextEntryWnd), (LRESULT) GetStockObject(DC_BRUSH));
  EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(GetTextColor(dc), RGB(200, 210, 220));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  DeleteDC(dc);
}

// ---------------------------------------------------------------- menus

namespace
{
// Keys the menu's own loop will find; posted from a thread timer.
std::vector<WPARAM> sMenuKeys;
HWND sMenuKeyTarget = nullptr;
WDL_Mutex* sInstanceMutex = nullptr;
// -1 means not yet checked, 1 means another thread took the mutex during the menu, 0 means it was
// still held after two seconds.
std::atomic<int> sMutexFreeDuringMenu { -1 };

// The thread timer fires inside the menu's modal loop. It kills itself first so it runs only once.
void CALLBACK PostMenuKeys(HWND, UINT, UINT_PTR id, DWORD)
{
  KillTimer(nullptr, id);
  // The instance mutex must be free while the menu runs: another thread takes it.
  if (sInstanceMutex)
  {
    auto taken = std::async(std::launch::async, [] {
      sInstanceMutex->Enter();
      sInstanceMutex->Leave();
    });
    sMutexFreeDuringMenu = taken.wait_for(std::chrono::seconds(2)) == std::future_status::ready ? 1 : 0;
    // A std::async future blocks in its destructor until its task ends. On a timeout the future
    // moves to a detached thread, so the menu is not stalled.
    if (!sMutexFreeDuringMenu) std::thread([t = std::move(taken)]() mutable { t.wait(); }).detach();
  }
  // The keys are posted rather than sent, so they queue up for the menu loop to read in order.
  for (WPARAM vk : sMenuKeys) PostMessageA(sMenuKeyTarget, WM_KEYDOWN, vk, 0);
}

void ScriptMenu(HWND target, std::vector<WPARAM> keys, WDL_Mutex* mutex)
{
  sMenuKeys = std::move(keys);
  sMenuKeyTarget = target;
  sInstanceMutex = mutex;
  sMutexFreeDuringMenu = -1;
  // The script must be set up before the press, because the menu blocks until it closes. A 50 ms
  // timer on no window runs PostMenuKeys once the menu loop dispatches messages.
  SetTimer(nullptr, 0, 50, PostMenuKeys);
}
}  // namespace

TEST_F(WinTextEntry, ListPromptThroughTheRealMenu)
{
  ASSERT_NE(Open(), nullptr);
  struct Case
  {
    const char* name;
    std::vector<WPARAM> keys;
    double value;
    std::vector<std::string> calls;
  } cases[] = {
    { "second item", { VK_DOWN, VK_DOWN, VK_RETURN }, 1.0,
      { "begin 2", "end 2", "begin 2", "gui 2 0.5", "inform 2 0.5", "end 2" } },
    { "closed", { VK_ESCAPE }, 0.0, { "begin 2", "end 2" } },
  };
  // Control a is bound to list parameter 2, and a press prompts with a menu.
  a->mParamIdx = 2;
  a->mPromptOnPress = true;
  a->mPromptDisabled = false;
  for (const Case& c : cases)
  {
    plug.GetParam(2)->Set(0.0);
    a->mValue = 0.0;
    ScriptMenu(Editor(), c.keys, plug.GetMutex());
    // The press opens the menu; its release never reaches the window.
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(sMutexFreeDuringMenu.load(), 1) << c.name;
    EXPECT_EQ(plug.GetParam(2)->Value(), c.value) << c.name;
    // The press is its own begin/end gesture, and a chosen item adds a second one. The second item
    // sets the value 1.0, reported as normalised 0.5. Escape leaves only the first pair.
    EXPECT_EQ(TakeCalls(), c.calls) << c.name;
    // The release never arrives, so mouse capture must not be left on the editor.
    EXPECT_NE(GetCapture(), Editor()) << c.name;
    RECT pending {};
    ASSERT_TRUE(GetUpdateRect(Editor(), &pending, FALSE)) << c.name;
    EXPECT_EQ(pending.right - pending.left, 200) << "the whole editor is repainted";
    UpdateWindow(Editor());
  }
}

TEST_F(WinTextEntry, MenuChoiceFindsItsSubmenu)
{
  ASSERT_NE(Open(), nullptr);
  IPopupMenu top, sub;
  top.AddItem("P");
  top.AddItem("Q")->SetSubmenu(&sub);
  top.AddItem("R");
  sub.AddItem("X");
  sub.AddItem("Y");
  // -7 marks the top menu, so the test can show that choosing in the submenu leaves the top menu's
  // index alone.
  top.SetChosenItemIdx(-7);
  IRECT area(10, 10, 60, 40);
  // Down twice reaches Q, Right enters the submenu on X, and Down moves to Y. Return then picks Y,
  // index 1 of the submenu.
  ScriptMenu(Editor(), { VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN }, nullptr);
  IPopupMenu* chosen = g->CreateIPopupMenu(&top, &area);
  EXPECT_EQ(chosen, &sub);
  EXPECT_EQ(sub.GetChosenItemIdx(), 1);
  EXPECT_EQ(top.GetChosenItemIdx(), -7);
  // Capture tracking is reset after the menu.
  EXPECT_EQ(g->mCaptureIdx, -1);
}

// ---------------------------------------------------------------- tooltips

namespace
{
std::string TipText(HWND tip, HWND editor)
{
  char buf[128] = {};
  TOOLINFOA ti {};
  // Asks the tooltip window for the text of the tool keyed by the editor window.
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.hwnd = editor;
  ti.uId = (UINT_PTR) editor;
  ti.lpszText = buf;
  SendMessageA(tip, TTM_GETTEXTA, sizeof(buf), (LPARAM) &ti);
  return buf;
}
}  // namespace

TEST_F(WinTextEntry, TooltipsFollowTheControlUnderTheMouse)
{
  const std::string longTip(100, 't');
  b->mTooltip = "Bee";
  g->mTooltipsOn = true;
  g->mTrackMouseOver = true;
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(g->mTooltipWnd, nullptr);
  EXPECT_TRUE(g->mTooltipsOn);
  char cls[32] = {};
  GetClassNameA(g->mTooltipWnd, cls, sizeof(cls));
  EXPECT_STREQ(cls, "tooltips_class32");

  // Control b, index 2, lies under (120, 20). Moving there tracks it, and hovering shows its tip.
  Mouse(WM_MOUSEMOVE, 120, 20);
  EXPECT_EQ(g->mTooltipControlIdx, 2);
  Send(WM_MOUSEHOVER);
  EXPECT_TRUE(g->mTooltipShown);
  EXPECT_EQ(TipText(g->mTooltipWnd, Editor()), "Bee");

  Mouse(WM_MOUSEMOVE, 20, 20);  // onto a control without a tooltip
  EXPECT_FALSE(g->mTooltipShown);
  EXPECT_EQ(g->mTooltipControlIdx, 1);
  Send(WM_MOUSEHOVER);
  EXPECT_FALSE(g->mTooltipShown);

  Mouse(WM_MOUSEMOVE, 120, 20);
  Send(WM_MOUSEHOVER);
  EXPECT_TRUE(g->mTooltipShown);
  Mouse(WM_LBUTTONDOWN, 120, 20, MK_LBUTTON);  // a press hides it
  Mouse(WM_LBUTTONUP, 120, 20);
  EXPECT_FALSE(g->mTooltipShown);

  // Leaving resets the tracked control, so coming back shows it again.
  Send(WM_MOUSELEAVE);
  EXPECT_EQ(g->mTooltipControlIdx, -1);
  b->mTooltip = longTip.c_str();
  Mouse(WM_MOUSEMOVE, 120, 20);
  EXPECT_EQ(g->mTooltipControlIdx, 2);
  Send(WM_MOUSEHOVER);
  // A 100-character tip shows only its first 79 characters.
  EXPECT_EQ(TipText(g->mTooltipWnd, Editor()), std::string(79, 't'));

  // Closing destroys the tooltip window and clears its state.
  g->CloseWindow();
  EXPECT_EQ(g->mTooltipWnd, nullptr);
  EXPECT_FALSE(g->mTooltipShown);
  EXPECT_EQ(g->mTooltipControlIdx, -1);
}
