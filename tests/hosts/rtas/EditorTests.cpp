// The editor in a real host window under Wine: view hooks, the child
// window's placement, attach and detach, the resize token, and what the
// editor window hands to the host's window (owner-drawn items, the
// automation shortcut).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "adapters/rtas/IPlugProcess.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "platform/rtas/CNoResourceView.h"
#include "tests/common/WinHostFrame.h"
#include "tests/hosts/rtas/HostFixture.h"

namespace
{
// What reached the host's window of the messages the editor may hand on.
struct RootMessage
{
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  // Compared field by field, so a whole expected list can be matched with one EXPECT_EQ.
  bool operator==(const RootMessage& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};
// Shared by every host window and every test; each test clears it before the messages it checks,
// so a stale entry would fail the next comparison.
std::vector<RootMessage> gRootMessages;
// Distinct nonzero answers, so a test can tell that the host window's own return value comes back
// to whoever sent the message to the editor.
constexpr LRESULT kMeasureAnswer = 0x4D, kDrawAnswer = 0x44;

// Records the two owner-draw messages and the three button presses and answers them itself; every
// other message goes to DefWindowProcA, so the window behaves as a plain frame.
LRESULT CALLBACK RecordingRootProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  switch (msg)
  {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      gRootMessages.push_back({ msg, wParam, lParam });
      return msg == WM_MEASUREITEM ? kMeasureAnswer : msg == WM_DRAWITEM ? kDrawAnswer : 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

// The host's plug-in window: a hidden top-level window with the given
// client size, recording the messages above.
class HostWindow : public HostFrameWindow
{
public:
  // The editor is 800 by 600, so any client width or height beyond that changes where the child
  // window sits.
  HostWindow(int clientW, int clientH)
    : HostFrameWindow("RTASTestHost", "host", clientW, clientH, RecordingRootProc, WS_OVERLAPPEDWINDOW, 0, 0)
  {
  }
};

// Finds the plug-in's child window by its class name; nullptr when none is attached.
HWND ChildOf(HWND parent)
{
  return FindWindowExA(parent, nullptr, "IPlugLocal", nullptr);
}
}  // namespace

class EditorTest : public RTASHostTest
{
protected:
  // Inserts the process and asks for its editor rectangle once, leaving the result unused, before
  // any test attaches a port.
  CEffectProcessRTAS* Process()
  {
    CEffectProcessRTAS* p = Insert(FourCC("EFN5"));
    Rect r;
    if (p) p->GetEditorRect(&r);
    return p;
  }
  // Registers the number as a port that the fake host maps to w's window, then hands the same
  // number to the process as its GrafPtr; a number that is not registered maps to no window.
  void Attach(CProcess* p, HostWindow& w, int port)
  {
    host.mPortWindows[(void*) (intptr_t) port] = w.hwnd();
    p->SetPlugInPort((GrafPtr) (intptr_t) port);
  }
};

TEST_F(EditorTest, EditorRectAndViewAre800By600)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN1"));
  ASSERT_NE(p, nullptr);
  Rect r;
  p->GetEditorRect(&r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 600);
  EXPECT_EQ(r.right, 800);

