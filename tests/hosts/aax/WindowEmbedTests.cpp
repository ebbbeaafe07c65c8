// The module's editor in a real Windows host frame: the view container hands
// over a top-level window of the host, the editor opens as its child, and
// clicks on parameter controls are offered to the host with their modifier
// bits before the editor sees them.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/aax/AAX_IEffectGUI.h"
#include "tests/common/WinHostFrame.h"
#include "tests/hosts/aax/HostFixture.h"

namespace aaxhost
{
namespace
{
constexpr int kWidth = 800, kHeight = 600;

void Click(HWND w, int x, int y, WPARAM keys)
{
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(x, y + 30));
  SendMessageA(w, WM_LBUTTONUP, keys, MAKELPARAM(x, y + 30));
}

// The Alt key as the thread's key state holds it (what GetKeyState reads).
void SetThreadAlt(bool down)
{
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_MENU] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

// The Alt key as the keyboard holds it (what GetAsyncKeyState reads); the
// key message it queues is not processed until the thread pumps.
void SendAlt(bool down)
{
  INPUT in {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = VK_MENU;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof(in));
}

// Takes the thread's key messages out of its queue without dispatching them
// (an Alt press and release would open the frame's menu mode), for ms milliseconds.
void DrainKeys(int ms)
{
  const DWORD end = GetTickCount() + (DWORD) ms;
  MSG msg;
  while ((int) (end - GetTickCount()) > 0)
  {
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {
    }
    Sleep(1);
  }
}

// The host's frame window, an instance and its editor object initialised,
// as the host makes them.
struct HostEditor
{
  HostEditor(const AAXHostEffectDescriptor* effect, const AAXHostComponentDescriptor* component)
    : frame("OrvAAXHostWindow", "Pro Tools", kWidth, kHeight), inst(effect, component),
      gui(effect->CreateEffectGUI())
  {
    if (gui && inst.IsReady()) initResult = gui->Initialize(inst.mEffect);
  }
  bool Ready() const { return frame.hwnd() && inst.IsReady() && gui && initResult == AAX_SUCCESS; }

  HostFrameWindow frame;
  AAXHostInstance inst;
  std::unique_ptr<AAX_IEffectGUI> gui;
  AAX_Result initResult = AAX_ERROR_NULL_OBJECT;
};
}  // namespace

