// The editor window as a host's child: class and life cycle, paint and the
// redraw timer, mouse, capture, wheel, keys, resizing and the cursor.
#include "tests/graphics/win/WinTestSupport.h"

#include <memory>

#include "tests/graphics/TestSupport.h"

namespace
{
// True while the editor's class is registered in this module; GetClassInfoExA returns zero once it
// has been unregistered.
bool ClassRegistered()
{
  WNDCLASSEXA wc {};
  wc.cbSize = sizeof(wc);
  return GetClassInfoExA(GetModuleHandleA(nullptr), IGraphicsWin::kWndClassName, &wc) != 0;
}

// Converts a client point of w to screen coordinates, the form WM_MOUSEWHEEL carries.
POINT ScreenPoint(HWND w, int x, int y)
{
  POINT p { x, y };
  ClientToScreen(w, &p);
  return p;
}

// w's outer rectangle in parent's client coordinates; mapping two POINTs moves both the top-left
// and the bottom-right corner.
RECT WindowRectIn(HWND w, HWND parent)
{
  RECT r {};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, parent, (POINT*) &r, 2);
  return r;
}

// Reports a chosen API through GetAPI, so the resize test can run the same editor as VST3, RTAS or
// AAX.
class ApiPlug : public RecordingPlug
{
public:
  explicit ApiPlug(PlugAPI api) : RecordingPlug(1), mApi(api) {}
  PlugAPI GetAPI() override { return mApi; }

private:
  PlugAPI mApi;
};
}  // namespace

using WinWindow = WinEditorTest;

TEST_F(WinWindow, OpensAChildOfItsClassAndClosesCleanly)
{
  ASSERT_FALSE(g->IsWindowOpen());
  HWND w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g->GetWindow(), w);
  EXPECT_TRUE(g->IsWindowOpen());
  EXPECT_EQ(GetParent(w), host.hwnd());
  char cls[64] = {}, title[64] = {};
  GetClassNameA(w, cls, sizeof(cls));
  GetWindowTextA(w, title, sizeof(title));
  EXPECT_STREQ(cls, "IPlugWndClass");
  EXPECT_STREQ(title, "IPlug");
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  EXPECT_EQ((IGraphicsWin*) GetWindowLongPtrA(w, GWLP_USERDATA), g);
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);
  WNDCLASSA wc {};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "IPlugWndClass", &wc));
  EXPECT_EQ(wc.style, (UINT) CS_DBLCLKS);
  EXPECT_EQ(wc.hbrBackground, nullptr);
  // One open window counts as one user of the class; closing it drops the count to 0 and
  // unregisters the class, so a second close changes nothing.
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 1);
  EXPECT_EQ(GetFocus(), w);

  g->CloseWindow();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(g->IsWindowOpen());
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 0);
  EXPECT_FALSE(ClassRegistered());
  g->CloseWindow();  // nothing left to close
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 0);
}

// The count rises with each open window, and the class stays registered until the last of the two
// closes.
TEST_F(WinWindow, TwoEditorsShareOneRegistration)
{
  RecordingPlug other(1);
  IGraphicsWin* g2 = new IGraphicsWin(&other, 50, 50);
  g2->mModule = GetModuleHandleA(nullptr);
  other.SetEditorGraphics(g2);
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(g2->OpenWindow(host.hwnd()), nullptr);
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 2);
  g->CloseWindow();
  EXPECT_TRUE(ClassRegistered());
  EXPECT_TRUE(g2->IsWindowOpen());
  g2->CloseWindow();
  EXPECT_FALSE(ClassRegistered());
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 0);
}

// Opening while already open replaces the window but keeps its place and size inside the parent:
// 15, 25 and 180 by 90 here.
TEST_F(WinWindow, ReopeningKeepsPlaceAndSize)
{
  HWND first = Open();
  ASSERT_NE(first, nullptr);
  SetWindowPos(first, nullptr, 15, 25, 180, 90, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND second = (HWND) g->OpenWindow(host.hwnd());
  ASSERT_NE(second, nullptr);
  // The old window is destroyed rather than kept beside the new one, and the user count stays at
  // 1.
  EXPECT_FALSE(IsWindow(first));
  const RECT r = WindowRectIn(second, host.hwnd());
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 25);
  EXPECT_EQ(r.right - r.left, 180);
  EXPECT_EQ(r.bottom - r.top, 90);
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 1);
}