  std::unique_ptr<CPlugInView> view(p->CreateEditorView());
  auto* nr = dynamic_cast<CNoResourceView*>(view.get());
  ASSERT_NE(nr, nullptr);
  EXPECT_EQ(nr->GetWidth(), 800);
  EXPECT_EQ(nr->GetHeight(), 600);
  // The view holds one subview covering the whole 800 by 600.
  ASSERT_EQ(nr->NumSubviews(), 1);
  const Rect& sub = nr->GetSubview(0)->GetRect();
  EXPECT_EQ(sub.right, 800);
  EXPECT_EQ(sub.bottom, 600);
}

TEST_F(EditorTest, ChildWindowSitsAtTheBottomCentredAcrossTheHostWindow)
{
  // Expected child position: x = (w − 800) / 2 with integer division and y = h − 600, so 1001 by
  // 650 gives (100, 50).
  const struct
  {
    int w, h, x, y;
  } cases[] = {
    { 800, 600, 0, 0 },     // exactly the editor's size
    { 1000, 600, 100, 0 },  // wider: centred
    { 800, 700, 0, 100 },   // taller: at the bottom
    { 1001, 650, 100, 50 },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    CEffectProcessRTAS* p = Process();
    ASSERT_NE(p, nullptr);
    HostWindow w(c.w, c.h);
    ASSERT_NE(w.hwnd(), nullptr);
    Attach(p, w, 1);
    HWND child = ChildOf(w.hwnd());
    ASSERT_NE(child, nullptr);
    RECT r;
    GetWindowRect(child, &r);
    // Maps both corners from screen coordinates to the host window's client coordinates.
    MapWindowPoints(HWND_DESKTOP, w.hwnd(), (POINT*) &r, 2);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    EXPECT_TRUE((style & WS_CHILD) && (style & WS_VISIBLE));
    char title[32] = {};
    GetWindowTextA(child, title, sizeof(title));
    EXPECT_STREQ(title, "IPlugCustomUI");
    // The child must belong to the plug-in module named here, not to the host executable.
    EXPECT_EQ((HMODULE) GetWindowLongPtrA(child, GWLP_HINSTANCE), GetModuleHandleA("DravoltOrvandel.dll"));
    EXPECT_EQ((HGDIOBJ) GetClassLongPtrA(child, GCLP_HBRBACKGROUND), GetStockObject(BLACK_BRUSH));
    EXPECT_NE(FindWindowExA(child, nullptr, "IPlugWndClass", nullptr), nullptr) << "the editor window inside";
    // Detaching with a null port destroys the child window.
    p->SetPlugInPort(nullptr);
    EXPECT_FALSE(IsWindow(child));
  }
}

TEST_F(EditorTest, AttachDetachAndASecondPortWithoutDetach)
{
  CEffectProcessRTAS* p = Process();
  ASSERT_NE(p, nullptr);
  HostWindow first(800, 600), second(900, 600);
  Attach(p, first, 1);
  HWND child = ChildOf(first.hwnd());
  ASSERT_NE(child, nullptr);
  // Attaching a second port with no detach in between must close the first child.
  Attach(p, second, 2);
  EXPECT_FALSE(IsWindow(child)) << "the first child window is closed";
  HWND child2 = ChildOf(second.hwnd());
  ASSERT_NE(child2, nullptr);
  p->SetPlugInPort(nullptr);
  EXPECT_FALSE(IsWindow(child2));
  p->SetPlugInPort(nullptr);  // a second detach has nothing to close
  Attach(p, first, 1);
  EXPECT_NE(ChildOf(first.hwnd()), nullptr) << "opens again";
  p->SetPlugInPort(nullptr);

  // A port the host cannot turn into a window opens nothing and throws nothing.
  p->SetPlugInPort((GrafPtr) (intptr_t) 99);
  p->SetPlugInPort(nullptr);
}

// Opening the editor uses the plug-in's resource file and gives the host its
// own back, however often the host attaches the view.
TEST_F(EditorTest, OpeningTheEditorGivesTheHostItsResourceFileBack)
{
  CEffectProcessRTAS* p = Process();
  ASSERT_NE(p, nullptr);
  // Both values are read before the first attach; each attach and detach must leave them exactly
  // as read.
  const int16_t current = p->HostCurrentResourceFile();
  const int uses = p->HostResourceFileUses();
  HostWindow w(800, 600);
  for (int attach = 0; attach < 2; ++attach)
  {
    Attach(p, w, 1);
    ASSERT_NE(ChildOf(w.hwnd()), nullptr);
    EXPECT_EQ(p->HostCurrentResourceFile(), current) << attach;
    EXPECT_EQ(p->HostResourceFileUses(), uses) << attach;
    p->SetPlugInPort(nullptr);
  }
}

TEST_F(EditorTest, ResizeRequestClosesTheWindowAndSendsTheToken)
{
  CEffectProcessRTAS* p = Process();
  ASSERT_NE(p, nullptr);
  HostWindow w(800, 600);
  Attach(p, w, 1);
  HWND child = ChildOf(w.hwnd());
  ASSERT_NE(child, nullptr);
  auto* process = dynamic_cast<IPlugProcess*>(p);
  ASSERT_NE(process, nullptr);
  host.mCalls.clear();
  // Asking for a resize, even to the same 800 by 600, closes the child window and sends the host a
  // single token call.
  process->GetPlug()->RequestEditorResize(800, 600);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(host.mCalls, std::vector<std::string> { "token" });
  ASSERT_EQ(host.mLastToken.size(), 38u);
  EXPECT_EQ(std::memcmp(host.mLastToken.data() + 4, "VTES", 4), 0) << "'SETV' in host byte order";
  Attach(p, w, 1);
  EXPECT_NE(ChildOf(w.hwnd()), nullptr) << "the host's next port shows it again";
  p->SetPlugInPort(nullptr);
}

// The editor in a host window 200 wider and 100 taller than it, so that it
// sits at (100, 100) of the host window's client area.
class EditorShortcutTest : public EditorTest
{
protected:
  // The host window is 1000 by 700, which gives (1000 − 800) / 2 = 100 across and 700 − 600 = 100
  // down, so editor point (x, y) is host client point (x + 100, y + 100).
  static constexpr int kOffset = 100;

