#pragma once
// The Mac editor: fills the window-system operations of IGraphics on Mac OS X.
// It shows itself through one of two host views, the Carbon host view
// (IGraphicsCarbon, a user pane in the host's Carbon window, the form the
// RTAS embedding opens) or the Cocoa view; at most one exists at a time.
// Runs on the host's user-interface thread and handles no events itself.
#include "graphics/IGraphics.h"
#include "platform/mac/AppKit.h"
#include "platform/wdl/heapbuf.h"
#include "platform/wdl/wdlstring.h"

class IGraphicsCarbon;
class IGraphicsCocoa_vDravoltOrvandel_rtas;

// An NSString (autoreleased) from a zero-terminated UTF-8 text.
NSString* MakeNSStringUTF8(const char* text);

class IGraphicsMac : public IGraphics
{
public:
  IGraphicsMac(IPlugBase* plug, int width, int height, int fps = 0);

  // ---- Platform operations
  // Draws the whole back buffer; false without a view, a context or an image.
  bool CopyToScreen(IRECT* area) override;
  bool MeasureText(IText* text, const char* str, IRECT* area) override;
  void CancelTextEntry() override;
  void Resize(int width, int height) override;
  bool IsWindowOpen() override { return mCarbonHost || mCocoaView; }
  const char* GetDrawingAPIName() override;
  // Answers the Windows codes: OK 1, Cancel 2, Yes 6, No 7; 0 otherwise.
  int ShowMessage(const char* text, const char* caption, int type) override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* area) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* area, const char* initialText,
                       IParam* param) override;
  void GetHostFolder(WDL_String* path) override;
  void GetPluginFolder(WDL_String* path) override;
  void GetDesktopFolder(WDL_String* path) override;
  void GetAppDataFolder(WDL_String* path, bool allUsers) override;
  void GetUserDataFolder(WDL_String* path) override;
  void AskForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions) override;
  bool AskForColor(IColor* color, const char* title) override;
  // False when nothing was opened, also when no address can be formed from url.
  bool OpenURL(const char* url, const char* windowTitle, const char* confirmText,
               const char* errorText) override;
  // Cocoa mode: a view for parentView (added to it when given).
  void* OpenWindow(void* parentView) override;
  // Carbon mode: a user pane in window (a WindowRef); answers the pane.
  void* OpenWindow(void* window, void* parentControl, short x, short y) override;
  void OpenChildWindow(void* hostWindow) override;
  void CloseChildWindows() override;
  void CloseWindow() override;
  void* GetWindow() override;
  bool GetClipboardText(WDL_String* text) override;
  ~IGraphicsMac() override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void UpdateTooltips() override;
  LICE_IBitmap* LoadBitmapResource(int id, const char* fileName) override;

  // The parameter under (x, y) for the host's automation shortcut (shared with
  // the Windows embedding), -1 for none.
  int HostShortcutParam(int x, int y);
  IGraphicsCarbon* CarbonHost() const { return mCarbonHost; }
  IGraphicsCocoa_vDravoltOrvandel_rtas* CocoaView() const { return mCocoaView; }

  IGraphicsCarbon* mCarbonHost = nullptr;                    // owned
  IGraphicsCocoa_vDravoltOrvandel_rtas* mCocoaView = nullptr;  // held by its parent view
  WDL_String mBundleIdentifier;
  CGColorSpaceRef mDisplayColorSpace = nullptr;              // owned
  WDL_HeapBuf mDoubledPixels { 4096 };
  NSWindow* mChildHostWindow = nullptr;                      // retained

private:
  CGColorSpaceRef DisplayColorSpace();
};
