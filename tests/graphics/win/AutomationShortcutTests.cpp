// The editor window with the host's automation shortcut set (the RTAS
// modules): owner-drawn items and shortcut presses go on to the root window;
// without it (every other module) the window keeps them.
#include "tests/graphics/win/WinTestSupport.h"

namespace
{
bool sKeysHeld = false;
bool KeysHeld()
{
  return sKeysHeld;
}
}  // namespace

// The editor in a frame at (30, 20) of the host's window, which is the root.
class WinShortcut : public WinEditorTest
{
protected:
  HWND OpenInFrame(bool shortcut)
  {
    sKeysHeld = false;
    if (shortcut) g->SetAutomationShortcut(&KeysHeld);
    HWND w = (HWND) g->OpenWindow(frame.hwnd());
    plug.mCalls.clear();
    log.clear();
    host.mOthers.clear();
    return w;
  }
  // Press and release at (x, y); the press holds the capture until the release.
  void Click(UINT down, UINT up, WPARAM keys, int x, int y)
  {
    Mouse(down, x, y, keys);
    EXPECT_EQ(GetCapture(), Editor());
    Mouse(up, x, y, 0);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  static std::string Ptr(const void* p) { return std::to_string((long long) (LPARAM) p); }

  HostWindow frame { 30, 20, 250, 150, WS_CHILD | WS_VISIBLE, host.hwnd() };
};

TEST_F(WinShortcut, WithoutItOwnerDrawnItemsAndClicksStayWithTheEditor)
{
  ASSERT_NE(OpenInFrame(false), nullptr);
  sKeysHeld = true;
  MEASUREITEMSTRUCT measure {};
  EXPECT_EQ(Send(WM_MEASUREITEM, 7, (LPARAM) &measure), 0);
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 20, 20);
  EXPECT_TRUE(host.mOthers.empty());
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "a down 20 20 L", "a up 20 20 -" }));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "begin 0", "end 0" }));
}

TEST_F(WinShortcut, OwnerDrawnItemsGoToTheRootOnceAndItsAnswerIsReturned)
{
  ASSERT_NE(OpenInFrame(true), nullptr);
  MEASUREITEMSTRUCT measure {};
  DRAWITEMSTRUCT draw {};
  const struct
  {
    UINT msg;
    WPARAM id;
    const void* item;
    LRESULT answer;
    std::string seen;
  } cases[] = {
    { WM_MEASUREITEM, 7, &measure, HostWindow::kMeasureAnswer, "measure 7 " + Ptr(&measure) },
    { WM_DRAWITEM, 8, &draw, HostWindow::kDrawAnswer, "draw 8 " + Ptr(&draw) },
  };
  for (const auto& c : cases)
  {
    for (bool echo : { false, true })
    {
      // A root that sends it back gets it once: the echo stays here.
      host.mSendOthersBackTo = echo ? Editor() : nullptr;
      host.mOthers.clear();
      EXPECT_EQ(Send(c.msg, c.id, (LPARAM) c.item), c.answer) << c.seen;
      EXPECT_EQ(host.mOthers, std::vector<std::string> { c.seen }) << (echo ? "echoed" : "");
    }
  }
  EXPECT_TRUE(frame.mOthers.empty()) << "the root, not the parent";
}

TEST_F(WinShortcut, ShortcutPressesGoToTheRootForParameterControlsOnly)
{
  struct Case
  {
    const char* name;
    bool held;
    UINT down, up;
    WPARAM keys;
    int x, y;
    std::vector<std::string> root, log, calls;
    int clicked;
  } cases[] = {
    // At the same place in the root's client area: shifted by the frame's (30, 20).
    { "left on a", true, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 20, 20, { "press 513 1 50 40" }, {}, {}, 0 },
    { "right on a", true, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 25, 35, { "press 516 2 55 55" }, {}, {}, 0 },
    { "middle on a", true, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, 20, 20, { "press 519 16 50 40" }, {}, {}, 0 },
    { "on b, no parameter", true, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 110, 20, {}, {}, {}, -1 },
    { "on the background", true, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 180, 80, {}, {}, {}, -1 },
    { "keys not held", false, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 20, 20, {},
      { "a down 20 20 L", "a up 20 20 -" }, { "begin 0", "end 0" }, -1 },
    // Only presses are shortcuts; a double click is the editor's.
    { "middle double click", true, WM_MBUTTONDBLCLK, WM_MBUTTONUP, MK_MBUTTON, 20, 20, {},
      { "a down 20 20 -", "a up 20 20 -" }, { "begin 0", "end 0" }, -1 },
  };
  ASSERT_NE(OpenInFrame(true), nullptr);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    sKeysHeld = c.held;
    host.mOthers.clear();
    Click(c.down, c.up, c.keys, c.x, c.y);
    EXPECT_EQ(host.mOthers, c.root);
    EXPECT_EQ(TakeLog(), c.log);
    EXPECT_EQ(TakeCalls(), c.calls);
    EXPECT_EQ(g->TakeClickedParam(), c.clicked);
    EXPECT_EQ(g->TakeClickedParam(), -1);
  }
  EXPECT_TRUE(frame.mOthers.empty());
}

TEST_F(WinShortcut, AShortcutPressNeverEndsAGesture)
{
  ASSERT_NE(OpenInFrame(true), nullptr);
  sKeysHeld = true;
  // The capture is lost before the release, which then comes late.
  Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  SetCapture(host.hwnd());
  Mouse(WM_LBUTTONUP, 20, 20);
  ReleaseCapture();
  // A root that sends the press back: it is not handed on again.
  host.mSendOthersBackTo = Editor();
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 20, 20);
  EXPECT_EQ(host.mOthers, (std::vector<std::string> { "press 513 1 50 40", "press 513 1 50 40" }));
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(TakeCalls().empty());

  // The next ordinary click is whole.
  sKeysHeld = false;
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 20, 20);
  EXPECT_EQ(TakeLog(), (std::vector<std::string> { "a down 20 20 L", "a up 20 20 -" }));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string> { "begin 0", "end 0" }));
}

TEST_F(WinShortcut, WithATextEntryOpenAPressCommitsIt)
{
  ASSERT_NE(OpenInFrame(true), nullptr);
  sKeysHeld = true;
  g->CreateTextEntry(a, &a->mText, &a->mRect, "0", plug.GetParam(0));
  ASSERT_NE(g->mTextEntryWnd, nullptr);
  Mouse(WM_LBUTTONDOWN, 110, 20, MK_LBUTTON);
  EXPECT_EQ(g->mTextEntryState, kTextEntryCommit);
  EXPECT_TRUE(host.mOthers.empty());
  Mouse(WM_LBUTTONUP, 110, 20);
}
