#pragma once
// The editor in a Win32 child window of class "IPlugWndClass" inside a window
// the host adapter supplies: redraw from a window timer, mouse, wheel and
// keys turned into the editor's calls, a single-line text-entry box, popup
// menus, tooltips, dialogs, folders, the clipboard and the module's "PNG"
// image resources. Every call runs on the thread that opened the window.
#include <windows.h>

#include "graphics/IGraphics.h"
#include "graphics/IKeyCode.h"
#include "graphics/IMouseState.h"

class WinShell;

// Pending action of an open text entry, read by the timer tick.
enum TextEntryState
{
  kTextEntryIdle = 0,     // nothing pending
  kTextEntryEditing = 1,  // the box has the focus; the editor window stands aside
  kTextEntryPainted = 2,  // the last tick repainted around the box; the next one skips
  kTextEntryCancel = 3,   // the next tick ends the entry without committing
  kTextEntryCommit = 4,   // the next tick commits and ends the entry
};

// Buttons and modifiers of a mouse message's key-state word; alt from the
// thread's key state, or with asyncAlt from the key's physical state now.
IMouseState MouseStateFromWParam(WPARAM wParam, bool asyncAlt = false);

class IGraphicsWin : public IGraphics
{
public:
  static constexpr UINT_PTR kRedrawTimerId = 2;
  static constexpr int kTextEntryId = 99;
  static constexpr int kTextEntryBufSize = 32;  // committed text: at most 31 characters
  static constexpr int kMaxTooltipLen = 79;
  static constexpr const char* kWndClassName = "IPlugWndClass";

  IGraphicsWin(IPlugBase* plug, int width, int height, int fps = 0);
  ~IGraphicsWin() override;

  // ---- Window
  // Creates the editor window as a child of parent (an HWND); it, or null.
  // An open window moves to the new parent, keeping its place and size.
  void* OpenWindow(void* parentWnd) override;
  using IGraphics::OpenWindow;
  // Destroys the tooltip and editor windows; an open text entry ends
  // uncommitted first. Safe in any state.
  void CloseWindow() override;
  bool IsWindowOpen() override { return mEditorWnd != nullptr; }
  void* GetWindow() override { return mEditorWnd; }
  bool CopyToScreen(IRECT* area) override;
  void Resize(int width, int height) override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void UpdateTooltips() override {}