TEST_F(WinWindow, FailedOpenLeavesNothingBehind)
{
  EXPECT_EQ(g->OpenWindow(nullptr), nullptr);  // a child needs a parent
  EXPECT_FALSE(g->IsWindowOpen());
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 0);
  EXPECT_FALSE(ClassRegistered());
  EXPECT_NE(Open(), nullptr);  // and a later attempt works
}

// Deleting the host destroys the editor's window from outside; the editor must then drop its text
// entry and its use of the class by itself.
TEST_F(WinWindow, DestroyedWithItsParent)
{
  HostWindow* other = new HostWindow();
  HWND w = (HWND) g->OpenWindow(other->hwnd());
  ASSERT_NE(w, nullptr);
  // An open text entry, so the test can check that the parent's destruction clears it.
  g->CreateTextEntry(a, &a->mText, &a->mRect, "1", plug.GetParam(0));
  ASSERT_NE(g->mTextEntryWnd, nullptr);
  delete other;  // the host destroys its window with ours inside
  EXPECT_FALSE(g->IsWindowOpen());
  EXPECT_EQ(g->mTextEntryWnd, nullptr);
  EXPECT_EQ(g->mEdControl, nullptr);
  EXPECT_EQ(IGraphicsWin::WndClassUsers(), 0);
  ASSERT_NE(Open(), nullptr);
  // After reopening, a timer tick must make no plug-in call for the entry that went with the old
  // window.
  Tick();  // no stale entry is acted on
  EXPECT_TRUE(TakeCalls().empty());
}

// The class cannot go while the window that used it last is being destroyed
// with its parent; it goes once the host lets go of the view or of the
// instance, and a later instance opens its window either way.
TEST_F(WinWindow, ClassOfAWindowDestroyedWithItsParentGoesLater)
{
  struct Case
  {
    const char* name;
    bool deleteInstance;  // else the view is closed
  } cases[] = { { "view closed", false }, { "instance deleted", true } };
  for (const Case& c : cases)
  {
    auto plugOfFirst = std::make_unique<RecordingPlug>(1);
    IGraphicsWin* first = new IGraphicsWin(plugOfFirst.get(), 50, 50);
    first->mModule = GetModuleHandleA(nullptr);
    plugOfFirst->SetEditorGraphics(first);
    auto parent = std::make_unique<HostWindow>();
    ASSERT_NE(first->OpenWindow(parent->hwnd()), nullptr) << c.name;
    parent.reset();  // the host destroys its window with ours inside
    EXPECT_FALSE(first->IsWindowOpen()) << c.name;
    EXPECT_EQ(IGraphicsWin::WndClassUsers(), 0) << c.name;
    // Both ways of letting go must unregister the class before a new editor opens.
    if (c.deleteInstance)
      plugOfFirst.reset();
    else
      first->CloseWindow();
    EXPECT_FALSE(ClassRegistered()) << c.name;

    HWND w = Open();
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_TRUE(IsWindow(w)) << c.name;
    EXPECT_TRUE(ClassRegistered()) << c.name;
    g->CloseWindow();
    EXPECT_FALSE(ClassRegistered()) << c.name;
  }
}

// The back buffer is filled with one colour and painted; the pixel at (150, 80) must match it, and
// an empty update region shows that the paint validated.
TEST_F(WinWindow, PaintCopiesTheBackBufferAndValidates)
{
  HWND w = Open();
  ASSERT_NE(w, nullptr);
  LICE_IBitmap* bb = g->GetDrawBitmap();
  LICE_FillRect(bb, 0, 0, 200, 100, LICE_RGBA(10, 200, 30, 255), 1.0f, 0);
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(w, &pending, FALSE));
  HDC dc = GetDC(w);
  EXPECT_EQ(GetPixel(dc, 150, 80), RGB(10, 200, 30));
  ReleaseDC(w, dc);

  // An editor without controls draws nothing, yet its paint request ends.
  RecordingPlug emptyPlug(1);
  // No controls here: nothing is drawn, yet WM_PAINT must still validate the window, or Windows
  // would keep sending it.
  IGraphicsWin* empty = new IGraphicsWin(&emptyPlug, 40, 40);
  empty->mModule = GetModuleHandleA(nullptr);
  emptyPlug.SetEditorGraphics(empty);
  HWND e = (HWND) empty->OpenWindow(host.hwnd());
  ASSERT_NE(e, nullptr);
  InvalidateRect(e, nullptr, FALSE);
  UpdateWindow(e);
  EXPECT_FALSE(GetUpdateRect(e, &pending, FALSE));
  empty->CloseWindow();
}

