#pragma once
// AppKit as the Mac editor calls it, as C++ classes over Foundation.h:
// events, views with tooltips, windows (also over a Carbon window), menus,
// text fields, colours and fonts, the workspace, pasteboard, file panels and
// the application. Views and windows keep their state for tests to inspect.
#include <string>
#include <vector>
#include "platform/mac/Carbon.h"
#include "platform/mac/Foundation.h"

class NSView;
class NSWindow;
class NSMenu;

// NSApplicationLoad: makes Cocoa usable inside a Carbon application.
bool NSApplicationLoad();

enum : unsigned long
{
  NSShiftKeyMask = 1ul << 17,
  NSControlKeyMask = 1ul << 18,
  NSAlternateKeyMask = 1ul << 19,
  NSCommandKeyMask = 1ul << 20,
};

class NSEvent : public NSObject
{
public:
  NSPoint locationInWindow() const { return mLocation; }
  unsigned long modifierFlags() const { return mModifierFlags; }
  int clickCount() const { return mClickCount; }
  NSString* charactersIgnoringModifiers() const { return NSString::stringWithUTF8String(mCharacters.c_str()); }
  unsigned short keyCode() const { return mKeyCode; }
  double deltaY() const { return mDeltaY; }
  // The Carbon event this event was made from.
  const void* eventRef() const { return mEventRef; }
  // Mouse position on the screen, origin at the bottom left.
  static NSPoint mouseLocation();
  // An application-defined (or other) event; autoreleased.
  static NSEvent* otherEventWithType(int type, NSPoint location, unsigned long flags, double time,
                                     long windowNumber, void* context, short subtype, long data1, long data2);

  NSPoint mLocation;
  unsigned long mModifierFlags = 0;
  int mClickCount = 1;
  std::string mCharacters;
  unsigned short mKeyCode = 0;
  double mDeltaY = 0;
  EventRef mEventRef = nullptr;
  int mType = 0;
};

// The owner of a view's tooltip areas answers their texts.
class NSViewToolTipOwner
{
public:
  virtual ~NSViewToolTipOwner() = default;
  virtual NSString* viewStringForToolTip(NSView* view, int tag, NSPoint point, void* userData) = 0;
};

class NSView : public NSObject
{
public:
  NSView* initWithFrame(NSRect frame);
  NSRect frame() const { return mFrame; }
  NSView* superview() const { return mSuperview; }
  NSWindow* window() const { return mWindow; }
  const std::vector<NSView*>& subviews() const { return mSubviews; }
  // The parent retains the subview.
  void addSubview(NSView* view);
  // Detaches from the parent, which releases the view.
  virtual void removeFromSuperview();
  void setFrameSize(NSSize size);
  void setNeedsDisplay(bool needs);
  void setNeedsDisplayInRect(NSRect rect);
  // A point of the window (view nil) in this view's coordinates, and back.
  NSPoint convertPointFromView(NSPoint point, NSView* view) const;
  NSPoint convertPointToView(NSPoint point, NSView* view) const;
  int addToolTipRect(NSRect rect, NSViewToolTipOwner* owner, void* userData);
  void removeAllToolTips();
  virtual void viewDidMoveToWindow() {}
  virtual void drawRect(NSRect /*rect*/) {}
  virtual bool isOpaque() { return false; }
  // Responder chain: performs action here or in a superview.
  bool tryToPerform(SEL action, NSObject* sender);
  ~NSView() override;

  struct ToolTip
  {
    NSRect rect;
    NSViewToolTipOwner* owner;
    void* userData;
  };
  std::vector<ToolTip> mToolTips;
  std::vector<NSRect> mDirtyRects;  // setNeedsDisplayInRect record; a whole-view mark adds the frame

private:
  void SetWindow(NSWindow* window);
  NSRect mFrame;
  NSView* mSuperview = nullptr;
  NSWindow* mWindow = nullptr;
  std::vector<NSView*> mSubviews;
  friend class NSWindow;
};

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
  NSRect mFrame;
  int mStyleMask = 1;
  NSView* mContentView = nullptr;
  WindowRef mWindowRef = nullptr;
  long mNumber = 0;
  NSWindow* mParent = nullptr;
  std::vector<NSWindow*> mChildren;
  NSObject* mFirstResponder = nullptr;
  bool mReleasedWhenClosed = true, mMouseMoved = false;
};

class NSMenuItem : public NSObject
{
public:
  static NSMenuItem* separatorItem();
  NSMenuItem* initWithTitle(NSString* title, SEL action, NSString* keyEquivalent);
  NSString* title() const { return NSString::stringWithUTF8String(mTitle.c_str()); }
  SEL action() const { return mAction; }
  NSMenu* menu() const { return mMenu; }
  NSMenu* submenu() const { return mSubmenu; }
  // The item retains the submenu.
  void setSubmenu(NSMenu* menu);
  void setIndentationLevel(int level) { mIndent = level; }
  void setState(int state) { mState = state; }
  void setEnabled(bool on) { mEnabled = on; }
  bool isSeparatorItem() const { return mSeparator; }
  ~NSMenuItem() override;

