#pragma once
// The calls of the editor window that leave the editor: the common dialogs,
// message boxes, starting a program for a web address and the connection
// check. The editor reaches them only through this class, so a test can put
// a recording one in their place and no test opens a browser or waits on a
// dialog.
#include <windows.h>
#include <commdlg.h>

class WinShell
{
public:
  virtual ~WinShell() = default;

  // GetOpenFileNameA / GetSaveFileNameA: modal; true when the user confirmed.
  virtual bool OpenFileDialog(OPENFILENAMEA* ofn);
  virtual bool SaveFileDialog(OPENFILENAMEA* ofn);
  // ChooseColorA: modal; true when the user confirmed.
  virtual bool ColorDialog(CHOOSECOLORA* cc);
  // MessageBoxA: modal; the button pressed (IDYES, IDOK, ...), 0 on failure.
  virtual int MessageBoxText(HWND owner, const char* text, const char* caption, UINT type);
  // InternetGetConnectedState: whether the system reports a connection.
  virtual bool IsConnected();
  // ShellExecuteA: the system's handler for file (the browser for an
  // address); a value above 32 means it started.
  virtual INT_PTR Execute(HWND owner, const char* verb, const char* file, int show);

  // The one that calls the system.
  static WinShell* System();
};
