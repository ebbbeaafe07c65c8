#pragma once
// The Windows editor's test bench: a host's top-level window, a recording
// plug-in with an IGraphicsWin on it, controls that log what reaches them, a
// message pump and a shell that records dialogs instead of showing them.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/win/IGraphicsWin.h"
#include "graphics/win/WinShell.h"
#include "tests/common/WinHostFrame.h"
#include "tests/graphics/RecordingPlug.h"

// Logs the mouse, wheel, key and text calls it gets.
class ProbeControl : public IControl
{
public:
  ProbeControl(IPlugBase* plug, IRECT rect, int paramIdx, std::vector<std::string>* log, const char* name);
  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  void OnMouseUp(int x, int y, IMouseState* mouse) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseState* mouse) override;
  void OnMouseDblClick(int x, int y, IMouseState* mouse) override;
  void OnMouseWheel(int x, int y, IMouseState* mouse, int notches) override;
  bool OnKeyDown(int x, int y, IKeyCode key) override;
  void OnTextEntryDone(const char* text) override;
  bool Draw(IGraphics*) override
  {
    ++mDraws;
    return true;
  }

  bool mTakesKeys = true;
  bool mPromptOnPress = false;  // opens the value prompt from a left press
  int mDraws = 0;

private:
  void Log(const std::string& what);
  std::vector<std::string>* mLog;
  std::string mName;
};

// Records the dialogs and the browser start; answers as scripted.
class RecordingShell : public WinShell
{
public:
  bool OpenFileDialog(OPENFILENAMEA* ofn) override { return File(ofn, "open"); }
  bool SaveFileDialog(OPENFILENAMEA* ofn) override { return File(ofn, "save"); }
  bool ColorDialog(CHOOSECOLORA* cc) override;
  int MessageBoxText(HWND owner, const char* text, const char* caption, UINT type) override;
  bool IsConnected() override
  {
    mCalls.push_back("connected?");
    return mConnected;
  }
  INT_PTR Execute(HWND owner, const char* verb, const char* file, int show) override;

  std::vector<std::string> mCalls;
  // File dialog: the path "chosen" (empty: cancelled) and what it was given.
  std::string mChosenFile;
  std::string mFilter, mDefExt, mInitialDir, mStartName;
  DWORD mFlags = 0;
  // Colour dialog: the answer, a custom colour to define, what it saw.
  bool mColorOk = true;
  COLORREF mColorAnswer = RGB(1, 2, 3);
  COLORREF mDefineCustom0 = 0;
  COLORREF mSeenCustom0 = 0;
  COLORREF mSeenInitial = 0;
  std::string mSeenTitle;
  // Message boxes: the answer; the owner of the last one.
  int mMessageAnswer = IDYES;
  HWND mLastOwner = nullptr;
  bool mConnected = true;
  INT_PTR mExecuteAnswer = 42;

private:
  bool File(OPENFILENAMEA* ofn, const char* kind);
};


// The host's window: counts the key messages that reach it.
class HostWindow
{
public:
  // Frameless by default, so window and client rectangles agree.
  HostWindow(int x = 300, int y = 200, int w = 400, int h = 300, DWORD style = WS_POPUP | WS_VISIBLE,
             HWND parent = nullptr);
  ~HostWindow();
  HWND hwnd() const { return mWnd; }

  std::vector<std::string> mKeys;  // "down 116 1", "up 116 1"
  // A host that hands every key it gets back to this window.
  HWND mSendKeysBackTo = nullptr;

  // Owner-draw messages ("measure 7 LPARAM", "draw 8 LPARAM") and button
  // presses ("press 513 1 x y") that reached it; it answers WM_MEASUREITEM
  // with kMeasureAnswer and WM_DRAWITEM with kDrawAnswer.
  static constexpr LRESULT kMeasureAnswer = 0x4D, kDrawAnswer = 0x44;
  std::vector<std::string> mOthers;
  // A host that hands each of those back to this window.
  HWND mSendOthersBackTo = nullptr;

private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND mWnd = nullptr;
};

// A 200 x 100 editor: background (index 0), probe "a" on parameter 0 at
// (10, 10, 60, 40), probe "b" without parameter at (100, 10, 150, 40),
// parameter 1 an int 1..4, parameter 2 an enum of three texts.
class WinEditorTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  HWND Open();
  HWND Editor() const { return g->mEditorWnd; }
  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(Editor(), msg, wParam, lParam); }
  LRESULT Mouse(UINT msg, int x, int y, WPARAM keys = 0) { return Send(msg, keys, MAKELPARAM(x, y)); }
  void Tick() { Send(WM_TIMER, IGraphicsWin::kRedrawTimerId, 0); }
  // Plug-in calls since the last take.
  std::vector<std::string> TakeCalls();
  std::vector<std::string> TakeLog();

  RecordingPlug plug { 4 };
  IGraphicsWin* g = nullptr;  // owned by plug
  ProbeControl* a = nullptr;
  ProbeControl* b = nullptr;
  std::vector<std::string> log;
  HostWindow& host = SharedHost();
  RecordingShell shell;

private:
  // One host window for every test: Wine takes its time to take one down.
  static HostWindow& SharedHost();
};