  void SetUp() override
  {
    EditorTest::SetUp();
    mProcess = Process();
    ASSERT_NE(mProcess, nullptr);
    mHostWnd.reset(new HostWindow(800 + 2 * kOffset, 600 + kOffset));
    Attach(mProcess, *mHostWnd, 1);
    mEditor = FindWindowExA(ChildOf(mHostWnd->hwnd()), nullptr, "IPlugWndClass", nullptr);
    ASSERT_NE(mEditor, nullptr);
    auto* process = dynamic_cast<IPlugProcess*>(mProcess);
    ASSERT_NE(process, nullptr);
    IGraphics* g = process->GetGraphics();
    ASSERT_NE(g, nullptr);
    // Starts at 1, so control 0 is never taken; if several controls hold Threshold, the last one
    // found wins.
    for (int i = 1; i < g->NControls(); ++i)
      if (g->GetControl(i)->ParamIdx() == kThresholdParam)
      {
        const IRECT& r = g->GetControl(i)->mHitRect;
        // Above the value text in the knob's centre, which opens a text entry.
        mKnobX = (r.L + r.R) / 2;
        // One sixth of the way down the hit rectangle: for T = 100 and B = 160 that is y = 110.
        mKnobY = r.T + (r.B - r.T) / 6;
      }
    ASSERT_GT(mKnobX, 0) << "the threshold knob";
    // Cleared so each test sees only what its own clicks cause.
    gRootMessages.clear();
    host.mCalls.clear();
  }
  void TearDown() override
  {
    // Detaches before the host window is destroyed, so the child windows close while their parent
    // still exists.
    if (mProcess) mProcess->SetPlugInPort(nullptr);
    mHostWnd.reset();
    gRootMessages.clear();
    EditorTest::TearDown();
  }
  // Each test sets all three modifier states before it clicks, so no state is carried over from an
  // earlier case.
  void Keys(bool control, bool command, bool option)
  {
    host.SetKey(kHostKeyControl, control);
    host.SetKey(kHostKeyCommand, command);
    host.SetKey(kHostKeyOption, option);
  }
  // Press and release of a button (0 left, 1 right, 2 middle) at (x, y).
  UINT Click(int button, int x, int y)
  {
    static const UINT downs[] = { WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN };
    static const UINT ups[] = { WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP };
    static const WPARAM held[] = { MK_LBUTTON, MK_RBUTTON, MK_MBUTTON };
    // SendMessageA delivers the message synchronously, so the capture checks run after the editor
    // has handled the press and the release.
    SendMessageA(mEditor, downs[button], held[button], MAKELPARAM(x, y));
    EXPECT_EQ(GetCapture(), mEditor) << "the press holds the capture";
    SendMessageA(mEditor, ups[button], 0, MAKELPARAM(x, y));
    EXPECT_EQ(GetCapture(), nullptr) << "the release frees it";
    return downs[button];
  }
  int32_t ClickedControl()
  {
    // Stays -1 if the call writes nothing.
    int32_t index = -1;
    // An empty Point is passed; the expected answers depend on the preceding click.
    EXPECT_EQ(mProcess->GetClickedControl(Point(), &index), 0);
    return index;
  }