  // ---- Text entry, menus, tooltips
  void CreateTextEntry(IControl* control, IText* text, IRECT* area, const char* initialText,
                       IParam* param) override;
  void CancelTextEntry() override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* area) override;
  // Numbers the items of the menu tree from *nextId (see FindMenuForId).
  HMENU BuildMenu(IPopupMenu* menu, int* nextId);
  // The menu holding command id and the item's index there; null for none.
  static IPopupMenu* FindMenuForId(int id, int* itemIdx, int* nextId, IPopupMenu* menu);
  void ShowTooltip();
  void HideTooltip();

  // ---- Dialogs, folders, web page, clipboard, images
  const char* GetDrawingAPIName() override { return "Windows GDI"; }
  int ShowMessage(const char* text, const char* caption, int type) override;
  void GetHostFolder(WDL_String* path) override;
  void GetPluginFolder(WDL_String* path) override;
  void GetDesktopFolder(WDL_String* path) override;
  void GetAppDataFolder(WDL_String* path, bool allUsers) override;
  void GetUserDataFolder(WDL_String* path) override;
  void AskForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions) override;
  bool AskForColor(IColor* color, const char* title) override;
  // Opens only http and https addresses.
  bool OpenURL(const char* url, const char* windowTitle, const char* confirmText,
               const char* errorText) override;
  bool GetClipboardText(WDL_String* text) override;
  LICE_IBitmap* LoadBitmapResource(int id, const char* fileName) override;
  HWND FindHostMainWnd();

  // ---- Window procedures
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TextEntryProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // ---- Pure rules, shared with the tests
  // The editor's key for a virtual-key code; false for keys passed on.
  static bool KeyCodeFromVirtualKey(int vk, IKeyCode* key);
  // Whole wheel notches of a WM_MOUSEWHEEL key-state word, toward zero.
  static int WheelNotches(WPARAM wParam);
  // Redraw period in milliseconds for a frame rate (25 when not positive).
  static int TimerPeriodMs(int fps);
  // Whether a typed character reaches a box editing a parameter of this type.
  static bool TextEntryCharPasses(int paramType, WPARAM ch);
  // The shown text of menu item i (from 0) under a numbering prefix.
  static void MenuItemText(const char* text, int prefix, int i, char* out, int outSize);
  // The file dialog's filter ("desc\0pattern\0\0") and default extension
  // from blank-separated extensions; false when they do not fit.
  static bool BuildFileFilter(const char* extensions, char* filter, int filterSize, char* defExt,
                              int defExtSize);
  // Folder part of a module's path with its backslash; empty when none.
  static void GetModuleFolder(HMODULE module, WDL_String* path);
  // Whether url is an http or https address.
  static bool IsWebAddress(const char* url);
  // Number of open editor windows of this module.
  static int WndClassUsers();

  // Replaces the dialogs, message boxes and browser start (null: the system's).
  void SetShell(WinShell* shell);

  // ---- Automation shortcut (RTAS modules)
  // Whether the host reports the shortcut's keys held.
  using ShortcutKeysQuery = bool (*)();
  // With a query set, WM_DRAWITEM and WM_MEASUREITEM go on to the root window,
  // and a press while the query answers true is handed to the root window
  // for the parameter under it instead of to the controls. Null (the
  // default) leaves both to the editor as in every other module.
  void SetAutomationShortcut(ShortcutKeysQuery keysHeld) { mShortcutKeysHeld = keysHeld; }

  // ---- Alt key (AAX modules read it asynchronously)
  void SetAsyncAltKey(bool async) { mAsyncAlt = async; }

  HINSTANCE mModule = nullptr;
  HWND mEditorWnd = nullptr;
  HWND mTextEntryWnd = nullptr;
  HWND mTooltipWnd = nullptr;
  IControl* mEdControl = nullptr;
  IParam* mEdParam = nullptr;
  WNDPROC mTextEntryDefProc = nullptr;
  int mTextEntryState = kTextEntryIdle;
  bool mTooltipShown = false;
  int mTooltipControlIdx = -1;
  COLORREF* mCustomColors = nullptr;
  HWND mParentWnd = nullptr;
  HWND mHostMainWnd = nullptr;

private:
  LRESULT HandleMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleTextEntryMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnTimerTick();
  void OnButtonDown(HWND hWnd, UINT msg, int x, int y, WPARAM wParam);
  // The press at (x, y) to the root window, at the same place there, when a
  // parameter control lies under it; the controls see neither it nor its release.
  void HandToAutomationShortcut(HWND hWnd, UINT msg, int x, int y, WPARAM wParam);
  void OnButtonUp(int x, int y, WPARAM wParam);
  void OnMove(HWND hWnd, int x, int y, WPARAM wParam);
  // Leaves the window: entry, press, tooltip, timer and object pointer.
  HWND DetachWindow();
  // Closes a press whose release will not come (capture lost, menu).
  void EndPress();
  void CommitTextEntry();
  void EndTextEntry();
  bool CreateTooltipWindow();
  void DestroyTooltipWindow();
  void SetTooltipText(const char* text);
  static bool RegisterWndClass(HINSTANCE module);
  static void UnregisterWndClass(HINSTANCE module);
  // Unregisters a class left registered by a window destroyed with its
  // parent, once no editor window is open.
  static void UnregisterLeftOverWndClass();

  WinShell* mShell = nullptr;
  ShortcutKeysQuery mShortcutKeysHeld = nullptr;
  bool mAsyncAlt = false;
  HFONT mTextEntryFont = nullptr;
  HDC mPaintDC = nullptr;      // the device context of the paint in progress
  bool mPressActive = false;   // a press reached the editor and its release has not
  int mPressX = 0, mPressY = 0;
};