// After the first full draw and a settling pump, marking only a must draw a exactly once and b not
// at all.
TEST_F(WinWindow, TimerRedrawsOnlyWhatIsDirty)
{
  ASSERT_NE(Open(), nullptr);
  Pump(2000, [&] { return a->mDraws > 0 && b->mDraws > 0; });
  ASSERT_GT(a->mDraws, 0) << "the first ticks draw the whole editor";
  Pump(100);
  a->mDraws = b->mDraws = 0;
  Pump(150);
  EXPECT_EQ(a->mDraws, 0);
  a->SetDirty(false);
  Pump(2000, [&] { return a->mDraws > 0; });
  EXPECT_EQ(a->mDraws, 1);
  EXPECT_EQ(b->mDraws, 0);
}

// Each case presses, moves 10 pixels down and releases; capture is held from press to release.
// Left on a gives begin and end for parameter 0, right on b (no parameter) gives no calls, and the
// middle button logs no drag.
TEST_F(WinWindow, PressDragReleaseHoldTheCapture)
{
  struct Case
  {
    UINT down, up;
    WPARAM keys;
    int x, y;
    std::vector<std::string> log;
    std::vector<std::string> calls;
  } cases[] = {
    { WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 20, 20,
      { "a down 20 20 L", "a drag 20 30 0 10 L", "a up 20 30 -" }, { "begin 0", "end 0" } },
    { WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 110, 20,
      { "b down 110 20 R", "b drag 110 30 0 10 R", "b up 110 30 -" }, {} },
    // The middle button opens the gesture like the left one; moving with it counts as hovering.
    { WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, 20, 20, { "a down 20 20 -", "a up 20 30 -" }, { "begin 0", "end 0" } },
  };
  for (const Case& c : cases)
  {
    ASSERT_NE(Open(), nullptr);
    Mouse(c.down, c.x, c.y, c.keys);
    EXPECT_EQ(GetCapture(), Editor()) << c.down;
    Mouse(WM_MOUSEMOVE, c.x, c.y + 10, c.keys);
    // The release is sent with no keys, so every up entry shows "-".
    Mouse(c.up, c.x, c.y + 10, 0);
    EXPECT_EQ(GetCapture(), nullptr) << c.down;
    EXPECT_EQ(TakeLog(), c.log) << c.down;
    EXPECT_EQ(TakeCalls(), c.calls) << c.down;
  }
  // Without the capture a move with a button down drags nothing.
  Mouse(WM_MOUSEMOVE, 20, 30, MK_LBUTTON);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(WinWindow, DoubleClicks)
{
  ASSERT_NE(Open(), nullptr);
  // Left: the control's double click inside a gesture; no capture.
  Mouse(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "a dblclick 20 20" }));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "begin 0", "end 0" }));
  EXPECT_EQ(GetCapture(), nullptr);
  Mouse(WM_LBUTTONUP, 20, 20);
  TakeLog();
  TakeCalls();

  // A control that takes a double click as a press holds the capture.
  a->mDblClickAsMouseDown = true;
  // With mDblClickAsMouseDown set, a gets the double click as an ordinary press, logged "a down 20
  // 20 L", which the release then pairs with.
  Mouse(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
  EXPECT_EQ(GetCapture(), Editor());
  Mouse(WM_LBUTTONUP, 20, 20);
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "a down 20 20 L", "a up 20 20 -" }));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "begin 0", "end 0" }));

  // Right and middle double clicks are presses, so their releases pair up.
  for (UINT msg : { WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK })
  {
    // Only the start of the down entry is checked; the release must follow it as "b up 110 20 -".
    Mouse(msg, 110, 20, msg == WM_RBUTTONDBLCLK ? MK_RBUTTON : MK_MBUTTON);
    EXPECT_EQ(GetCapture(), Editor()) << msg;
    Mouse(msg == WM_RBUTTONDBLCLK ? WM_RBUTTONUP : WM_MBUTTONUP, 110, 20);
    const std::vector<std::string> got = TakeLog();
    ASSERT_EQ(got.size(), 2u) << msg;
    EXPECT_EQ(got[0].substr(0, 6), "b down") << msg;
    EXPECT_EQ(got[1], "b up 110 20 -") << msg;
  }
}

