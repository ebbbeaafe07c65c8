#pragma once
// Windows test hosts: a host's top-level window whose client area has a
// given size, and a message pump.
#include <windows.h>

#include <functional>

class HostFrameWindow
{
public:
  // The class is registered on first use of its name, with proc and the
  // stock black brush.
  HostFrameWindow(const char* className, const char* title, int clientW, int clientH, WNDPROC proc = DefWindowProcA,
                  DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 20, int y = 20);
  ~HostFrameWindow();
  HostFrameWindow(const HostFrameWindow&) = delete;
  HostFrameWindow& operator=(const HostFrameWindow&) = delete;

  HWND hwnd() const { return mWnd; }

private:
  HWND mWnd = nullptr;
};

// Processes the thread's messages for ms milliseconds, or until done() holds.
void Pump(int ms, const std::function<bool()>& done = nullptr);