// A window that is gone cannot take the editor: the host hears it, and a
// real window afterwards still does.
TEST_F(AAXHost, EditorInAWindowThatIsGoneIsReported)
{
  HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(gone, nullptr);
  ASSERT_TRUE(DestroyWindow(gone));
  HostEditor h(Effect(), Component(k32));
  ASSERT_TRUE(h.Ready());

  RecordingViewContainer lost, real;
  lost.mWindow = gone;
  real.mWindow = h.frame.hwnd();
  EXPECT_EQ(h.gui->SetViewContainer(&lost), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(h.gui->SetViewContainer(&real), AAX_SUCCESS);
  Pump(50);
  EXPECT_NE(GetWindow(h.frame.hwnd(), GW_CHILD), nullptr);
  EXPECT_EQ(h.gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(GetWindow(h.frame.hwnd(), GW_CHILD), nullptr);
}

// In the host's frame a click reads the Alt key as the keyboard holds it at
// the click, not as the thread's key state last saw it.
TEST_F(AAXHost, ClickReadsTheAltKeyOfTheKeyboard)
{
  HostEditor h(Effect(), Component(k32));
  ASSERT_TRUE(h.Ready());
  RecordingViewContainer container;
  container.mWindow = h.frame.hwnd();
  container.mMouseDownAnswer = AAX_SUCCESS;  // the host takes every click
  ASSERT_EQ(h.gui->SetViewContainer(&container), AAX_SUCCESS);
  Pump(120);
  HWND editor = GetWindow(h.frame.hwnd(), GW_CHILD);
  ASSERT_NE(editor, nullptr);

  // The threshold control: the first click the host is offered for parameter "1".
  int x = -1, y = -1;
  for (int py = 10; py < kHeight && x < 0; py += 40)
    for (int px = 10; px < kWidth && x < 0; px += 40)
    {
      container.mCalls.clear();
      Click(editor, px, py, 0);
      if (!container.mCalls.empty() && container.mCalls.back() == "mousedown 1 0")
      {
        x = px;
        y = py;
      }
    }
  ASSERT_GE(x, 0) << "no click reached the threshold control";

  struct Row
  {
    const char* what;
    bool threadAlt, keyboardAlt;
    const char* offered;  // ctrl (8), alt (4)
  };
  const Row rows[] = {
    {"no Alt", false, false, "mousedown 1 8"},
    {"Alt held on the keyboard, not yet seen by the thread", false, true, "mousedown 1 12"},
    {"Alt in the thread's state, released on the keyboard", true, false, "mousedown 1 8"},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.what);
    if (r.keyboardAlt) SendAlt(true);
    SetThreadAlt(r.threadAlt);
    container.mCalls.clear();
    Click(editor, x, y, MK_CONTROL);
    if (r.keyboardAlt) SendAlt(false);
    DrainKeys(30);
    SetThreadAlt(false);
    EXPECT_EQ(container.mCalls, std::vector<std::string>({r.offered}));
  }
  EXPECT_TRUE(h.inst.mAutomation.mCalls.empty());
  ASSERT_EQ(h.gui->SetViewContainer(nullptr), AAX_SUCCESS);
}

TEST_F(AAXHost, EditorOpensInTheHostsWindow)
{
  HostFrameWindow frame("OrvAAXHostWindow", "Pro Tools", kWidth, kHeight);
  ASSERT_NE(frame.hwnd(), nullptr);
  AAXHostInstance inst(Effect(), Component(k32));
  ASSERT_TRUE(inst.IsReady());
  std::unique_ptr<AAX_IEffectGUI> gui(Effect()->CreateEffectGUI());
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(gui->Initialize(inst.mEffect), AAX_SUCCESS);
  AAX_Point size;
  EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, (float) kHeight);
  EXPECT_EQ(size.horz, (float) kWidth);

  RecordingViewContainer container;
  container.mWindow = frame.hwnd();
  container.mModifiers = 0x20;
  container.mMouseDownAnswer = AAX_SUCCESS;  // the host takes every click
  ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  Pump(120);
  HWND editor = GetWindow(frame.hwnd(), GW_CHILD);
  ASSERT_NE(editor, nullptr);
  RECT r {};
  GetClientRect(editor, &r);
  EXPECT_EQ(r.right - r.left, kWidth);
  EXPECT_EQ(r.bottom - r.top, kHeight);

  // Ctrl-clicks over the whole editor: every click on a parameter control
  // reaches the host with ctrl (8) and the host's own bit, none changes a value.
  const std::vector<char> before = inst.SaveChunk();
  int thresholdX = -1, thresholdY = -1;
  for (int y = 10; y < kHeight; y += 40)
    for (int x = 10; x < kWidth; x += 40)
    {
      const size_t n = container.mCalls.size();
      Click(editor, x, y, MK_CONTROL);
      if (container.mCalls.size() > n && container.mCalls.back() == "mousedown 1 40" && thresholdX < 0)
      {
        thresholdX = x;
        thresholdY = y;
      }
    }
  ASSERT_FALSE(container.mCalls.empty());
  for (const std::string& call : container.mCalls)
  {
    EXPECT_EQ(call.rfind("mousedown ", 0), 0u) << call;
    EXPECT_EQ(call.substr(call.size() - 3), " 40") << call;
  }
  ASSERT_GE(thresholdX, 0) << "no click reached the threshold control";
  EXPECT_EQ(ChunkValues(inst.SaveChunk()), ChunkValues(before));
  EXPECT_TRUE(inst.mAutomation.mCalls.empty());

  // A click the host leaves to the editor is a gesture of the parameter.
  container.mMouseDownAnswer = 1;
  container.mModifiers = 0;
  Click(editor, thresholdX, thresholdY, MK_SHIFT);
  EXPECT_EQ(container.mCalls.back(), "mousedown 1 1");
  ASSERT_GE(inst.mAutomation.mCalls.size(), 2u);
  EXPECT_EQ(inst.mAutomation.mCalls.front(), "touch 1");
  EXPECT_EQ(inst.mAutomation.mCalls.back(), "release 1");

  // Clearing the container closes the child window; a new one reopens it.
  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  Pump(50);
  EXPECT_EQ(GetWindow(frame.hwnd(), GW_CHILD), nullptr);
  ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  EXPECT_NE(GetWindow(frame.hwnd(), GW_CHILD), nullptr);
  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  gui.reset();
}
}  // namespace aaxhost