  std::string mTitle;
  SEL mAction = nullptr;
  int mIndent = 0, mState = 0;
  bool mEnabled = true, mSeparator = false;

private:
  NSMenu* mMenu = nullptr;
  NSMenu* mSubmenu = nullptr;
  friend class NSMenu;
};
enum { NSOffState = 0, NSOnState = 1 };

class NSMenu : public NSObject
{
public:
  NSMenu* initWithTitle(NSString* title);
  void setAutoenablesItems(bool on) { mAutoenables = on; }
  bool autoenablesItems() const { return mAutoenables; }
  // The menu retains the item.
  void addItem(NSMenuItem* item);
  // A new item with title, action and key equivalent, added and answered.
  NSMenuItem* addItemWithTitle(NSString* title, SEL action, NSString* keyEquivalent);
  int numberOfItems() const { return (int) mItems.size(); }
  NSMenuItem* itemAtIndex(int i) const { return mItems[(size_t) i]; }
  int indexOfItem(NSMenuItem* item) const;
  // Tracks the menu for view; the chosen item's action goes up the view's
  // responder chain with the item as sender.
  static void popUpContextMenu(NSMenu* menu, NSEvent* event, NSView* view);
  ~NSMenu() override;

private:
  std::vector<NSMenuItem*> mItems;
  bool mAutoenables = true;
};

struct NSColor
{
  double r = 0, g = 0, b = 0, a = 1;
  static NSColor colorWithCalibratedRed(double r, double g, double b, double a) { return NSColor { r, g, b, a }; }
};

class NSTextField;
class NSTextFieldDelegate
{
public:
  virtual ~NSTextFieldDelegate() = default;
  // Editing ended (Return, Tab or loss of focus).
  virtual void controlTextDidEndEditing(NSObject* notification) = 0;
};

enum { NSLeftTextAlignment = 0, NSRightTextAlignment = 1, NSCenterTextAlignment = 2 };
enum { NSLineBreakByTruncatingTail = 4 };
enum { NSFocusRingTypeNone = 1 };

class NSTextField : public NSView
{
public:
  NSString* stringValue() const { return NSString::stringWithUTF8String(mText.c_str()); }
  void setStringValue(NSString* text) { mText = text ? text->str() : std::string(); }
  // The field retains the formatter.
  void setFormatter(NSFormatter* formatter);
  NSFormatter* formatter() const { return mFormatter; }
  void setFont(const char* name, double size) { mFontName = name; mFontSize = size; }
  void setAlignment(int alignment) { mAlignment = alignment; }
  void setLineBreakMode(int mode) { mLineBreak = mode; }
  void setAllowsEditingTextAttributes(bool on) { mRichText = on; }
  void setTextColor(NSColor c) { mTextColor = c; }
  void setBackgroundColor(NSColor c) { mBackColor = c; }
  void setBordered(bool on) { mBordered = on; }
  void setFocusRingType(int type) { mFocusRing = type; }
  void setDelegate(NSTextFieldDelegate* delegate) { mDelegate = delegate; }
  NSTextFieldDelegate* delegate() const { return mDelegate; }
  // What the user does: typing (each character checked by the formatter, as
  // Cocoa does) and ending the edit.
  void typeText(const char* text);
  void endEditing();
  ~NSTextField() override;

  std::string mText, mFontName;
  double mFontSize = 0;
  int mAlignment = -1, mLineBreak = 0, mFocusRing = 0;
  bool mRichText = true, mBordered = true;
  NSColor mTextColor, mBackColor;

private:
  NSFormatter* mFormatter = nullptr;
  NSTextFieldDelegate* mDelegate = nullptr;
};

class NSWorkspace
{
public:
  static NSWorkspace* sharedWorkspace();
  bool openURL(NSURL* url);
};

extern const char* const NSStringPboardType;
class NSPasteboard
{
public:
  static NSPasteboard* generalPasteboard();
  NSString* stringForType(const char* type);
};

enum { NSCancelButton = 0, NSOKButton = 1 };
class NSSavePanel : public NSObject
{
public:
  static NSSavePanel* savePanel();
  void setAllowedFileTypes(const std::vector<NSString*>& types);
  void setAllowsOtherFileTypes(bool on);
  int runModalForDirectory(NSString* dir, NSString* file);
  NSString* filename() const;
};

class NSOpenPanel : public NSSavePanel
{
public:
  static NSOpenPanel* openPanel();
  void setCanChooseFiles(bool on);
  void setCanChooseDirectories(bool on);
  void setResolvesAliases(bool on);
  int runModalForDirectory(NSString* dir, NSString* file, const std::vector<NSString*>& types);
};

class NSGraphicsContext : public NSObject
{
public:
  // The context being drawn into, nil outside drawing.
  static NSGraphicsContext* currentContext();
  static NSGraphicsContext* graphicsContextWithGraphicsPort(void* port, bool flipped);
  void* graphicsPort() const { return mPort; }

private:
  void* mPort = nullptr;
};

class NSApplication
{
public:
  static NSApplication* sharedApplication();
  NSWindow* mainWindow();
  NSEvent* currentEvent() { return mCurrentEvent; }
  // Puts an event back into the queue (at its head with atStart).
  void postEvent(NSEvent* event, bool atStart);

  NSEvent* mCurrentEvent = nullptr;
};