// Losing the capture mid-drag ends the gesture at once, and the late release adds no second end.
TEST_F(WinWindow, APressWhoseReleaseNeverComesEndsItsGestureOnce)
{
  ASSERT_NE(Open(), nullptr);
  Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, 22, 28, MK_LBUTTON);
  SetCapture(host.hwnd());  // someone else takes the mouse
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "begin 0", "end 0" }));
  Mouse(WM_LBUTTONUP, 22, 28);  // a late release
  ReleaseCapture();
  EXPECT_TRUE(TakeCalls().empty());

  // Closing the window in the middle of a drag ends it too.
  Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  g->CloseWindow();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "begin 0", "end 0" }));
}

// Notches are the delta in steps of 120: 120 gives 1, -360 gives -3 and 60 gives 0, while a point
// outside the editor reaches no control.
TEST_F(WinWindow, WheelNotchesGoToTheControlUnderThePointOrTheCaptured)
{
  ASSERT_NE(Open(), nullptr);
  struct Case { int delta; int x, y; std::vector<std::string> log; } cases[] = {
    { 120, 20, 20, { "a wheel 1" } },
    { -360, 20, 20, { "a wheel -3" } },
    { 60, 20, 20, { "a wheel 0" } },
    { 120, 120, 30, { "b wheel 1" } },
    { 120, 500, 500, {} },  // outside the editor
  };
  for (const Case& c : cases)
  {
    const POINT p = ScreenPoint(Editor(), c.x, c.y);
    // The delta goes in the high word of wParam and the point in screen coordinates, as the system
    // sends them.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD) (short) c.delta), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(TakeLog(), c.log) << c.delta << " at " << c.x;
  }
  TakeCalls();
  // While a holds the capture, a wheel over b still goes to a; the entry after a's press must read
  // "a wheel 2" for a delta of 240.
  Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  const POINT overB = ScreenPoint(Editor(), 120, 30);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, 240), MAKELPARAM(overB.x, overB.y));
  Mouse(WM_LBUTTONUP, 20, 20);
  const std::vector<std::string> got = TakeLog();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[1], "a wheel 2");
}

TEST_F(WinWindow, KeysGoToControlsOrOnToTheRoot)
{
  ASSERT_NE(Open(), nullptr);
  g->mKeyReceiver = a;  // a is also in the control list: not owned twice
  SetCursorPos(0, 0);   // away from every control
  // a sees the editor's own key codes, 'A' as 15 and '7' as 12; keys a refuses or never gets, such
  // as F5, numpad 7 and Return, reach the host as the raw virtual key with lParam 3 unchanged.
  struct Case { WPARAM vk; bool takes; std::vector<std::string> log; std::vector<std::string> root; } cases[] = {
    { 'A', true, { "a key 15" }, {} },
    { '7', true, { "a key 12" }, {} },
    { 'A', false, { "a key 15" }, { "down 65 3" } },
    { VK_F5, true, {}, { "down 116 3" } },
    { VK_NUMPAD7, true, {}, { "down 103 3" } },
    { VK_RETURN, true, {}, { "down 13 3" } },
  };
  for (const Case& c : cases)
  {
    a->mTakesKeys = c.takes;
    host.mKeys.clear();
    Send(WM_KEYDOWN, c.vk, 3);
    EXPECT_EQ(TakeLog(), c.log) << c.vk;
    EXPECT_EQ(host.mKeys, c.root) << c.vk;
  }
  host.mKeys.clear();
  Send(WM_KEYUP, 'A', 5);
  EXPECT_EQ(host.mKeys, (std::vector<std::string> { "up 65 5" }));

  // A host that hands keys back to the editor still sees each key once.
  host.mSendKeysBackTo = Editor();
  host.mKeys.clear();
  Send(WM_KEYDOWN, VK_F5, 7);
  Send(WM_KEYUP, VK_F5, 7);
  EXPECT_EQ(host.mKeys, (std::vector<std::string> { "down 116 7", "up 116 7" }));
  host.mSendKeysBackTo = nullptr;
  g->mKeyReceiver = nullptr;
}

