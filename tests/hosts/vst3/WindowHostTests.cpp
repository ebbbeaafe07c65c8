// The module's editor in a real Windows host window: the view attached to a
// top-level window the host made, a screenshot compared with the off-screen
// picture, and clicks, drags and typing that reach the parameters through
// balanced gestures.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/lice/LICE_SysBitmap.h"
#include "platform/lice/lice.h"
#include "platform/vst3/IPlugView.h"
#include "tests/common/WinHostFrame.h"
#include "tests/graphics/GoldenImage.h"
#include "tests/hosts/vst3/HostFixture.h"
#include "tests/hosts/vst3/RecordingFrame.h"
#include "tests/hosts/vst3/RecordingHandler.h"

using namespace vst3host;

namespace
{
constexpr int kWidth = 800, kHeight = 600;

// What the window shows: a copy of its device context.
bool Capture(HWND w, LICE_IBitmap* out)
{
  LICE_SysBitmap dib(kWidth, kHeight);
  HDC src = GetDC(w);
  if (!src) return false;
  const bool ok = dib.getDC() && BitBlt(dib.getDC(), 0, 0, kWidth, kHeight, src, 0, 0, SRCCOPY) != FALSE;
  GdiFlush();
  ReleaseDC(w, src);
  if (!ok) return false;
  out->resize(kWidth, kHeight);
  const LICE_pixel* p = dib.getBits();
  for (int i = 0; i < kWidth * kHeight; ++i) out->getBits()[i] = p[i] | 0xff000000u;
  return true;
}

void Post(HWND w, UINT msg, WPARAM wParam, int x, int y)
{
  PostMessageA(w, msg, wParam, MAKELPARAM(x, y));
  Pump(60);
}

// Calls of the given kinds, in order ("begin", "perform", "end").
std::vector<std::string> Kinds(const std::vector<std::string>& calls)
{
  std::vector<std::string> out;
  for (const std::string& c : calls) out.push_back(c.substr(0, c.find(' ')));
  return out;
}

class Vst3WindowHost : public Vst3Host
{
protected:
  void SetUp() override
  {
    Vst3Host::SetUp();
    ASSERT_NE(mHost.hwnd(), nullptr);
    ASSERT_EQ(mController->setComponentHandler(&mHandler), kResultOk);
    mView = mController->createView("editor");
    ASSERT_NE(mView, nullptr);
    ASSERT_EQ(mView->setFrame(&mFrame), kResultOk);
    ASSERT_EQ(mView->isPlatformTypeSupported("HWND"), kResultTrue);
    ASSERT_EQ(mView->attached(mHost.hwnd(), "HWND"), kResultOk);
    mEditor = FindWindowExA(mHost.hwnd(), nullptr, "IPlugWndClass", nullptr);
    ASSERT_NE(mEditor, nullptr);
  }
  void TearDown() override
  {
    if (mView)
    {
      EXPECT_EQ(mView->removed(), kResultOk);
      EXPECT_FALSE(IsWindow(mEditor)) << "removed closes the editor window";
      EXPECT_EQ(mView->release(), 0u);
    }
    mController->setComponentHandler(nullptr);
    Vst3Host::TearDown();
  }

  HostFrameWindow mHost { "OrvVst3HostWindow", "Host", kWidth, kHeight };
  RecordingHandler mHandler;
  RecordingFrame mFrame;
  IPlugView* mView = nullptr;
  HWND mEditor = nullptr;
};
}  // namespace

TEST_F(Vst3WindowHost, TheEditorLooksLikeTheOffscreenPicture)
{
  ViewRect size {};
  ASSERT_EQ(mView->getSize(&size), kResultOk);
  EXPECT_EQ(size.right, kWidth);
  EXPECT_EQ(size.bottom, kHeight);
  EXPECT_EQ(GetParent(mEditor), mHost.hwnd());

  Pump(1000);  // the first ticks draw everything
  LICE_MemBitmap shot;
  ASSERT_TRUE(Capture(mEditor, &shot));
  const std::string path = std::string(ORV_SCREENSHOT_DIR) + "/vst3-editor.png";
  ASSERT_TRUE(LICE_WritePNG(path.c_str(), &shot, false)) << path;
  std::printf("screenshot: %s\n", path.c_str());

  // Text comes from GDI here and from FreeType off-screen: a small share of
  // pixels (the value texts) may differ.
  GoldenOptions opts;
  opts.channelTolerance = 3;
  opts.maxDifferingShare = 0.015;
  LICE_IBitmap* golden = LICE_LoadPNG(ORV_EDITOR_GOLDEN);
  ASSERT_NE(golden, nullptr) << ORV_EDITOR_GOLDEN;
  const GoldenStats stats = CompareImages(&shot, golden, opts);
  delete golden;
  EXPECT_TRUE(stats.sizeMatches);
  std::printf("differing pixels: %ld of %ld\n", stats.differing, stats.compared);
  EXPECT_LE((double) stats.differing, opts.maxDifferingShare * (double) stats.compared);
}

TEST_F(Vst3WindowHost, ClicksDragsAndTypingReachTheParameters)
{
  Pump(200);
  const double before = Plain(kThreshold);
  // Drag the threshold knob down (the big knob at 170, 108).
  Post(mEditor, WM_LBUTTONDOWN, MK_LBUTTON, 234, 130);
  Post(mEditor, WM_MOUSEMOVE, MK_LBUTTON, 234, 140);
  Post(mEditor, WM_MOUSEMOVE, MK_LBUTTON, 234, 160);
  Post(mEditor, WM_LBUTTONUP, 0, 234, 160);
  EXPECT_LT(Plain(kThreshold), before);
  std::vector<std::string> kinds = Kinds(mHandler.mCalls);
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), "begin");
  EXPECT_EQ(kinds.back(), "end");
  for (size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], "perform") << i;
  EXPECT_EQ(mHandler.mCalls.front(), "begin 0");

  // A click on the value text opens the box; a typed value and Return commit it.
  mHandler.mCalls.clear();
  Post(mEditor, WM_LBUTTONDOWN, MK_LBUTTON, 234, 174);
  Post(mEditor, WM_LBUTTONUP, 0, 234, 174);
  HWND box = FindWindowExA(mEditor, nullptr, "Edit", nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetFocus(), box);
  for (char c : std::string("-20x"))  // the letter is refused
    PostMessageA(box, WM_CHAR, (WPARAM) c, 1);
  PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
  Pump(2000, [&] { return !IsWindow(box); });
  EXPECT_FALSE(IsWindow(box));
  EXPECT_DOUBLE_EQ(Plain(kThreshold), -20.0);
  EXPECT_EQ(Kinds(mHandler.mCalls), (std::vector<std::string> { "begin", "end", "begin", "perform", "end" }));
  ASSERT_EQ(mHandler.mCalls.size(), 5u);
  EXPECT_EQ(mHandler.mCalls[3].substr(0, 10), "perform 0 ");
}
