#pragma once
// A window, also one wrapping a Carbon window; child windows are retained.
#include <vector>
#include "platform/mac/Carbon.h"
#include "platform/mac/NSView.h"

class NSWindow : public NSObject
{
public:
  enum { NSBorderlessWindowMask = 0, NSBackingStoreBuffered = 2, NSWindowAbove = 1 };
  // A Cocoa window wrapping a Carbon window; autoreleased.
  static NSWindow* windowWithWindowRef(WindowRef window);
  NSWindow* initWithContentRect(NSRect rect, int styleMask, int backing, bool defer);
  virtual bool canBecomeKeyWindow() { return mStyleMask != NSBorderlessWindowMask; }
  NSRect frame() const { return mFrame; }
  NSView* contentView() const { return mContentView; }
  WindowRef windowRef() const { return mWindowRef; }
  long windowNumber() const { return mNumber; }
  NSWindow* parentWindow() const { return mParent; }
  const std::vector<NSWindow*>& childWindows() const { return mChildren; }
  // Backing scale of the window's screen; 0: the screen does not answer.
  double backingScaleFactor() const { return mBackingScale; }
  void setReleasedWhenClosed(bool on) { mReleasedWhenClosed = on; }
  void setCanHide(bool on);
  void setOpaque(bool on);
  void setHasShadow(bool on);
  void addChildWindow(NSWindow* child, int ordered);
  void removeChildWindow(NSWindow* child);
  void makeKeyAndOrderFront(NSObject* sender);
  void makeKeyWindow();
  void orderFront(NSObject* sender);
  void orderOut(NSObject* sender);
  void display();
  // Releases the window when it is released when closed.
  void close();
  bool makeFirstResponder(NSObject* responder);
  NSObject* firstResponder() const { return mFirstResponder; }
  void setAcceptsMouseMovedEvents(bool on);
  bool acceptsMouseMovedEvents() const { return mMouseMoved; }
  // Sends a message later; recorded only.
  void performSelectorAfterDelay(SEL selector, NSObject* argument, double delay);
  ~NSWindow() override;

  double mBackingScale = 1.0;

private:
  NSRect mFrame {};
  int mStyleMask = 1;
  NSView* mContentView = nullptr;
  WindowRef mWindowRef = nullptr;
  long mNumber = 0;
  NSWindow* mParent = nullptr;
  std::vector<NSWindow*> mChildren;
  NSObject* mFirstResponder = nullptr;
  bool mReleasedWhenClosed = true, mMouseMoved = false;
};
