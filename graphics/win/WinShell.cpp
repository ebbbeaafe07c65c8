/*
 * Each call passes its arguments straight to the matching Win32 function, turning a FALSE result
 * into false.
 */
#include "graphics/win/WinShell.h"

#include <shellapi.h>
#include <wininet.h>

bool WinShell::OpenFileDialog(OPENFILENAMEA* ofn)
{
  return GetOpenFileNameA(ofn) != FALSE;
}

bool WinShell::SaveFileDialog(OPENFILENAMEA* ofn)
{
  return GetSaveFileNameA(ofn) != FALSE;
}

bool WinShell::ColorDialog(CHOOSECOLORA* cc)
{
  return ChooseColorA(cc) != FALSE;
}

int WinShell::MessageBoxText(HWND owner, const char* text, const char* caption, UINT type)
{
  return MessageBoxA(owner, text, caption, type);
}

bool WinShell::IsConnected()
{
  DWORD flags = 0;
  // Only whether a connection is reported matters; the flags are ignored.
  return InternetGetConnectedState(&flags, 0) != FALSE;
}

INT_PTR WinShell::Execute(HWND owner, const char* verb, const char* file, int show)
{
  // The HINSTANCE result is cast to an integer so callers can compare it with 32.
  return (INT_PTR) ShellExecuteA(owner, verb, file, nullptr, nullptr, show);
}

WinShell* WinShell::System()
{
  // A function-local static: every caller shares one instance, built on first use.
  static WinShell sSystem;
  return &sSystem;
}
