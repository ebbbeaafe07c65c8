// The editor in a real host window under Wine: view hooks, the child
// window's placement, attach and detach, and the resize token.
#include <gtest/gtest.h>

#include <windows.h>

#include "adapters/rtas/IPlugProcess.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "platform/rtas/CNoResourceView.h"
#include "tests/hosts/rtas/HostFixture.h"

namespace
{
// The host's plug-in window: a top-level window with the given client size.
class HostWindow
{
public:
  HostWindow(int clientW, int clientH)
  {
    WNDCLASSA wc {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RTASTestHost";
    RegisterClassA(&wc);
    RECT r = { 0, 0, clientW, clientH };
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    mWnd = CreateWindowA("RTASTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left, r.bottom - r.top,
                         nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~HostWindow()
  {
    if (mWnd) DestroyWindow(mWnd);
  }
  HWND mWnd = nullptr;
};

HWND ChildOf(HWND parent)
{
  return FindWindowExA(parent, nullptr, "IPlugLocal", nullptr);
}
}  // namespace

class EditorTest : public RTASHostTest
{
protected:
  CEffectProcessRTAS* Process()
  {
    CEffectProcessRTAS* p = Insert(FourCC("EFN5"));
    Rect r;
    if (p) p->GetEditorRect(&r);
    return p;
  }
  void Attach(CProcess* p, HostWindow& w, int port)
  {
    host.mPortWindows[(void*) (intptr_t) port] = w.mWnd;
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
  ASSERT_EQ(nr->NumSubviews(), 1);
  const Rect& sub = nr->GetSubview(0)->GetRect();
  EXPECT_EQ(sub.right, 800);
  EXPECT_EQ(sub.bottom, 600);
}

TEST_F(EditorTest, ChildWindowSitsAtTheBottomCentredAcrossTheHostWindow)
{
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
    ASSERT_NE(w.mWnd, nullptr);
    Attach(p, w, 1);
    HWND child = ChildOf(w.mWnd);
    ASSERT_NE(child, nullptr);
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, w.mWnd, (POINT*) &r, 2);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    EXPECT_TRUE((style & WS_CHILD) && (style & WS_VISIBLE));
    char title[32] = {};
    GetWindowTextA(child, title, sizeof(title));
    EXPECT_STREQ(title, "IPlugCustomUI");
    EXPECT_EQ((HMODULE) GetWindowLongPtrA(child, GWLP_HINSTANCE), GetModuleHandleA("DravoltOrvandel.dll"));
    EXPECT_EQ((HGDIOBJ) GetClassLongPtrA(child, GCLP_HBRBACKGROUND), GetStockObject(BLACK_BRUSH));
    EXPECT_NE(FindWindowExA(child, nullptr, "IPlugWndClass", nullptr), nullptr) << "the editor window inside";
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
  HWND child = ChildOf(first.mWnd);
  ASSERT_NE(child, nullptr);
  Attach(p, second, 2);
  EXPECT_FALSE(IsWindow(child)) << "the first child window is closed";
  HWND child2 = ChildOf(second.mWnd);
  ASSERT_NE(child2, nullptr);
  p->SetPlugInPort(nullptr);
  EXPECT_FALSE(IsWindow(child2));
  p->SetPlugInPort(nullptr);  // a second detach has nothing to close
  Attach(p, first, 1);
  EXPECT_NE(ChildOf(first.mWnd), nullptr) << "opens again";
  p->SetPlugInPort(nullptr);

  // A port the host cannot turn into a window opens nothing and throws nothing.
  p->SetPlugInPort((GrafPtr) (intptr_t) 99);
  p->SetPlugInPort(nullptr);
}

TEST_F(EditorTest, ResizeRequestClosesTheWindowAndSendsTheToken)
{
  CEffectProcessRTAS* p = Process();
  ASSERT_NE(p, nullptr);
  HostWindow w(800, 600);
  Attach(p, w, 1);
  HWND child = ChildOf(w.mWnd);
  ASSERT_NE(child, nullptr);
  auto* process = dynamic_cast<IPlugProcess*>(p);
  ASSERT_NE(process, nullptr);
  host.mCalls.clear();
  process->GetPlug()->RequestEditorResize(800, 600);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(host.mCalls, std::vector<std::string> { "token" });
  ASSERT_EQ(host.mLastToken.size(), 38u);
  EXPECT_EQ(std::memcmp(host.mLastToken.data() + 4, "VTES", 4), 0) << "'SETV' in host byte order";
  Attach(p, w, 1);
  EXPECT_NE(ChildOf(w.mWnd), nullptr) << "the host's next port shows it again";
  p->SetPlugInPort(nullptr);
}
