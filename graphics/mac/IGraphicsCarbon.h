#pragma once
// Shows an IGraphicsMac editor in a Carbon window the host owns: a user pane
// of the editor's size, the pane's and window's events turned into the
// editor's mouse and key dispatch, a redraw timer at the editor's frame rate,
// help tags as tooltips, and the Carbon popup menu and text entry.
#include <cstdint>
#include "platform/mac/Carbon.h"

class IControl;
class IGraphicsMac;
class IParam;
class IPopupMenu;
struct IRECT;
struct IText;

class IGraphicsCarbon
{
public:
  IGraphicsCarbon(IGraphicsMac* editor, WindowRef window, ControlRef parentControl, short offsetX, short offsetY);
  ~IGraphicsCarbon();
  IGraphicsCarbon(const IGraphicsCarbon&) = delete;
  IGraphicsCarbon& operator=(const IGraphicsCarbon&) = delete;

  // The one handler of the pane's and the window's events.
  static OSStatus HandleEvent(EventHandlerCallRef callRef, EventRef event, void* carbon);
  // One redraw tick.
  static void OnTimer(EventLoopTimerRef timer, void* carbon);
  // Content region and pane to w x h; false when the pane refuses or is missing.
  bool Resize(int w, int h);
  // A Carbon menu built from menu (null for an empty one), in the menu list
  // with its submenus; the caller ends it with DisposeCarbonMenu.
  static MenuRef MakeCarbonMenu(IPopupMenu* menu);
  // Takes a built menu and its submenus out of the menu list and releases it.
  static void DisposeCarbonMenu(MenuRef menu);
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* area);
  void CreateTextEntry(IControl* control, IText* style, IRECT* area, const char* text, IParam* param);
  void EndUserInput(bool commit);
  // Key filter of the text-entry field.
  static OSStatus HandleEntryKey(EventHandlerCallRef callRef, EventRef event, void* carbon);

  bool IsComposited() const { return mComposited; }
  CGContextRef DrawContext() const { return mDrawContext; }
  ControlRef Pane() const { return mPane; }
  ControlRef EntryField() const { return mEntryField; }

private:
  OSStatus OnDraw(EventRef event);
  OSStatus OnMouse(EventHandlerCallRef callRef, EventRef event);
  OSStatus OnKey(EventRef event);
  OSStatus OnEntryKey(EventRef event);
  void EditorPosition(EventRef event, int* x, int* y) const;
  void HideTag();
  // Left edge of the editor in a non-composited window, centred in a wider port.
  int DrawingOffsetX() const;

  IGraphicsMac* mEditor = nullptr;
  bool mComposited = false;
  WindowRef mHostWindow = nullptr;
  ControlRef mPane = nullptr;
  EventLoopTimerRef mRedrawTimer = nullptr;
  EventHandlerRef mPaneHandler = nullptr;
  EventHandlerRef mWindowEventHandler = nullptr;
  EventHandlerRef mEntryHandler = nullptr;
  CGContextRef mDrawContext = nullptr;
  ControlRef mEntryField = nullptr;
  IControl* mEntryControl = nullptr;
  IParam* mEntryParam = nullptr;
  int mKeyMouseX = 0, mKeyMouseY = 0;
  int16_t mOffsetX = 0, mOffsetY = 0;
  bool mTagShown = false;
  int mTagControlIdx = -1;
  int mTagCountdown = 0;
  const char* mTagText = nullptr;
};
