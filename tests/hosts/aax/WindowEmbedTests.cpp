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
}  // namespace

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
