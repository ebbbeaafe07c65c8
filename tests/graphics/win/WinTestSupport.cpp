/*
 * Implements the Windows editor test bench: probe controls add one text line per mouse, wheel, key
 * or text call to a vector the fixture owns. A recording shell stores what each dialog, message
 * box and execute request was given, and answers from fields that tests set beforehand. A host
 * window logs key, owner-draw and button messages and can hand them back to another window. SetUp
 * builds a fresh IGraphicsWin with a background and two probes for each test, reusing one shared
 * host window. Open attaches the editor to that host and discards what opening recorded, and
 * TakeCalls and TakeLog hand over and empty the recorded lists.
 */
#include "tests/graphics/win/WinTestSupport.h"

#include <cstdio>
#include <cstring>

#include "framework/IParam.h"
#include "tests/graphics/TestSupport.h"

// ---------------------------------------------------------------- ProbeControl

ProbeControl::ProbeControl(IPlugBase* plug, IRECT rect, int paramIdx, std::vector<std::string>* log,
                           const char* name)
  : IControl(plug, rect, paramIdx), mLog(log), mName(name)
{
}

// Each entry starts with the probe's name, so the one shared log tells "a" and "b" apart, e.g. "a
// wheel 1".
void ProbeControl::Log(const std::string& what)
{
  mLog->push_back(mName + " " + what);
}

// Letters come in the fixed order L, R, S, C, A, so left with shift gives "LS"; a null state or
// one with nothing set gives "-".
static std::string Buttons(const IMouseState* m)
{
  std::string s;
  if (m && m->left) s += "L";
  if (m && m->right) s += "R";
  if (m && m->shift) s += "S";
  if (m && m->ctrl) s += "C";
  if (m && m->alt) s += "A";
  return s.empty() ? "-" : s;
}

void ProbeControl::OnMouseDown(int x, int y, IMouseState* mouse)
{
  Log("down " + std::to_string(x) + " " + std::to_string(y) + " " + Buttons(mouse));
  // The press is logged before the prompt opens, so the log shows it ahead of any text entry that
  // follows.
  if (mPromptOnPress) PromptUserInput();
}

void ProbeControl::OnMouseUp(int x, int y, IMouseState* mouse)
{
  Log("up " + std::to_string(x) + " " + std::to_string(y) + " " + Buttons(mouse));
}

void ProbeControl::OnMouseDrag(int x, int y, int dX, int dY, IMouseState* mouse)
{
  Log("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(dX) + " " + std::to_string(dY) +
      " " + Buttons(mouse));
}

void ProbeControl::OnMouseDblClick(int x, int y, IMouseState*)
{
  Log("dblclick " + std::to_string(x) + " " + std::to_string(y));
}

// Only the notch count is logged; the position and mouse state are ignored, so wheel tests check
// just which probe got it and how far.
void ProbeControl::OnMouseWheel(int, int, IMouseState*, int notches)
{
  Log("wheel " + std::to_string(notches));
}

// Returning mTakesKeys lets a test choose whether the key counts as handled here.
bool ProbeControl::OnKeyDown(int, int, IKeyCode key)
{
  Log("key " + std::to_string((int) key));
  return mTakesKeys;
}

void ProbeControl::OnTextEntryDone(const char* text)
{
  Log(std::string("text ") + text);
}

// ---------------------------------------------------------------- RecordingShell

bool RecordingShell::File(OPENFILENAMEA* ofn, const char* kind)
{
  // The kind is recorded first, so mCalls shows the dialog even when it is answered as cancelled.
  mCalls.push_back(kind);
  mStartName = ofn->lpstrFile ? ofn->lpstrFile : "";
  mInitialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
  mDefExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
  // Cleared on each call, so a dialog without a filter does not show the previous one's.
  mFilter.clear();
  if (const char* f = ofn->lpstrFilter)
  {
    // "a\0b\0\0" shown as "a|b|".
    while (*f)
    {
      mFilter += f;
      mFilter += "|";
      // Steps past the string and its terminator; the loop ends at the empty string that closes
      // the list.
      f += std::strlen(f) + 1;
    }
  }
  mFlags = ofn->Flags;
  // An empty mChosenFile answers as a cancel, and nothing is written back to the caller's buffer.
  if (mChosenFile.empty()) return false;
  // snprintf writes at most nMaxFile characters, terminator included, so a long chosen path is cut
  // short to fit the caller's buffer.
  std::snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", mChosenFile.c_str());
  return true;
}

