/*
 * Implements the Windows editor. The editor is a child window of a registered class whose
 * procedure passes messages to the IGraphicsWin stored in the window's user data. A frame timer
 * invalidates dirty areas and drives the text-entry state machine. The file also holds a
 * subclassed EDIT box for typed values, Win32 popup menus built from IPopupMenu trees, one tooltip
 * control, and dialogs reached through a replaceable WinShell. Class registration is counted
 * across the module's editors. Each OpenWindow must be matched by a CloseWindow or by the parent's
 * WM_DESTROY, so the count returns to zero and the class is unregistered, perhaps later if a
 * window still lingers.
 */
#include "graphics/win/IGraphicsWin.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windowsx.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "graphics/win/WinShell.h"
#include "platform/lice/LICE_PNGBitmap.h"
#include "platform/lice/lice.h"

namespace
{
// Open editor windows of this module; the class lives while this is above 0.
int sWndClassUsers = 0;
// Module whose class could not be unregistered when its count reached 0 (its
// last window was still being destroyed, with its parent); null when none.
HINSTANCE sWndClassLeftOver = nullptr;
// Set while a key goes on to the root window, which may send it back.
thread_local bool sForwardingKey = false;

// The user data is set in WM_CREATE and cleared on detach and on WM_NCDESTROY, so a window being
// torn down maps to null.
IGraphicsWin* ObjectOf(HWND hWnd)
{
  return hWnd ? (IGraphicsWin*) GetWindowLongPtrA(hWnd, GWLP_USERDATA) : nullptr;
}

RECT ToRECT(const IRECT& r)
{
  RECT out { r.L, r.T, r.R, r.B };
  return out;
}

// Sends a key message on to the editor window's root, once per key.
void ForwardKeyToRoot(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // When the root sends the key straight back to this window, the flag stops a second forward and
  // so ends the loop. A top-level editor (its own root) forwards nothing.
  HWND root = GetAncestor(hWnd, GA_ROOT);
  if (!root || root == hWnd || sForwardingKey) return;
  sForwardingKey = true;
  SendMessageA(root, msg, wParam, lParam);
  sForwardingKey = false;
}

// Set while a message goes on to the root window, which may send it back.
thread_local bool sForwardingToRoot = false;

// Sends a message to the editor window's root; false (nothing sent) when the
// window is its own root or the message came back from the root.
bool SendToRoot(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
  HWND root = GetAncestor(hWnd, GA_ROOT);
  if (!root || root == hWnd || sForwardingToRoot) return false;
  sForwardingToRoot = true;
  *result = SendMessageA(root, msg, wParam, lParam);
  sForwardingToRoot = false;
  return true;
}

bool IsChildStyle(HWND w)
{
  // True for a plain child window. An MDI child counts as not a child here, so Resize stops
  // climbing the parent chain at it.
  return (GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD) && !(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

void GrowWindow(HWND w, const RECT& r, int dW, int dH)
{
  // Keeps the position and z-order and adds dW and dH to the size in r, which must be read before
  // any growing.
  SetWindowPos(w, nullptr, 0, 0, r.right - r.left + dW, r.bottom - r.top + dH,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sets the colour dialog's title from the text handed in its custom data.
UINT_PTR CALLBACK ChooseColorHookProc(HWND dlg, UINT msg, WPARAM, LPARAM lParam)
{
  // lCustData carries the title that AskForColor passes. Answering 0 leaves the dialog's own
  // handling in place.
  if (msg == WM_INITDIALOG && lParam)
  {
    const CHOOSECOLORA* cc = (const CHOOSECOLORA*) lParam;
    if (const char* title = (const char*) cc->lCustData) SetWindowTextA(dlg, title);
  }
  return 0;
}
}  // namespace

// asyncAlt chooses the live key state over the state as of the current message. The high bit
// 0x8000 means the key is down.
IMouseState MouseStateFromWParam(WPARAM wParam, bool asyncAlt)
{
  const SHORT alt = asyncAlt ? GetAsyncKeyState(VK_MENU) : GetKeyState(VK_MENU);
  return IMouseState((wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0, (wParam & MK_SHIFT) != 0,
                     (wParam & MK_CONTROL) != 0, (alt & 0x8000) != 0);
}

// ---------------------------------------------------------------- construction

IGraphicsWin::IGraphicsWin(IPlugBase* plug, int width, int height, int fps)
  : IGraphics(plug, width, height, fps), mShell(WinShell::System())
{
}

// CloseWindow runs first so the class count drops. The custom colours are those AskForColor
// allocates.
IGraphicsWin::~IGraphicsWin()
{
  CloseWindow();
  delete[] mCustomColors;
}

void IGraphicsWin::SetShell(WinShell* shell)
{
  // A null shell brings back the system shell, so mShell is never null.
  mShell = shell ? shell : WinShell::System();
}

int IGraphicsWin::WndClassUsers()
{
  return sWndClassUsers;
}

// ---------------------------------------------------------------- pure rules

bool IGraphicsWin::KeyCodeFromVirtualKey(int vk, IKeyCode* key)
{
  // Virtual-key codes for digits and letters equal their ASCII characters, which the range tests
  // rely on. key may be null when only the test is wanted.
  int code = -1;
  switch (vk)
  {
    case VK_SPACE: code = kKeySpace; break;
    case VK_UP: code = kKeyUp; break;
    case VK_DOWN: code = kKeyDown; break;
    case VK_LEFT: code = kKeyLeft; break;
    case VK_RIGHT: code = kKeyRight; break;
    default:
      if (vk >= '0' && vk <= '9') code = kKeyDigit0 + (vk - '0');
      else if (vk >= 'A' && vk <= 'Z') code = kKeyLetterA + (vk - 'A');
  }
  if (code < 0) return false;
  if (key) *key = (IKeyCode) code;
  return true;
}

int IGraphicsWin::WheelNotches(WPARAM wParam)
{
  // Integer division truncates toward zero. Example: 240 gives 2, -120 gives -1, and a partial 60
  // gives 0.
  return GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
}

int IGraphicsWin::TimerPeriodMs(int fps)
{
  // Example: fps 0 becomes 25, giving 40 ms; fps 30 gives 33 ms; fps 2000 gives 0, raised to 1 ms.
  if (fps <= 0) fps = 25;
  const int ms = (int) (1000.0 / fps);
  return ms > 0 ? ms : 1;
}

bool IGraphicsWin::TextEntryCharPasses(int paramType, WPARAM ch)
{
  // Backspace always passes, so numeric boxes can still be edited. A parameter without a type
  // takes everything.
  if (ch == VK_BACK) return true;
  if (paramType == kParamTypeNone) return true;
  // Codes from 128 up are never digits or signs.
  if (ch >= 128) return false;
  const char c = (char) ch;
  if ((c >= '0' && c <= '9') || c == '-' || c == '+') return true;
  return paramType == kParamTypeDouble && c == '.';
}

void IGraphicsWin::MenuItemText(const char* text, int prefix, int i, char* out, int outSize)
{
  // snprintf truncates to outSize and always terminates. Example: prefix 3 with i 6 gives "007: "
  // followed by the text.
  if (!out || outSize <= 0) return;
  if (!text) text = "";
  const char* format = prefix == 1 ? "%1d: %s" : prefix == 2 ? "%02d: %s" : prefix == 3 ? "%03d: %s" : nullptr;
  if (format)
    std::snprintf(out, (size_t) outSize, format, i + 1, text);
  else
    std::snprintf(out, (size_t) outSize, "%s", text);
}

// Takes space-separated extensions. The first becomes the default extension, and all of them form
// one pattern. Example: "wav aif" gives defExt "wav" and the filter "*.wav;*.aif", a terminator,
// "*.wav;*.aif" again, and two terminators. The answer is false for empty input, for a first
// extension over 15 bytes or too big for defExt, or for a pattern over 126 bytes; defExt may
// already be written by then.
bool IGraphicsWin::BuildFileFilter(const char* extensions, char* filter, int filterSize, char* defExt,
                                   int defExtSize)
{
  constexpr int kMaxPattern = 126, kMaxDefExt = 15;
  char pattern[kMaxPattern + 1] = {};
  int n = 0;
  const char* p = extensions ? extensions : "";
  bool first = true;
  while (*p)
  {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* word = p;
    while (*p && *p != ' ') ++p;
    const int len = (int) (p - word);
    if (first)
    {
      if (len > kMaxDefExt || len + 1 > defExtSize) return false;
      std::memcpy(defExt, word, (size_t) len);
      defExt[len] = 0;
    }
    // Room for a ';' separator (not before the first entry), then "*." and the word.
    const int need = (first ? 0 : 1) + 2 + len;
    if (n + need > kMaxPattern) return false;
    if (!first) pattern[n++] = ';';
    pattern[n++] = '*';
    pattern[n++] = '.';
    std::memcpy(pattern + n, word, (size_t) len);
    n += len;
    first = false;
  }
  if (first) return false;
  // "pattern\0pattern\0\0": description and pattern.
  if (2 * (n + 1) + 1 > filterSize) return false;
  std::memcpy(filter, pattern, (size_t) n);
  filter[n] = 0;
  std::memcpy(filter + n + 1, pattern, (size_t) n);
  filter[2 * n + 1] = 0;
  filter[2 * n + 2] = 0;
  return true;
}

bool IGraphicsWin::IsWebAddress(const char* url)
{
  if (!url) return false;
  for (const char* scheme : { "http://", "https://" })
  {
    const size_t n = std::strlen(scheme);
    if (_strnicmp(url, scheme, n) == 0 && url[n] > ' ') return true;
  }
  return false;
}

// ---------------------------------------------------------------- window

bool IGraphicsWin::RegisterWndClass(HINSTANCE module)
{
  WNDCLASSA wc {};
  // CS_DBLCLKS makes the double-click messages arrive at all.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kWndClassName;
  // A window of an earlier registration still being destroyed keeps it alive.
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void IGraphicsWin::UnregisterWndClass(HINSTANCE module)
{
  // Fails while a window of the class still exists: tried again later.
  const bool gone = UnregisterClassA(kWndClassName, module) || GetLastError() == ERROR_CLASS_DOES_NOT_EXIST;
  // Only one left-over module is remembered; a success clears it.
  sWndClassLeftOver = gone ? nullptr : module;
}

void IGraphicsWin::UnregisterLeftOverWndClass()
{
  // Retried only when no editor window of the module is open.
  if (sWndClassUsers == 0 && sWndClassLeftOver) UnregisterWndClass(sWndClassLeftOver);
}

void* IGraphicsWin::OpenWindow(void* parentWnd)
{
  HWND parent = (HWND) parentWnd;
  mParentWnd = parent;
  int x = 0, y = 0, w = mWidth, h = mHeight;
  if (mEditorWnd)
  {
    RECT pr {}, wr {};
    GetWindowRect(parent, &pr);
    GetWindowRect(mEditorWnd, &wr);
    CloseWindow();
    x = wr.left - pr.left;
    y = wr.top - pr.top;
    w = wr.right - wr.left;
    h = wr.bottom - wr.top;
  }

  UnregisterLeftOverWndClass();
  // Only the first user registers the class. On failure the count is rolled back, so a later open
  // tries again.
  if (sWndClassUsers++ == 0 && !RegisterWndClass(mModule))
  {
    --sWndClassUsers;
    return nullptr;
  }
  // this travels in the creation parameter to WM_CREATE, which stores it. A WM_CREATE answering -1
  // also makes the result null.
  mEditorWnd = CreateWindowExA(0, kWndClassName, "IPlug", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                               mModule, this);
  if (!mEditorWnd)
  {
    if (--sWndClassUsers == 0) UnregisterWndClass(mModule);
    return nullptr;
  }
  // Marks everything dirty so the first timer tick paints the whole editor. Tooltips are switched
  // off when their control cannot be made.
  SetAllControlsDirty();
  if (mTooltipsOn && !CreateTooltipWindow()) mTooltipsOn = false;
  return mEditorWnd;
}

// Ends the press and the text entry while the window still exists, then stops the timer and clears
// the user data. From then on WndProc sends the window's messages, including the WM_DESTROY from
// CloseWindow, to DefWindowProcA. This is why the count drops only once.
HWND IGraphicsWin::DetachWindow()
{
  HWND wnd = mEditorWnd;
  if (!wnd) return nullptr;
  EndPress();
  EndTextEntry();
  DestroyTooltipWindow();
  KillTimer(wnd, kRedrawTimerId);
  SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
  mEditorWnd = nullptr;
  return wnd;
}

void IGraphicsWin::CloseWindow()
{
  HWND wnd = DetachWindow();
  // Null also after WM_DESTROY from the parent has already detached the window.
  if (!wnd)
  {
    // The window went with its parent; the class goes now that it is gone.
    UnregisterLeftOverWndClass();
    return;
  }
  DestroyWindow(wnd);
  if (--sWndClassUsers == 0) UnregisterWndClass(mModule);
}

bool IGraphicsWin::CopyToScreen(IRECT* area)
{
  // Always answers true, including when nothing is drawn. During WM_PAINT it draws into the paint
  // DC; otherwise it borrows the window's DC and releases it. The area's right and bottom edges
  // are treated as exclusive.
  if (!area || !mEditorWnd || !mBackBuffer) return true;
  HDC dc = mPaintDC ? mPaintDC : GetDC(mEditorWnd);
  if (!dc) return true;
  BitBlt(dc, area->L, area->T, area->R - area->L, area->B - area->T, mBackBuffer->getDC(), area->L, area->T,
         SRCCOPY);
  if (dc != mPaintDC) ReleaseDC(mEditorWnd, dc);
  return true;
}

void IGraphicsWin::Resize(int width, int height)
{
  // An unchanged size does nothing and leaves any text entry open. dW and dH are taken before
  // IGraphics::Resize changes mWidth and mHeight.
  if (width == mWidth && height == mHeight) return;
  EndTextEntry();
  const int dW = width - mWidth, dH = height - mHeight;
  IGraphics::Resize(width, height);
  if (!mEditorWnd) return;

  // All the rectangles are read before anything grows, so each window grows from its old size. The
  // parent counts only for a child-style editor, and the grandparent only for a child-style
  // parent.
  RECT wr {}, pr {}, gr {};
  GetWindowRect(mEditorWnd, &wr);
  HWND parent = nullptr, grand = nullptr;
  if (IsChildStyle(mEditorWnd) && (parent = GetParent(mEditorWnd)) != nullptr)
  {
    GetWindowRect(parent, &pr);
    if (IsChildStyle(parent) && (grand = GetParent(parent)) != nullptr) GetWindowRect(grand, &gr);
  }
  GrowWindow(mEditorWnd, wr, dW, dH);
  // Without a plug the API is taken as VST3. For VST3 and RTAS only the editor grows; for other
  // APIs the parent and grandparent grow by the same amount.
  const PlugAPI api = mPlug ? mPlug->GetAPI() : kAPIVST3;
  if (api != kAPIVST3 && api != kAPIRTAS)
  {
    if (parent) GrowWindow(parent, pr, dW, dH);
    if (grand) GrowWindow(grand, gr, dW, dH);
  }
  RECT all { 0, 0, mWidth, mHeight };
  InvalidateRect(mEditorWnd, &all, FALSE);
}

void IGraphicsWin::HideMouseCursor()
{
  // ShowCursor keeps a display counter. The flag keeps hides and shows paired one for one, and the
  // saved position is restored on show.
  if (mCursorIsHidden) return;
  POINT p {};
  GetCursorPos(&p);
  mSavedCursorX = p.x;
  mSavedCursorY = p.y;
  ShowCursor(FALSE);
  mCursorIsHidden = true;
}

void IGraphicsWin::ShowMouseCursor()
{
  if (!mCursorIsHidden) return;
  SetCursorPos(mSavedCursorX, mSavedCursorY);
  ShowCursor(TRUE);
  mCursorIsHidden = false;
}

// ---------------------------------------------------------------- messages

LRESULT CALLBACK IGraphicsWin::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // The object comes from CreateWindowExA's creation parameter, and answering -1 aborts the
  // creation. The redraw timer runs at the period derived from the editor's fps.
  if (msg == WM_CREATE)
  {
    const CREATESTRUCTA* cs = (const CREATESTRUCTA*) lParam;
    IGraphicsWin* obj = cs ? (IGraphicsWin*) cs->lpCreateParams : nullptr;
    if (!obj) return -1;
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR) obj);
    SetTimer(hWnd, kRedrawTimerId, (UINT) TimerPeriodMs(obj->mFPS), nullptr);
    SetFocus(hWnd);
    return 0;
  }
  if (msg == WM_NCDESTROY)
  {
    // The last message a window gets; clearing the user data here keeps later lookups from finding
    // the object.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
  IGraphicsWin* obj = ObjectOf(hWnd);
  // A window that is no longer the object's current editor, for example after reopening, gets
  // default handling.
  if (!obj || obj->mEditorWnd != hWnd) return DefWindowProcA(hWnd, msg, wParam, lParam);
  return obj->HandleMessage(hWnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // Only mouse messages carry coordinates here, and for WM_MOUSEWHEEL they are screen positions.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);

  // Messages that matter in every state.
  switch (msg)
  {
    case WM_DESTROY:
      // Destroyed by its parent rather than through CloseWindow.
      DetachWindow();
      if (--sWndClassUsers == 0) UnregisterWndClass(mModule);
      return 0;
    case WM_CLOSE:
      CloseWindow();
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press with a synthetic release. OnButtonUp
      // clears mPressActive before releasing, so its own capture change ends nothing.
      if ((HWND) lParam != hWnd) EndPress();
      return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    {
      // Owner-drawn items belong to the host's window in the RTAS modules.
      LRESULT result = 0;
      // Forwarded to the root whenever a shortcut callback is installed. The callback is not
      // called here.
      if (mShortcutKeysHeld && SendToRoot(hWnd, msg, wParam, lParam, &result)) return result;
      break;
    }
    default:
      break;
  }

  // While the box is being edited, an editor click only marks the entry for commit, and every
  // other message, timer ticks included, gets default handling. Redraws therefore pause until the
  // state leaves editing.
  if (mTextEntryWnd && mTextEntryState == kTextEntryEditing)
  {
    switch (msg)
    {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        // A click beside the box takes what was typed.
        mTextEntryState = kTextEntryCommit;
        return 0;
      default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
  }

  switch (msg)
  {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;

    case WM_PAINT:
    {
      PAINTSTRUCT ps;
      // mPaintDC is set only around Draw so that CopyToScreen paints into the paint DC. An empty
      // update area skips drawing, but EndPaint still runs.
      HDC dc = BeginPaint(hWnd, &ps);
      if (dc && ps.rcPaint.right > ps.rcPaint.left && ps.rcPaint.bottom > ps.rcPaint.top)
      {
        IRECT area(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
        mPaintDC = dc;
        Draw(&area);
        mPaintDC = nullptr;
      }
      EndPaint(hWnd, &ps);
      return 0;
    }

    case WM_KEYDOWN:
    {
      IKeyCode key;
      // A key the editor maps and handles at the cursor is consumed. Any other key goes on to the
      // root window and then to default handling.
      if (KeyCodeFromVirtualKey((int) wParam, &key))
      {
        POINT p {};
        GetCursorPos(&p);
        ScreenToClient(hWnd, &p);
        if (OnKeyDown(p.x, p.y, key)) return 0;
      }
      ForwardKeyToRoot(hWnd, msg, wParam, lParam);
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    case WM_KEYUP:
      ForwardKeyToRoot(hWnd, msg, wParam, lParam);
      return DefWindowProcA(hWnd, msg, wParam, lParam);

    case WM_TIMER:
      // Other timer ids are ignored.
      if (wParam == kRedrawTimerId) OnTimerTick();
      return 0;

    case WM_CTLCOLOREDIT:
    {
      // Colours come from the IText of the control being edited. The stock DC brush paints the box
      // background.
      if (!mEdControl) return 0;
      HDC dc = (HDC) wParam;
      const IColor& back = mEdControl->mText.mEntryBackColor;
      const IColor& fore = mEdControl->mText.mEntryTextColor;
      SetBkColor(dc, RGB(back.R, back.G, back.B));
      SetTextColor(dc, RGB(fore.R, fore.G, fore.B));
      SetBkMode(dc, OPAQUE);
      return (LRESULT) GetStockObject(DC_BRUSH);
    }

    case WM_MOUSEMOVE:
      OnMove(hWnd, x, y, wParam);
      return 0;

    // Right and middle double-clicks count as presses. The left double-click is handled separately
    // below.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      OnButtonDown(hWnd, msg, x, y, wParam);
      return 0;

    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnButtonUp(x, y, wParam);
      return 0;

    case WM_LBUTTONDBLCLK:
    {
      HideTooltip();
      // A double-click while the box is open commits it. Otherwise, when the editor takes the
      // double-click, a press starts with capture so the drag and release reach the control.
      if (mTextEntryWnd)
      {
        mTextEntryState = kTextEntryCommit;
        return 0;
      }
      IMouseState ms = MouseStateFromWParam(wParam, mAsyncAlt);
      if (OnMouseDblClick(x, y, &ms))
      {
        mPressActive = true;
        mPressX = x;
        mPressY = y;
        SetCapture(hWnd);
      }
      return 0;
    }

    case WM_MOUSEWHEEL:
    {
      // Turning the wheel while the box is open cancels the entry. The screen position is moved
      // into editor coordinates by subtracting the window's top-left corner.
      if (mTextEntryWnd)
      {
        mTextEntryState = kTextEntryCancel;
        return 0;
      }
      RECT r {};
      GetWindowRect(hWnd, &r);
      IMouseState ms = MouseStateFromWParam(GET_KEYSTATE_WPARAM(wParam), mAsyncAlt);
      OnMouseWheel(x - r.left, y - r.top, &ms, WheelNotches(wParam));
      return 0;
    }

    // Arrives after OnMove asked for hover tracking.
    case WM_MOUSEHOVER:
      ShowTooltip();
      return 0;

    case WM_MOUSELEAVE:
      HideTooltip();
      // Clearing the index lets the next move re-arm hover tracking for the same control.
      mTooltipControlIdx = -1;
      OnMouseOut();
      return 0;

    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

void IGraphicsWin::OnButtonDown(HWND hWnd, UINT msg, int x, int y, WPARAM wParam)
{
  // A click while the box is open commits it and starts no press.
  HideTooltip();
  if (mTextEntryWnd)
  {
    mTextEntryState = kTextEntryCommit;
    return;
  }
  SetFocus(hWnd);
  SetCapture(hWnd);
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
  // Only single presses go to the shortcut, not double-clicks, and only while the shortcut
  // callback reports its keys held.
  if (press && mShortcutKeysHeld && mShortcutKeysHeld())
  {
    // Not a press of the editor: the capture stays until the release, which
    // the editor swallows.
    HandToAutomationShortcut(hWnd, msg, x, y, wParam);
    return;
  }
  mPressActive = true;
  mPressX = x;
  mPressY = y;
  IMouseState ms = MouseStateFromWParam(wParam, mAsyncAlt);
  OnMouseDown(x, y, &ms);
}

// Moves the click from editor client coordinates into the root's client coordinates, using the
// editor's origin within the root. Example: an editor at (100, 40) in the root and a click at (10,
// 5) send (110, 45). Nothing is sent when no parameter lies under the point.
void IGraphicsWin::HandToAutomationShortcut(HWND hWnd, UINT msg, int x, int y, WPARAM wParam)
{
  HWND root = GetAncestor(hWnd, GA_ROOT);
  RECT r {};
  GetWindowRect(hWnd, &r);
  POINT p { r.left, r.top };
  if (root) ScreenToClient(root, &p);
  if (FindParamUnderPoint(x, y) < 0) return;
  LRESULT ignored = 0;
  SendToRoot(hWnd, msg, wParam, MAKELPARAM((WORD) (x + p.x), (WORD) (y + p.y)), &ignored);
}

void IGraphicsWin::OnButtonUp(int x, int y, WPARAM wParam)
{
  // Cleared first: releasing the capture reports a capture change.
  mPressActive = false;
  ReleaseCapture();
  IMouseState ms = MouseStateFromWParam(wParam, mAsyncAlt);
  OnMouseUp(x, y, &ms);
}

void IGraphicsWin::EndPress()
{
  // Does nothing without a press. Otherwise it reports a release with an empty mouse state at the
  // last press or drag position.
  if (!mPressActive) return;
  mPressActive = false;
  if (mEditorWnd && GetCapture() == mEditorWnd) ReleaseCapture();
  IMouseState none;
  OnMouseUp(mPressX, mPressY, &none);
}

void IGraphicsWin::OnMove(HWND hWnd, int x, int y, WPARAM wParam)
{
  IMouseState ms = MouseStateFromWParam(wParam, mAsyncAlt);
  // With a button down, only a captured drag with no box open reaches the controls. Other
  // button-down moves are dropped.
  if (wParam & (MK_LBUTTON | MK_RBUTTON))
  {
    if (GetCapture() == hWnd && !mTextEntryWnd)
    {
      mPressX = x;
      mPressY = y;
      OnMouseDrag(x, y, &ms);
    }
    return;
  }
  // Leave tracking is always requested. Hover tracking is added only when tooltips are on and the
  // pointer has moved onto a different control with an index of 0 or more.
  if (!OnMouseOver(x, y, &ms)) return;
  TRACKMOUSEEVENT tme {};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hWnd;
  tme.dwHoverTime = HOVER_DEFAULT;
  if (mTooltipsOn && mMouseOverIdx != mTooltipControlIdx)
  {
    mTooltipControlIdx = mMouseOverIdx;
    HideTooltip();
    if (mTooltipControlIdx >= 0) tme.dwFlags |= TME_HOVER;
  }
  TrackMouseEvent(&tme);
}

void IGraphicsWin::OnTimerTick()
{
  // Cancel ends the entry and Commit delivers it. Any other state (Painted) drops back to Idle, so
  // the tick after a painted redraw skips drawing.
  if (mTextEntryWnd && mTextEntryState != kTextEntryIdle)
  {
    if (mTextEntryState == kTextEntryCancel)
      EndTextEntry();
    else if (mTextEntryState == kTextEntryCommit)
      CommitTextEntry();
    else
      mTextEntryState = kTextEntryIdle;
    return;
  }
  IRECT area;
  if (!IsDirty(&area)) return;
  RECT r = ToRECT(area);
  InvalidateRect(mEditorWnd, &r, FALSE);
  // The box's area is validated again so the redraw does not paint over the edit box.
  if (mTextEntryWnd && mEdControl)
  {
    RECT box = ToRECT(mEdControl->mRect);
    ValidateRect(mEditorWnd, &box);
    UpdateWindow(mEditorWnd);
    mTextEntryState = kTextEntryPainted;
    return;
  }
  UpdateWindow(mEditorWnd);
}

// ---------------------------------------------------------------- text entry

void IGraphicsWin::CreateTextEntry(IControl* control, IText* text, IRECT* area, const char* initialText,
                                   IParam* param)
{
  // Only one box at a time, and only with an open window. Near alignment maps to left, far to
  // right, and anything else to centre.
  if (!control || !text || !area || mTextEntryWnd || !mEditorWnd) return;
  DWORD align = text->mAlignment == IText::kAlignNear ? ES_LEFT
              : text->mAlignment == IText::kAlignFar  ? ES_RIGHT
                                                      : ES_CENTER;
  // Single line, so centred and right-aligned boxes scroll too.
  HWND box = CreateWindowExA(0, "EDIT", initialText ? initialText : "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | align,
                             area->L, area->T, area->R - area->L + 1, area->B - area->T + 1, mEditorWnd,
                             (HMENU) (INT_PTR) kTextEntryId, mModule, nullptr);
  if (!box) return;
  mTextEntryWnd = box;
  mTextEntryFont = CreateFontA(text->mPixelSize, 0, 0, 0, text->mFontStyle == IText::kStyleBold ? FW_BOLD : FW_DONTCARE,
                               text->mFontStyle == IText::kStyleItalic ? TRUE : FALSE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, text->mFaceName);
  if (mTextEntryFont) SendMessageA(box, WM_SETFONT, (WPARAM) mTextEntryFont, FALSE);
  int limit = control->mTextEntryMaxLen;
  // A limit of 0 or less, or one over the buffer, becomes the buffer size less one.
  // CommitTextEntry can therefore always read the whole text.
  if (limit <= 0 || limit > kTextEntryBufSize - 1) limit = kTextEntryBufSize - 1;
  SendMessageA(box, EM_LIMITTEXT, (WPARAM) limit, 0);
  // Selecting everything lets the first keystroke replace the initial text.
  SendMessageA(box, EM_SETSEL, 0, -1);
  SetFocus(box);
  // Subclassing happens after SetFocus, so that first focus message reaches the box's own
  // procedure and the state stays Idle.
  mTextEntryDefProc = (WNDPROC) SetWindowLongPtrA(box, GWLP_WNDPROC, (LONG_PTR) TextEntryProc);
  mEdControl = control;
  mEdParam = param;
  mTextEntryState = kTextEntryIdle;
}

void IGraphicsWin::CancelTextEntry()
{
  // Only marks the entry; the next timer tick ends it.
  mTextEntryState = kTextEntryCancel;
}

void IGraphicsWin::CommitTextEntry()
{
  if (!mTextEntryWnd) return;
  // Zeroed and cut at the length the box reports.
  char text[kTextEntryBufSize] = {};
  LRESULT n = SendMessageA(mTextEntryWnd, WM_GETTEXT, (WPARAM) sizeof(text), (LPARAM) text);
  if (n < 0) n = 0;
  if (n > kTextEntryBufSize - 1) n = kTextEntryBufSize - 1;
  text[n] = 0;
  // The control and parameter are saved before EndTextEntry clears them. A parameter gets the text
  // through SetControlFromTextEntry; otherwise the control gets OnTextEntryDone.
  IControl* control = mEdControl;
  IParam* param = mEdParam;
  EndTextEntry();
  if (!control) return;
  if (param)
    SetControlFromTextEntry(control, param, text);
  else
    control->OnTextEntryDone(text);
}

void IGraphicsWin::EndTextEntry()
{
  HWND box = mTextEntryWnd;
  if (box)
  {
    // The original procedure is restored and the handle cleared before destroying, so the destroy
    // messages bypass HandleTextEntryMessage. Calling this with no box open only resets the
    // fields.
    if (mTextEntryDefProc) SetWindowLongPtrA(box, GWLP_WNDPROC, (LONG_PTR) mTextEntryDefProc);
    mTextEntryWnd = nullptr;
    DestroyWindow(box);
  }
  if (mTextEntryFont)
  {
    DeleteObject(mTextEntryFont);
    mTextEntryFont = nullptr;
  }
  mTextEntryWnd = nullptr;
  mEdControl = nullptr;
  mEdParam = nullptr;
  mTextEntryDefProc = nullptr;
  mTextEntryState = kTextEntryIdle;
}

LRESULT CALLBACK IGraphicsWin::TextEntryProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // The object is found through the parent's user data. A box that is no longer the current one
  // gets DefWindowProcA.
  IGraphicsWin* obj = ObjectOf(GetParent(hWnd));
  if (!obj || obj->mTextEntryWnd != hWnd || !obj->mTextEntryDefProc) return DefWindowProcA(hWnd, msg, wParam, lParam);
  return obj->HandleTextEntryMessage(hWnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleTextEntryMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // Every message to the box hides the tooltip. Focus changes set the state and still reach the
  // box's own procedure.
  HideTooltip();
  switch (msg)
  {
    case WM_SETFOCUS:
      mTextEntryState = kTextEntryEditing;
      break;
    case WM_KILLFOCUS:
      mTextEntryState = kTextEntryCommit;
      break;
    case WM_GETDLGCODE:
      // Return and Escape belong to the box, also in a host's dialog.
      return CallWindowProcA(mTextEntryDefProc, hWnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN)
      {
        mTextEntryState = kTextEntryCommit;
        return 0;
      }
      if (wParam == VK_ESCAPE)
      {
        mTextEntryState = kTextEntryCancel;
        return 0;
      }
      break;
    case WM_CHAR:
      // Characters are filtered only when the entry edits a parameter; free text takes everything.
      if (mEdParam && !TextEntryCharPasses(mEdParam->Type(), wParam)) return 0;
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 1)
      {
        mTextEntryState = kTextEntryCommit;
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(mTextEntryDefProc, hWnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- popup menus

HMENU IGraphicsWin::BuildMenu(IPopupMenu* menu, int* nextId)
{
  // Each menu reserves a block of ids, one per item and including separators and submenu holders,
  // before recursing into its submenus. Example: three top items where item 1 holds two items give
  // top ids 0 to 2 and submenu ids 3 to 4. A leaf's id is base + i.
  if (!menu || !nextId) return nullptr;
  HMENU h = CreatePopupMenu();
  if (!h) return nullptr;
  const int base = *nextId;
  const int n = menu->GetNItems();
  *nextId += n;
  for (int i = 0; i < n; ++i)
  {
    IPopupMenuItem* item = menu->GetItem(i);
    if (item->GetIsSeparator())
    {
      AppendMenuA(h, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const char* raw = item->GetText();
    // Sixteen extra bytes hold the numbering prefix.
    std::vector<char> text(std::strlen(raw) + 16);
    MenuItemText(raw, menu->GetPrefix(), i, text.data(), (int) text.size());
    if (IPopupMenu* sub = item->GetSubmenu())
    {
      if (HMENU subMenu = BuildMenu(sub, nextId)) AppendMenuA(h, MF_POPUP | MF_STRING, (UINT_PTR) subMenu, text.data());
      continue;
    }
    UINT flags = MF_STRING;
    // Disabled items are greyed; inactive items are disabled without greying.
    if (item->GetFlags() & IPopupMenuItem::kItemDisabled) flags |= MF_GRAYED;
    if (item->GetFlags() & IPopupMenuItem::kItemInactive) flags |= MF_DISABLED;
    if (item->GetFlags() & IPopupMenuItem::kItemChecked) flags |= MF_CHECKED;
    AppendMenuA(h, flags, (UINT_PTR) (base + i), text.data());
  }
  return h;
}

// Walks in the same order as BuildMenu, so nextId must start at 0 as it does there. Example with
// the menus above: id 4 misses the top block 0 to 2, hits the submenu block 3 to 4, and gives
// itemIdx 1.
IPopupMenu* IGraphicsWin::FindMenuForId(int id, int* itemIdx, int* nextId, IPopupMenu* menu)
{
  if (!menu || !nextId) return nullptr;
  const int base = *nextId;
  *nextId += menu->GetNItems();
  if (id >= base && id < *nextId)
  {
    if (itemIdx) *itemIdx = id - base;
    return menu;
  }
  for (int i = 0; i < menu->GetNItems(); ++i)
    if (IPopupMenu* sub = menu->GetItem(i)->GetSubmenu())
      if (IPopupMenu* found = FindMenuForId(id, itemIdx, nextId, sub)) return found;
  return nullptr;
}

IPopupMenu* IGraphicsWin::CreateIPopupMenu(IPopupMenu* menu, IRECT* area)
{
  if (!menu || !mEditorWnd) return nullptr;
  // The press that opened the menu gets no release: end its gesture now.
  EndPress();
  mCaptureIdx = mLastMouseX = mLastMouseY = -1;
  int nextId = 0;
  HMENU h = BuildMenu(menu, &nextId);
  if (!h) return nullptr;
  // The menu opens at the bottom-left of area in screen coordinates; a null area opens it at the
  // editor's origin.
  POINT p { area ? area->L : 0, area ? area->B : 0 };
  ClientToScreen(mEditorWnd, &p);
  HWND owner = mEditorWnd;
  IPopupMenu* result = nullptr;
  // Without TPM_RETURNCMD the choice is posted as WM_COMMAND to the owner, so it is collected
  // right away. A high word of 0 marks a menu command.
  if (TrackPopupMenu(h, 0, p.x, p.y, 0, owner, nullptr))
  {
    MSG m;
    if (PeekMessageA(&m, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(m.wParam) == 0)
    {
      int itemIdx = -1, counter = 0;
      result = FindMenuForId(LOWORD(m.wParam), &itemIdx, &counter, menu);
      if (result) result->SetChosenItemIdx(itemIdx);
    }
  }
  // DestroyMenu also frees the submenus attached to h. Afterwards the whole editor is invalidated.
  DestroyMenu(h);
  if (mEditorWnd)
  {
    RECT all { 0, 0, mWidth, mHeight };
    InvalidateRect(mEditorWnd, &all, FALSE);
  }
  return result;
}

// ---------------------------------------------------------------- tooltips

bool IGraphicsWin::CreateTooltipWindow()
{
  INITCOMMONCONTROLSEX icc {};
  icc.dwSize = sizeof(icc);
  icc.dwICC = ICC_TAB_CLASSES;
  if (!InitCommonControlsEx(&icc)) return false;
  // One topmost tooltip with a single tool: the editor window itself. TTF_SUBCLASS lets the
  // tooltip watch the editor's mouse messages. A failed tool registration destroys the control.
  mTooltipWnd = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mEditorWnd, nullptr, mModule, nullptr);
  if (!mTooltipWnd) return false;
  SetWindowPos(mTooltipWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  TOOLINFOA ti {};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = mEditorWnd;
  ti.uId = (UINT_PTR) mEditorWnd;
  if (!SendMessageA(mTooltipWnd, TTM_ADDTOOLA, 0, (LPARAM) &ti))
  {
    DestroyTooltipWindow();
    return false;
  }
  return true;
}

void IGraphicsWin::DestroyTooltipWindow()
{
  if (mTooltipWnd) DestroyWindow(mTooltipWnd);
  mTooltipWnd = nullptr;
  mTooltipShown = false;
  mTooltipControlIdx = -1;
}

void IGraphicsWin::SetTooltipText(const char* text)
{
  // HideTooltip passes null text here.
  if (!mTooltipWnd) return;
  TOOLINFOA ti {};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.hwnd = mEditorWnd;
  ti.uId = (UINT_PTR) mEditorWnd;
  ti.lpszText = (char*) text;
  SendMessageA(mTooltipWnd, TTM_UPDATETIPTEXTA, 0, (LPARAM) &ti);
}

void IGraphicsWin::ShowTooltip()
{
  if (!mTooltipWnd) return;
  IControl* c = GetControl(mTooltipControlIdx);
  if (!c || !c->mTooltip || !*c->mTooltip) return;
  // The zeroed buffer keeps the text terminated when strncpy cuts it at kMaxTooltipLen.
  char text[kMaxTooltipLen + 1] = {};
  std::strncpy(text, c->mTooltip, kMaxTooltipLen);
  SetTooltipText(text);
  mTooltipShown = true;
}

void IGraphicsWin::HideTooltip()
{
  if (!mTooltipShown) return;
  SetTooltipText(nullptr);
  mTooltipShown = false;
}

// ---------------------------------------------------------------- dialogs, folders, web page

void IGraphicsWin::GetModuleFolder(HMODULE module, WDL_String* path)
{
  if (!path) return;
  // The result keeps its trailing backslash and is empty on failure. Example: "C:\Host\host.exe"
  // gives "C:\Host\". A null module means the host's executable.
  path->Set("");
  char buf[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(module, buf, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;  // failed or cut short
  const char* slash = std::strrchr(buf, '\\');
  if (slash && slash[1]) path->Set(buf, (int) (slash - buf + 1));
}

void IGraphicsWin::GetHostFolder(WDL_String* path)
{
  GetModuleFolder(nullptr, path);
}

void IGraphicsWin::GetPluginFolder(WDL_String* path)
{
  if (!path) return;
  // Without a module, GetModuleFolder would answer the host's folder, so the result is empty
  // instead.
  if (!mModule)
  {
    path->Set("");
    return;
  }
  GetModuleFolder(mModule, path);
}

void IGraphicsWin::GetDesktopFolder(WDL_String* path)
{
  if (!path) return;
  char buf[MAX_PATH + 1] = {};
  if (SHGetSpecialFolderPathA(nullptr, buf, CSIDL_DESKTOP, FALSE))
    path->Set(buf, MAX_PATH);
  else
    path->Set("");
}

void IGraphicsWin::GetAppDataFolder(WDL_String* path, bool allUsers)
{
  if (!path) return;
  char buf[MAX_PATH + 1] = {};
  // allUsers picks the shared application-data folder; otherwise the local one of the current
  // user.
  if (SHGetFolderPathA(nullptr, allUsers ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                       buf) == S_OK)
    path->Set(buf, MAX_PATH);
  else
    path->Set("");
}

void IGraphicsWin::GetUserDataFolder(WDL_String* path)
{
  GetAppDataFolder(path, false);
}

void IGraphicsWin::AskForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions)
{
  // file carries the initial name in and the chosen path out. Action 1 saves, with an overwrite
  // prompt; any other action opens a file that must exist.
  if (!file) return;
  if (!mEditorWnd)
  {
    file->Set("");
    return;
  }
  char fileName[MAX_PATH] = {};
  std::strncpy(fileName, file->Get(), MAX_PATH - 1);
  WDL_String localFolder;
  // A missing folder uses a local one, so the caller receives no folder. An empty folder starts at
  // the desktop.
  if (!folder) folder = &localFolder;
  if (!folder->GetLength()) GetDesktopFolder(folder);

  // 2 * 127 + 1 bytes fit the longest filter BuildFileFilter accepts. Bad extensions give an empty
  // result without showing a dialog.
  char filter[2 * 127 + 1] = {};
  char defExt[16] = {};
  const bool withFilter = extensions && *extensions;
  if (withFilter && !BuildFileFilter(extensions, filter, (int) sizeof(filter), defExt, (int) sizeof(defExt)))
  {
    file->Set("");
    return;
  }

  OPENFILENAMEA ofn {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = mEditorWnd;
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = folder->Get();
  if (withFilter)
  {
    ofn.lpstrFilter = filter;
    ofn.lpstrDefExt = defExt;
  }
  // The host's working directory stays where it was.
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
              (action == 1 ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const bool ok = action == 1 ? mShell->SaveFileDialog(&ofn) : mShell->OpenFileDialog(&ofn);
  fileName[MAX_PATH - 1] = 0;
  if (!ok || !fileName[0])
  {
    file->Set("");
    return;
  }
  // On success the folder becomes the chosen file's directory, with its trailing backslash. A
  // cancel or empty name leaves the folder alone and empties file.
  if (const char* sep = std::strrchr(fileName, '\\')) folder->Set(fileName, (int) (sep - fileName + 1));
  file->Set(fileName);
}

bool IGraphicsWin::AskForColor(IColor* color, const char* title)
{
  if (!color || !mEditorWnd) return false;
  // The custom colours are allocated on first use and kept for the editor's lifetime, so they
  // persist between calls. Only R, G and B change; other colour fields are left as they were.
  if (!mCustomColors) mCustomColors = new COLORREF[16]();
  CHOOSECOLORA cc {};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = mEditorWnd;
  cc.rgbResult = RGB(color->R, color->G, color->B);
  cc.lpCustColors = mCustomColors;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  cc.lCustData = (LPARAM) title;
  cc.lpfnHook = ChooseColorHookProc;
  if (!mShell->ColorDialog(&cc)) return false;
  color->R = GetRValue(cc.rgbResult);
  color->G = GetGValue(cc.rgbResult);
  color->B = GetBValue(cc.rgbResult);
  return true;
}

bool IGraphicsWin::OpenURL(const char* url, const char* windowTitle, const char* confirmText, const char* errorText)
{
  // Only http and https addresses open, after an optional confirmation. Declining the confirmation
  // answers false without the error box. Success needs a connection and an Execute result above
  // 32.
  if (IsWebAddress(url))
  {
    if (confirmText && mShell->MessageBoxText(mEditorWnd, confirmText, windowTitle, MB_YESNO) != IDYES) return false;
    if (mShell->IsConnected() && mShell->Execute(mEditorWnd, "open", url, SW_SHOWNORMAL) > 32) return true;
  }
  if (errorText) mShell->MessageBoxText(mEditorWnd, errorText, windowTitle, MB_OK);
  return false;
}

bool IGraphicsWin::GetClipboardText(WDL_String* text)
{
  if (!text) return false;
  text->Set("");
  // text is emptied first. Empty clipboard text answers true with "". The clipboard is closed on
  // every path once opened.
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr)) return false;
  bool ok = false;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
  {
    if (const wchar_t* w = (const wchar_t*) GlobalLock(h))
    {
      // Bounded by the block's size, not by a terminator it may lack.
      const size_t units = wcsnlen(w, GlobalSize(h) / sizeof(wchar_t));
      if (units == 0)
        ok = true;
      else if (units <= (size_t) INT_MAX)
      {
        const int len = WideCharToMultiByte(CP_UTF8, 0, w, (int) units, nullptr, 0, nullptr, nullptr);
        if (len > 0)
        {
          // One zeroed extra byte terminates the result, because conversion with an explicit
          // length writes no terminator.
          std::vector<char> buf((size_t) len + 1, 0);
          if (WideCharToMultiByte(CP_UTF8, 0, w, (int) units, buf.data(), len, nullptr, nullptr) > 0)
          {
            text->Set(buf.data());
            ok = true;
          }
        }
      }
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return ok;
}

HWND IGraphicsWin::FindHostMainWnd()
{
  // A cached window the host has since destroyed is looked for again.
  if (mHostMainWnd && !IsWindow(mHostMainWnd)) mHostMainWnd = nullptr;
  if (mHostMainWnd) return mHostMainWnd;
  if (!mParentWnd || !IsWindow(mParentWnd)) return nullptr;
  // Climbs from the parent to the top of the chain and caches the result. The owner may be null
  // when no parent window is known.
  HWND w = mParentWnd;
  while (HWND up = GetParent(w)) w = up;
  mHostMainWnd = w;
  return w;
}

int IGraphicsWin::ShowMessage(const char* text, const char* caption, int type)
{
  // type goes through as MessageBox flags, and the MessageBox result comes back.
  return mShell->MessageBoxText(FindHostMainWnd(), text, caption, (UINT) type);
}

LICE_IBitmap* IGraphicsWin::LoadBitmapResource(int id, const char* fileName)
{
  const char* ext = fileName ? std::strrchr(fileName, '.') : nullptr;
  // Only names ending in ".png" (any case) load. fileName only decides the type; the data is the
  // module's "PNG" resource with this id, and anything under 8 bytes is refused.
  if (!ext || _stricmp(ext + 1, "png") != 0) return nullptr;
  if (!mModule) return nullptr;
  HRSRC res = FindResourceA(mModule, MAKEINTRESOURCEA(id), "PNG");
  if (!res) return nullptr;
  const DWORD size = SizeofResource(mModule, res);
  if (size < 8 || size > (DWORD) INT_MAX) return nullptr;
  HGLOBAL mem = LoadResource(mModule, res);
  const void* data = mem ? LockResource(mem) : nullptr;
  if (!data) return nullptr;
  // The resource stays mapped with the module; its pixels are decoded on first draw.
  return LICE_PNGBitmap::FromMemory(data, (int) size);
}
