/*
 * Creates a host-like top-level window and runs a polling message loop for tests. The window class
 * is registered only when its name is not yet known to this module.
 */
#include "tests/common/WinHostFrame.h"

HostFrameWindow::HostFrameWindow(const char* className, const char* title, int clientW, int clientH, WNDPROC proc,
                                 DWORD style, int x, int y)
{
  WNDCLASSA wc {};
  // When the name is already registered, the existing class is kept and the proc given here is not
  // used.
  if (!GetClassInfoA(GetModuleHandleA(nullptr), className, &wc))
  {
    wc = WNDCLASSA {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    wc.hbrBackground = (HBRUSH) GetStockObject(BLACK_BRUSH);
    RegisterClassA(&wc);
  }
  RECT r { 0, 0, clientW, clientH };
  // This turns the wanted client size into the outer window size, borders and caption included,
  // for this style.
  AdjustWindowRect(&r, style, FALSE);
  mWnd = CreateWindowExA(0, className, title, style, x, y, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HostFrameWindow::~HostFrameWindow()
{
  if (mWnd) DestroyWindow(mWnd);
}

void Pump(int ms, const std::function<bool()>& done)
{
  const DWORD end = GetTickCount() + (DWORD) ms;
  // The signed difference stays correct when the tick count wraps around.
  while ((LONG) (end - GetTickCount()) > 0)
  {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // done is checked after each full drain of the queue; Sleep(2) keeps the wait from spinning.
    if (done && done()) return;
    Sleep(2);
  }
}
