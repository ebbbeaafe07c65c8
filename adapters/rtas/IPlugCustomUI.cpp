/*
 * Hosts the editor in a plain Win32 child window inside the host's plug-in window. The constructor
 * registers the window class and, for an IPlugProcess, picks up its effect and graphics. GetRect
 * fills mEditorRect from the graphics size, and Open reads that rectangle to place the child at
 * the bottom of the parent's client area. Open then attaches the graphics to the child while the
 * plug-in's resource file is current. Close detaches the graphics before it destroys the child.
 */
#include "adapters/rtas/IPlugCustomUI.h"

#include "adapters/rtas/IPlugProcess.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "graphics/IGraphics.h"
#include "graphics/win/IGraphicsWin.h"
#include "platform/rtas/DAEHost.h"

namespace
{
// Registration and window creation both use this name, so every instance in the process shares one
// class.
constexpr const char* kClassName = "IPlugLocal";

// The host's automation shortcut: Control and Command held (Option may be too).
bool AutomationKeysHeld()
{
  return DAEHost::IsKeyDown(kHostKeyControl) && DAEHost::IsKeyDown(kHostKeyCommand);
}
}  // namespace

IPlugCustomUI::IPlugCustomUI(ProcessInterface* process) : mProcess(process)
{
  mModuleHandle = (HINSTANCE) process->GetModuleHandle();
  // For any other process, mPlug and mGraphics stay null, so GetRect reports a 0 by 0 editor and
  // Open makes an empty child.
  if (auto* p = dynamic_cast<IPlugProcess*>(process))
  {
    mPlug = p->GetPlug();
    mGraphics = p->GetGraphics();
  }
  if (auto* win = dynamic_cast<IGraphicsWin*>(mGraphics)) win->SetAutomationShortcut(&AutomationKeysHeld);
  RegisterWindowClass();
}

IPlugCustomUI::~IPlugCustomUI()
{
  // Only forgets the pointers; the child window is destroyed by Close alone.
  mProcess = nullptr;
  mParentWnd = mChildWnd = nullptr;
  mPlug = nullptr;
  mGraphics = nullptr;
}

LRESULT CALLBACK IPlugCustomUI::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // The child handles no message itself; every message gets the default handling.
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool IPlugCustomUI::RegisterWindowClass()
{
  mWndClass = WNDCLASSEXA {};
  mWndClass.cbSize = sizeof(WNDCLASSEXA);
  mWndClass.style = CS_HREDRAW | CS_VREDRAW;
  mWndClass.lpfnWndProc = WndProc;
  mWndClass.hInstance = mModuleHandle;
  mWndClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  mWndClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The stock brush: the class may outlive this object and is never unregistered.
  mWndClass.hbrBackground = (HBRUSH) GetStockObject(BLACK_BRUSH);
  mWndClass.lpszMenuName = nullptr;
  mWndClass.lpszClassName = kClassName;
  // The atom is 0 when another instance registered the class first, yet that case still counts as
  // success.
  mClassAtom = RegisterClassExA(&mWndClass);
  if (mClassAtom) return true;
  const DWORD err = GetLastError();
  if (err == ERROR_CLASS_ALREADY_EXISTS) return true;
  mParentWnd = nullptr;
  throw (unsigned long) err;
}

bool IPlugCustomUI::Open(void* hostWindow, int16_t, int16_t)
{
  // Keeps at most one child window per editor host.
  if (mChildWnd) Close();
  mParentWnd = (HWND) hostWindow;
  if (!mParentWnd) return false;

  // A right edge of 0 means the rectangle was never fetched; with no graphics it stays 0 and is
  // fetched again on each Open.
  if (mEditorRect[2] == 0) GetRect(nullptr, nullptr, nullptr, nullptr);
  RECT client {};
  GetClientRect(mParentWnd, &client);
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  const int w = mEditorRect[2] - mEditorRect[0], h = mEditorRect[3] - mEditorRect[1];
  // Example: client 800x600 and editor 500x300 give x = (800 - 500) / 2 = 150 and y = 600 - 300 =
  // 300. An editor wider or taller than the client gets a negative offset.
  const int x = (w == cw) ? mEditorRect[0] : (cw - w) / 2;
  const int y = ch - h;

  mChildWnd = CreateWindowExA(0, kClassName, "IPlugCustomUI", WS_CHILD | WS_VISIBLE, x, y, w, h, mParentWnd,
                              nullptr, mModuleHandle, nullptr);
  if (!mChildWnd)
  {
    const DWORD err = GetLastError();
    mParentWnd = nullptr;
    mModuleHandle = nullptr;
    throw (unsigned long) err;
  }
  ShowWindow(mChildWnd, SW_SHOWNORMAL);
  InvalidateRect(mChildWnd, nullptr, FALSE);
  UpdateWindow(mChildWnd);

  // The resource file is switched only around the graphics attach and then restored.
  const int16_t previous = mProcess->UseResourceFile();
  if (mGraphics)
  {
    mGraphics->OpenWindow((void*) mChildWnd);
    if (mPlug) mPlug->OnEditorOpened();
  }
  mProcess->RestoreResourceFile(previous);
  return true;
}

bool IPlugCustomUI::Close()
{
  if (!mChildWnd) return false;
  // The graphics lets go of the child before the handle becomes invalid.
  if (mGraphics) mGraphics->CloseWindow();
  const bool destroyed = DestroyWindow(mChildWnd) != 0;
  mChildWnd = nullptr;
  return destroyed;
}

void IPlugCustomUI::Draw(int16_t, int16_t, int16_t, int16_t)
{
  // The host's rectangle is ignored; marking every control dirty redraws the whole editor.
  if (mGraphics) mGraphics->SetAllControlsDirty();
}

void IPlugCustomUI::GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom)
{
  // Recomputed on each call, with the origin always at 0,0; sizes above 32767 wrap when cast to
  // int16_t.
  mEditorRect[0] = 0;
  mEditorRect[1] = 0;
  mEditorRect[2] = mGraphics ? mGraphics->Width() : 0;
  mEditorRect[3] = mGraphics ? mGraphics->Height() : 0;
  if (left) *left = (int16_t) mEditorRect[0];
  if (top) *top = (int16_t) mEditorRect[1];
  if (right) *right = (int16_t) mEditorRect[2];
  if (bottom) *bottom = (int16_t) mEditorRect[3];
}

void IPlugCustomUI::ChooseControl(int16_t, int16_t, int32_t* index)
{
  // Always reports control 0, so no control is ever under the point.
  if (index) *index = 0;
}