bool RecordingShell::ColorDialog(CHOOSECOLORA* cc)
{
  mCalls.push_back("color");
  // Read before rgbResult is overwritten with the answer, so tests can check which colour the
  // dialog started from.
  mSeenInitial = cc->rgbResult;
  mSeenCustom0 = cc->lpCustColors ? cc->lpCustColors[0] : 0;
  // The hook gets the dialog's first message, as the real dialog sends it.
  HWND dlg = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The hook runs only when both a hook and a window exist; anything it does to the window's title
  // is read back next.
  if (cc->lpfnHook && dlg) cc->lpfnHook(dlg, WM_INITDIALOG, 0, (LPARAM) cc);
  char title[128] = {};
  if (dlg) GetWindowTextA(dlg, title, sizeof(title));
  // Stays empty when the window could not be created.
  mSeenTitle = title;
  if (dlg) DestroyWindow(dlg);
  if (!mColorOk) return false;
  // The custom slot is written only when the dialog answers OK, after the hook has run and the
  // window is gone.
  if (cc->lpCustColors) cc->lpCustColors[0] = mDefineCustom0;
  cc->rgbResult = mColorAnswer;
  return true;
}

int RecordingShell::MessageBoxText(HWND owner, const char* text, const char* caption, UINT type)
{
  mLastOwner = owner;
  // Null texts show as "(null)", so a box with no caption is still one readable entry, e.g. "box
  // Hi / (null) / 0".
  mCalls.push_back(std::string("box ") + (text ? text : "(null)") + " / " + (caption ? caption : "(null)") + " / " +
                   std::to_string(type));
  return mMessageAnswer;
}

INT_PTR RecordingShell::Execute(HWND, const char* verb, const char* file, int show)
{
  mCalls.push_back(std::string("execute ") + verb + " " + file + " " + std::to_string(show));
  return mExecuteAnswer;
}

// ---------------------------------------------------------------- host

HostWindow::HostWindow(int x, int y, int w, int h, DWORD style, HWND parent)
{
  // The class is registered once per process; every HostWindow, including those that tests make
  // themselves, reuses it.
  static ATOM sClass = 0;
  if (!sClass)
  {
    WNDCLASSA wc {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvTestHost";
    wc.hbrBackground = (HBRUSH) GetStockObject(BLACK_BRUSH);
    sClass = RegisterClassA(&wc);
  }
  // Passing this as the creation parameter lets Proc find the object from WM_NCCREATE onward.
  mWnd = CreateWindowExA(0, "OrvTestHost", "Host", style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), this);
}

HostWindow::~HostWindow()
{
  if (mWnd) DestroyWindow(mWnd);
}

