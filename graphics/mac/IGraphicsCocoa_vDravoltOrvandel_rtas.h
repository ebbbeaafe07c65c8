#pragma once
// The Cocoa view of an IGraphicsMac editor: runs the redraw timer, turns
// Cocoa mouse, key and wheel events into the editor's dispatch, and carries
// the Cocoa text entry, popup menus and tooltips. The view is not flipped.
#include "platform/mac/AppKit.h"

class IControl;
class IGraphicsMac;
class IParam;
class IPopupMenu;
struct IRECT;
struct IText;

class IGraphicsCocoa_vDravoltOrvandel_rtas : public NSView, public NSTextFieldDelegate, public NSViewToolTipOwner
{
public:
  IGraphicsCocoa_vDravoltOrvandel_rtas* init();
  IGraphicsCocoa_vDravoltOrvandel_rtas* initWithIGraphics(IGraphicsMac* graphics);
  bool isOpaque() override { return mGraphics != nullptr; }
  bool acceptsFirstResponder() { return true; }
  bool acceptsFirstMouse(NSEvent*) { return true; }
  void viewDidMoveToWindow() override;
  void drawRect(NSRect rect) override;
  void onTimer(NSTimer* timer);
  void getMouseXY(NSEvent* event, int* x, int* y);
  void mouseDown(NSEvent* event);
  void mouseUp(NSEvent* event);
  void mouseDragged(NSEvent* event);
  void rightMouseDown(NSEvent* event);
  void rightMouseUp(NSEvent* event);
  void rightMouseDragged(NSEvent* event);
  void mouseMoved(NSEvent* event);
  void keyDown(NSEvent* event);
  void scrollWheel(NSEvent* event);
  void killTimer();
  void removeFromSuperview() override;
  void controlTextDidEndEditing(NSObject* notification) override;
  IPopupMenu* createIPopupMenu(IPopupMenu* menu, NSRect area);
  void createTextEntry(IControl* control, IParam* param, IText* style, const char* text, NSRect area);
  void endUserInput();
  NSString* viewStringForToolTip(NSView* view, int tag, NSPoint point, void* userData) override;
  void registerToolTip(IRECT* rect);
  bool performSelector(SEL selector, NSObject* argument) override;

  NSTimer* mTimer = nullptr;
  NSTextField* mTextFieldView = nullptr;
  IControl* mEdControl = nullptr;
  IParam* mEdParam = nullptr;
  int mPrevX = 0, mPrevY = 0;
  IGraphicsMac* mGraphics = nullptr;
};