// Only under AAX do the parent and grandparent grow with the editor, by 30 and 40: 250 wide
// becomes 280 and 200 high becomes 240, while the top-level host keeps 600.
TEST(WinResize, OnlyTheEditorUnderVst3AndRtasItsParentsUnderAax)
{
  struct Case { PlugAPI api; bool parentsGrow; } cases[] = {
    { kAPIVST3, false }, { kAPIRTAS, false }, { kAPIAAX, true },
  };
  for (const Case& c : cases)
  {
    HostWindow top(100, 100, 600, 500);
    HostWindow grand(0, 0, 300, 200, WS_CHILD | WS_VISIBLE, top.hwnd());
    HostWindow parent(0, 0, 250, 150, WS_CHILD | WS_VISIBLE, grand.hwnd());
    ApiPlug plug(c.api);
    IGraphicsWin* g = new IGraphicsWin(&plug, 200, 100);
    g->mModule = GetModuleHandleA(nullptr);
    plug.SetEditorGraphics(g);
    HWND w = (HWND) g->OpenWindow(parent.hwnd());
    ASSERT_NE(w, nullptr);
    plug.mCalls.clear();
    g->Resize(200, 100);  // the same size: nothing
    EXPECT_TRUE(plug.mCalls.empty());
    g->Resize(230, 140);
    EXPECT_EQ(plug.mCalls, (std::vector<std::string> { "resize 230 140" }));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 230);
    EXPECT_EQ(r.bottom - r.top, 140);
    GetWindowRect(parent.hwnd(), &r);
    // Width 250 and height 200 are the host sizes given when the windows were built.
    EXPECT_EQ(r.right - r.left, c.parentsGrow ? 280 : 250) << c.api;
    GetWindowRect(grand.hwnd(), &r);
    EXPECT_EQ(r.bottom - r.top, c.parentsGrow ? 240 : 200) << c.api;
    GetWindowRect(top.hwnd(), &r);
    EXPECT_EQ(r.right - r.left, 600) << "the top-level window is the host's";
    g->CloseWindow();
  }
}

TEST_F(WinWindow, ResizingEndsAnOpenEntryUncommitted)
{
  ASSERT_NE(Open(), nullptr);
  g->CreateTextEntry(a, &a->mText, &a->mRect, "0.5", plug.GetParam(0));
  ASSERT_NE(g->mTextEntryWnd, nullptr);
  SendMessageA(g->mTextEntryWnd, WM_SETTEXT, 0, (LPARAM) "0.9");
  // Marked for commit, yet the resize must still discard the typed 0.9 rather than hand it to the
  // plug-in.
  g->mTextEntryState = kTextEntryCommit;
  g->Resize(220, 100);
  EXPECT_EQ(g->mTextEntryWnd, nullptr);
  EXPECT_EQ(g->mTextEntryState, kTextEntryIdle);
  Tick();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "resize 220 100" }));
}

// The position is saved only on the first hide, so showing the cursor returns it to (50, 60), not
// (70, 80), and a second show does nothing.
TEST_F(WinWindow, HiddenCursorComesBackWhereItWasFirstHidden)
{
  SetCursorPos(50, 60);
  g->HideMouseCursor();
  SetCursorPos(70, 80);
  g->HideMouseCursor();  // already hidden: nothing stored
  EXPECT_TRUE(g->mCursorIsHidden);
  EXPECT_EQ(g->mSavedCursorX, 50);
  EXPECT_EQ(g->mSavedCursorY, 60);
  g->ShowMouseCursor();
  EXPECT_FALSE(g->mCursorIsHidden);
  POINT p {};
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 60);
  g->ShowMouseCursor();  // nothing to undo
  EXPECT_FALSE(g->mCursorIsHidden);
}