  CEffectProcessRTAS* mProcess = nullptr;
  std::unique_ptr<HostWindow> mHostWnd;
  HWND mEditor = nullptr;
  int mKnobX = 0, mKnobY = 0;
};

TEST_F(EditorShortcutTest, OwnerDrawnItemsAreTheHostWindowsAndItsAnswerIsReturned)
{
  MEASUREITEMSTRUCT measure {};
  DRAWITEMSTRUCT draw {};
  const struct
  {
    UINT msg;
    WPARAM id;
    LPARAM item;
    LRESULT answer;
  } cases[] = {
    { WM_MEASUREITEM, 7, (LPARAM) &measure, kMeasureAnswer },
    { WM_DRAWITEM, 8, (LPARAM) &draw, kDrawAnswer },
  };
  for (const auto& c : cases)
  {
    gRootMessages.clear();
    // The editor window passes the owner-draw message to the host window and returns the host
    // window's answer.
    EXPECT_EQ(SendMessageA(mEditor, c.msg, c.id, c.item), c.answer) << c.msg;
    EXPECT_EQ(gRootMessages, (std::vector<RootMessage> { { c.msg, c.id, c.item } })) << "passed on unchanged";
  }
}

TEST_F(EditorShortcutTest, ControlCommandClickOnTheThresholdKnobGoesToTheHost)
{
  // All three buttons with Control and Command, plus the left button with Option also held: Option
  // does not stop the shortcut.
  const struct
  {
    int button;
    bool option;
  } cases[] = { { 0, false }, { 1, false }, { 2, false }, { 0, true } };
  for (const auto& c : cases)
  {
    SCOPED_TRACE("button " + std::to_string(c.button) + (c.option ? " with Option" : ""));
    Keys(true, true, c.option);
    gRootMessages.clear();
    const UINT down = Click(c.button, mKnobX, mKnobY);
    const WPARAM held[] = { MK_LBUTTON, MK_RBUTTON, MK_MBUTTON };
    // The same message at the same place in the host window's client area.
    EXPECT_EQ(gRootMessages,
              (std::vector<RootMessage> { { down, held[c.button], MAKELPARAM(mKnobX + kOffset, mKnobY + kOffset) } }));
    EXPECT_EQ(host.mCalls, std::vector<std::string> {}) << "no gesture: the knob saw neither press nor release";
    // After the shortcut, the host's query reports the threshold control, kThresholdParam + 2, as
    // the clicked control.
    EXPECT_EQ(ClickedControl(), kThresholdParam + 2);
    EXPECT_EQ(ClickedControl(), 0) << "answered once";
  }
}

TEST_F(EditorShortcutTest, ShortcutClickOnTheBackgroundSendsNothing)
{
  Keys(true, true, false);
  // (2, 2) lies on the editor's background, away from the knob.
  Click(0, 2, 2);
  EXPECT_TRUE(gRootMessages.empty());
  EXPECT_EQ(ClickedControl(), 0);
  EXPECT_TRUE(host.mCalls.empty());

  // The next ordinary click is whole: its release is not taken for the
  // shortcut's.
  Keys(false, false, false);
  Click(0, mKnobX, mKnobY);
  const std::string threshold = std::to_string(kThresholdParam + 2);
  ASSERT_FALSE(host.mCalls.empty());
  // A whole gesture: touch comes first and release comes last.
  EXPECT_EQ(host.mCalls.front(), "touch " + threshold);
  EXPECT_EQ(host.mCalls.back(), "release " + threshold);
}

TEST_F(EditorShortcutTest, WithoutBothKeysTheClickGoesToTheEditor)
{
  // Either key alone, with or without Option, and neither key: in every case the click must reach
  // the editor.
  const struct
  {
    bool control, command, option;
  } cases[] = { { true, false, false }, { false, true, false }, { true, false, true }, { false, true, true },
                { false, false, false } };
  const std::string threshold = std::to_string(kThresholdParam + 2);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.control ? "Control " : "") + (c.command ? "Command " : "") + (c.option ? "Option" : ""));
    Keys(c.control, c.command, c.option);
    gRootMessages.clear();
    host.mCalls.clear();
    Click(0, mKnobX, mKnobY);
    EXPECT_TRUE(gRootMessages.empty());
    ASSERT_FALSE(host.mCalls.empty());
    EXPECT_EQ(host.mCalls.front(), "touch " + threshold);
    EXPECT_EQ(host.mCalls.back(), "release " + threshold);
    // When the editor keeps the click, no clicked control is left for the host.
    EXPECT_EQ(ClickedControl(), 0);
  }
}