LRESULT CALLBACK HostWindow::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // WM_NCCREATE carries the creation parameter; storing it in GWLP_USERDATA makes self non-null
  // for every later message, while earlier ones fall through to DefWindowProcA.
  if (msg == WM_NCCREATE)
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR) ((CREATESTRUCTA*) lParam)->lpCreateParams);
  HostWindow* self = (HostWindow*) GetWindowLongPtrA(hWnd, GWLP_USERDATA);
  if (self && (msg == WM_KEYDOWN || msg == WM_KEYUP))
  {
    self->mKeys.push_back(std::string(msg == WM_KEYDOWN ? "down " : "up ") + std::to_string((int) wParam) + " " +
                          std::to_string((long) lParam));
    // SendMessageA runs the target's handler before returning, so a test sees at once whether the
    // editor sends the same key back again.
    if (self->mSendKeysBackTo) SendMessageA(self->mSendKeysBackTo, msg, wParam, lParam);
    return 0;
  }
  if (self && (msg == WM_MEASUREITEM || msg == WM_DRAWITEM))
  {
    self->mOthers.push_back(std::string(msg == WM_MEASUREITEM ? "measure " : "draw ") +
                            std::to_string((unsigned long long) wParam) + " " +
                            std::to_string((long long) lParam));
    if (self->mSendOthersBackTo) SendMessageA(self->mSendOthersBackTo, msg, wParam, lParam);
    // Fixed, recognisable results let a test tell that the answer came from this host.
    return msg == WM_MEASUREITEM ? kMeasureAnswer : kDrawAnswer;
  }
  if (self && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN))
  {
    self->mOthers.push_back("press " + std::to_string(msg) + " " + std::to_string((unsigned long long) wParam) +
                            " " + std::to_string((int) (short) LOWORD(lParam)) + " " +
                            std::to_string((int) (short) HIWORD(lParam)));
    if (self->mSendOthersBackTo) SendMessageA(self->mSendOthersBackTo, msg, wParam, lParam);
    return 0;
  }
  // Clearing the pointer on the last message keeps any later message for this handle from reaching
  // the object.
  if (msg == WM_NCDESTROY) SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- fixture

HostWindow& WinEditorTest::SharedHost()
{
  // A function-local static, created on first use and kept for the whole run, so every test gets
  // the same host.
  static HostWindow sHost;
  return sHost;
}

void WinEditorTest::SetUp()
{
  ASSERT_NE(host.hwnd(), nullptr);
  // Clears what the previous test left on the shared host, including any hand-back target.
  host.mKeys.clear();
  host.mSendKeysBackTo = nullptr;
  host.mOthers.clear();
  host.mSendOthersBackTo = nullptr;
  // The plug-in made them doubles; their types are chosen anew here.
  plug.GetParam(1)->mType = kParamTypeNone;
  plug.GetParam(1)->InitInt("Steps", 1, 1, 4);
  plug.GetParam(2)->mType = kParamTypeNone;
  plug.GetParam(2)->InitEnum("Mode", 0, 3);
  plug.GetParam(2)->SetDisplayText(0, "A");
  plug.GetParam(2)->SetDisplayText(1, "B");
  plug.GetParam(2)->SetDisplayText(2, "C");
  // 200 by 100, the same size as the background control's rectangle.
  g = new IGraphicsWin(&plug, 200, 100, 0);
  // Uses the test executable's module, the one ClassRegistered queries.
  g->mModule = GetModuleHandleA(nullptr);
  g->SetShell(&shell);
  // Attached before the probes, so the background takes index 0.
  g->AttachControl(new CountingControl(&plug, IRECT(0, 0, 200, 100)));
  a = new ProbeControl(&plug, IRECT(10, 10, 60, 40), 0, &log, "a");
  // Index -1 gives b no parameter, which is why the tests expect its gestures to add no plug-in
  // calls.
  b = new ProbeControl(&plug, IRECT(100, 10, 150, 40), -1, &log, "b");
  g->AttachControl(a);
  g->AttachControl(b);
  plug.SetEditorGraphics(g);
  // Drops the calls made while setting up, so each test starts from an empty list.
  plug.mCalls.clear();
}

void WinEditorTest::TearDown()
{
  // g is only closed here, because plug owns it.
  if (g) g->CloseWindow();
}

HWND WinEditorTest::Open()
{
  HWND w = (HWND) g->OpenWindow(host.hwnd());
  // Discards what opening recorded, so a test sees only what it causes itself.
  plug.mCalls.clear();
  log.clear();
  return w;
}

std::vector<std::string> WinEditorTest::TakeCalls()
{
  std::vector<std::string> out;
  // Swapping hands over the list and empties it in one step, so two takes never return the same
  // entry.
  out.swap(plug.mCalls);
  return out;
}

std::vector<std::string> WinEditorTest::TakeLog()
{
  std::vector<std::string> out;
  out.swap(log);
  return out;
}
