/*
 * Implements a set of AppKit classes as plain C++ objects. Most calls only write a line through
 * MacStandIn::Log or Logf, and whatever the system would answer (mouse position, panel result,
 * pasteboard text, chosen popup item, current context, main window) is read from
 * MacStandIn::GetScript(). Ownership uses NSObject retain, release and autorelease: views retain
 * their subviews, windows retain their child windows and content view, menus retain their items,
 * items retain their submenu and text fields retain their formatter. Each destructor releases what
 * its object retained and clears the back-pointers. Window numbers come from one counter shared by
 * both window constructors.
 */
#include "platform/mac/AppKit.h"
#include <algorithm>
#include "platform/mac/MacStandIn.h"

namespace
{
// Shared by windowWithWindowRef and initWithContentRect, so each window gets a distinct number
// counting up from 1.
long gNextWindowNumber = 1;
NSWorkspace gWorkspace;
NSPasteboard gPasteboard;
NSApplication gApplication;

// Log helper that substitutes "(nil)" so a null NSString can still be formatted with %s.
const char* Str(NSString* s) { return s ? s->UTF8String() : "(nil)"; }
} // namespace

const char* const NSStringPboardType = "NSStringPboardType";

bool NSApplicationLoad()
{
  MacStandIn::Log("NSApplicationLoad");
  return true;
}

// ---- NSEvent

NSPoint NSEvent::mouseLocation()
{
  const MacStandIn::Script& s = MacStandIn::GetScript();
  return NSMakePoint(s.mouseX, s.mouseY);
}

// Only type, location and modifier flags are kept on the event; time, window number, subtype and
// both data words are only logged. The event is autoreleased, so the caller does not own it.
NSEvent* NSEvent::otherEventWithType(int type, NSPoint location, unsigned long flags, double time,
                                     long windowNumber, void*, short subtype, long data1, long data2)
{
  MacStandIn::Logf("NSEvent otherEventWithType %d %g %g %lu %g %ld %d %ld %ld", type, location.x, location.y, flags,
                   time, windowNumber, subtype, data1, data2);
  NSEvent* e = new NSEvent;
  e->mType = type;
  e->mLocation = location;
  e->mModifierFlags = flags;
  return (NSEvent*) e->autorelease();
}

// ---- NSView

NSView* NSView::initWithFrame(NSRect frame)
{
  mFrame = frame;
  return this;
}

// Sets the window on the whole subtree before notifying this view, so viewDidMoveToWindow runs
// after every descendant already has the new window. The early return suppresses notification when
// nothing changes.
void NSView::SetWindow(NSWindow* window)
{
  if (mWindow == window) return;
  mWindow = window;
  for (NSView* v : mSubviews) v->SetWindow(window);
  viewDidMoveToWindow();
}

void NSView::addSubview(NSView* view)
{
  MacStandIn::Log("NSView addSubview");
  // Retaining before removeFromSuperview matters, because removal releases the view. Without it, a
  // view held only by its old parent could be freed mid-move. Re-adding to the same parent moves
  // the view to the end of the list.
  view->retain();
  if (view->mSuperview) view->removeFromSuperview();
  mSubviews.push_back(view);
  view->mSuperview = this;
  // The subview takes this view's window, which may be null.
  view->SetWindow(mWindow);
}

void NSView::removeFromSuperview()
{
  // release() comes last, because the view may be destroyed by it. Nothing may touch members after
  // that call.
  NSView* parent = mSuperview;
  if (!parent) return;
  MacStandIn::Log("NSView removeFromSuperview");
  parent->mSubviews.erase(std::remove(parent->mSubviews.begin(), parent->mSubviews.end(), this),
                          parent->mSubviews.end());
  mSuperview = nullptr;
  SetWindow(nullptr);
  release();
}

void NSView::setFrameSize(NSSize size)
{
  MacStandIn::Logf("NSView setFrameSize %g %g", size.width, size.height);
  mFrame.size = size;
}

void NSView::setNeedsDisplay(bool needs)
{
  // Marks the whole bounds in the view's own coordinates, with origin 0,0. Passing false records
  // nothing and does not clear earlier rects.
  if (needs) mDirtyRects.push_back(NSMakeRect(0, 0, mFrame.size.width, mFrame.size.height));
}

void NSView::setNeedsDisplayInRect(NSRect rect) { mDirtyRects.push_back(rect); }

// Maps a point into this view by subtracting the frame origin of this view and of every ancestor.
// When view is given, the point is first taken from that view to root space. Example: a view at
// (10,20) in a superview at (100,50) maps (115,75) to (5,5). There is no flipping or scaling.
NSPoint NSView::convertPointFromView(NSPoint point, NSView* view) const
{
  NSPoint p = point;
  if (view) p = view->convertPointToView(p, nullptr);
  for (const NSView* v = this; v; v = v->mSuperview)
  {
    p.x -= v->mFrame.origin.x;
    p.y -= v->mFrame.origin.y;
  }
  return p;
}

// The inverse of convertPointFromView: it adds every origin up the chain to reach root space, then
// maps into view when one is given.
NSPoint NSView::convertPointToView(NSPoint point, NSView* view) const
{
  NSPoint p = point;
  for (const NSView* v = this; v; v = v->mSuperview)
  {
    p.x += v->mFrame.origin.x;
    p.y += v->mFrame.origin.y;
  }
  if (view) p = view->convertPointFromView(p, nullptr);
  return p;
}

int NSView::addToolTipRect(NSRect rect, NSViewToolTipOwner* owner, void* userData)
{
  mToolTips.push_back(ToolTip { rect, owner, userData });
  // The returned tag is the list size after the append, so tags run 1, 2, 3… and start over after
  // removeAllToolTips.
  return (int) mToolTips.size();
}

void NSView::removeAllToolTips()
{
  MacStandIn::Log("NSView removeAllToolTips");
  mToolTips.clear();
}

bool NSView::tryToPerform(SEL action, NSObject* sender)
{
  // Walks up through the superviews; the first view whose performSelector reports handling stops
  // the search.
  for (NSView* v = this; v; v = v->mSuperview)
    if (v->performSelector(action, sender)) return true;
  return false;
}

NSView::~NSView()
{
  // Clears each child's back-pointer before releasing it, so a child retained elsewhere does not
  // point at a freed parent.
  for (NSView* v : mSubviews)
  {
    v->mSuperview = nullptr;
    v->release();
  }
}

// ---- NSWindow

NSWindow* NSWindow::windowWithWindowRef(WindowRef window)
{
  MacStandIn::Log("NSWindow initWithWindowRef");
  NSWindow* w = new NSWindow;
  w->mWindowRef = window;
  Rect r;
  GetWindowBounds(window, kWindowStructureRgn, &r);
  // Cocoa frames count from the bottom of the main display.
  const int H = MacStandIn::GetScript().mainDisplayHeight;
  // Converts Carbon's top-left structure bounds (title bar included) into a frame counted from the
  // bottom. Example: display height 900 and structure 40..240 give y 660 and height 200. The
  // content view gets the same width and height at origin 0,0.
  w->mFrame = NSMakeRect(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
  w->mNumber = gNextWindowNumber++;
  // The window keeps this content view, detaches it and releases it in ~NSWindow.
  w->mContentView = (new NSView)->initWithFrame(NSMakeRect(0, 0, r.right - r.left, r.bottom - r.top));
  w->mContentView->SetWindow(w);
  return (NSWindow*) w->autorelease();
}

NSWindow* NSWindow::initWithContentRect(NSRect rect, int styleMask, int backing, bool defer)
{
  MacStandIn::Logf("NSWindow initWithContentRect %g %g %g %g %d %d %d", rect.origin.x, rect.origin.y,
                   rect.size.width, rect.size.height, styleMask, backing, defer ? 1 : 0);
  mFrame = rect;
  mStyleMask = styleMask;
  mNumber = gNextWindowNumber++;
  // Same content-view setup as windowWithWindowRef, sized to the content rect.
  mContentView = (new NSView)->initWithFrame(NSMakeRect(0, 0, rect.size.width, rect.size.height));
  mContentView->SetWindow(this);
  return this;
}

void NSWindow::setCanHide(bool on) { MacStandIn::Logf("NSWindow setCanHide %d", on ? 1 : 0); }
void NSWindow::setOpaque(bool on) { MacStandIn::Logf("NSWindow setOpaque %d", on ? 1 : 0); }
void NSWindow::setHasShadow(bool on) { MacStandIn::Logf("NSWindow setHasShadow %d", on ? 1 : 0); }

void NSWindow::addChildWindow(NSWindow* child, int ordered)
{
  MacStandIn::Logf("NSWindow addChildWindow %d", ordered);
  // The child stays retained while listed. Adding it twice lists and retains it twice, and an
  // earlier parent's list is not touched.
  child->retain();
  mChildren.push_back(child);
  child->mParent = this;
}

void NSWindow::removeChildWindow(NSWindow* child)
{
  MacStandIn::Log("NSWindow removeChildWindow");
  // Only the first matching entry is removed. A child that is not listed is ignored and not
  // released.
  auto it = std::find(mChildren.begin(), mChildren.end(), child);
  if (it == mChildren.end()) return;
  mChildren.erase(it);
  child->mParent = nullptr;
  child->release();
}

void NSWindow::makeKeyAndOrderFront(NSObject*) { MacStandIn::Logf("NSWindow makeKeyAndOrderFront %ld", mNumber); }
void NSWindow::makeKeyWindow() { MacStandIn::Logf("NSWindow makeKeyWindow %ld", mNumber); }
void NSWindow::orderFront(NSObject*) { MacStandIn::Logf("NSWindow orderFront %ld", mNumber); }
void NSWindow::orderOut(NSObject*) { MacStandIn::Logf("NSWindow orderOut %ld", mNumber); }
void NSWindow::display() { MacStandIn::Logf("NSWindow display %ld", mNumber); }

void NSWindow::close()
{
  MacStandIn::Logf("NSWindow close %ld", mNumber);
  // Releases only when mReleasedWhenClosed is set, and the window may be freed at that point. The
  // caller must not use it afterwards.
  if (mReleasedWhenClosed) release();
}

bool NSWindow::makeFirstResponder(NSObject* responder)
{
  // Accepts any responder, null included, and reports success every time.
  mFirstResponder = responder;
  return true;
}

void NSWindow::setAcceptsMouseMovedEvents(bool on) { mMouseMoved = on; }

// The selector and delay are logged; nothing is scheduled or performed.
void NSWindow::performSelectorAfterDelay(SEL selector, NSObject*, double delay)
{
  MacStandIn::Logf("NSWindow performSelectorAfterDelay %s %g", selector, delay);
}

NSWindow::~NSWindow()
{
  for (NSWindow* c : mChildren)
  {
    c->mParent = nullptr;
    c->release();
  }
  if (mContentView)
  {
    // Detaches the content view's subtree from this window before releasing it, so views that
    // survive no longer refer to it.
    mContentView->SetWindow(nullptr);
    mContentView->release();
  }
}

// ---- Menus

NSMenuItem* NSMenuItem::separatorItem()
{
  NSMenuItem* item = new NSMenuItem;
  item->mSeparator = true;
  return (NSMenuItem*) item->autorelease();
}

NSMenuItem* NSMenuItem::initWithTitle(NSString* title, SEL action, NSString*)
{
  mTitle = title ? title->str() : std::string();
  mAction = action;
  return this;
}

// Retains the new submenu before releasing the old one, so setting the same submenu again cannot
// free it in between.
void NSMenuItem::setSubmenu(NSMenu* menu)
{
  if (menu) menu->retain();
  if (mSubmenu) mSubmenu->release();
  mSubmenu = menu;
}

NSMenuItem::~NSMenuItem()
{
  if (mSubmenu) mSubmenu->release();
}

NSMenu* NSMenu::initWithTitle(NSString*) { return this; }

void NSMenu::addItem(NSMenuItem* item)
{
  // The menu retains each item and sets its back-pointer; ~NSMenu clears that pointer and releases
  // the item.
  item->retain();
  item->mMenu = this;
  mItems.push_back(item);
}

NSMenuItem* NSMenu::addItemWithTitle(NSString* title, SEL action, NSString* keyEquivalent)
{
  NSMenuItem* item = (new NSMenuItem)->initWithTitle(title, action, keyEquivalent);
  addItem(item);
  // Dropping this function's reference leaves the menu's retain as the one keeping the returned
  // item alive.
  item->release();
  return item;
}

// A linear search by pointer; returns -1 for an item not in this menu.
int NSMenu::indexOfItem(NSMenuItem* item) const
{
  for (size_t i = 0; i < mItems.size(); ++i)
    if (mItems[i] == item) return (int) i;
  return -1;
}

void NSMenu::popUpContextMenu(NSMenu* menu, NSEvent* event, NSView* view)
{
  MacStandIn::Logf("NSMenu popUpContextMenu %g %g", event ? event->mLocation.x : 0.0,
                   event ? event->mLocation.y : 0.0);
  // Simulates the user's pick: cocoaPopupPath gives one index per level, descending into submenus.
  // Example: {2,0} picks item 2 of the top menu, then item 0 of its submenu. Any out-of-range
  // index cancels with no action, and an empty path chooses nothing.
  const std::vector<int>& path = MacStandIn::GetScript().cocoaPopupPath;
  NSMenu* m = menu;
  NSMenuItem* chosen = nullptr;
  for (size_t i = 0; i < path.size() && m; ++i)
  {
    if (path[i] < 0 || path[i] >= m->numberOfItems()) return;
    chosen = m->itemAtIndex(path[i]);
    m = chosen->submenu();
  }
  // The action is sent only for an enabled item that has an action when a view is given. It goes
  // up the view's superview chain with the item as sender.
  if (chosen && chosen->action() && chosen->mEnabled && view) view->tryToPerform(chosen->action(), chosen);
}

NSMenu::~NSMenu()
{
  for (NSMenuItem* item : mItems)
  {
    item->mMenu = nullptr;
    item->release();
  }
}

// ---- Text field

void NSTextField::setFormatter(NSFormatter* formatter)
{
  // Same retain-before-release order as setSubmenu.
  if (formatter) formatter->retain();
  if (mFormatter) mFormatter->release();
  mFormatter = formatter;
}

// Adds characters one at a time. With a formatter, each candidate (current text plus one
// character) must pass isPartialStringValid; rejected characters are skipped while later ones are
// still tried. Example: a digits-only formatter given "1a2" leaves "12".
void NSTextField::typeText(const char* text)
{
  for (const char* p = text; *p; ++p)
  {
    const std::string candidate = mText + *p;
    if (mFormatter)
    {
      NSString* partial = new NSString(candidate);
      const bool ok = mFormatter->isPartialStringValid(partial, nullptr, nullptr);
      partial->release();
      if (!ok) continue;
    }
    mText = candidate;
  }
}

void NSTextField::endEditing()
{
  // The delegate is notified with a null notification.
  if (mDelegate) mDelegate->controlTextDidEndEditing(nullptr);
}

NSTextField::~NSTextField()
{
  if (mFormatter) mFormatter->release();
}

// ---- Workspace, pasteboard, panels, context, application

NSWorkspace* NSWorkspace::sharedWorkspace() { return &gWorkspace; }

bool NSWorkspace::openURL(NSURL* url)
{
  MacStandIn::Logf("NSWorkspace openURL [%s]", url ? url->str().c_str() : "(nil)");
  // Reports success only for a non-null URL when the script's workspaceOpens is set; nothing is
  // actually opened.
  return url && MacStandIn::GetScript().workspaceOpens;
}

NSPasteboard* NSPasteboard::generalPasteboard() { return &gPasteboard; }

NSString* NSPasteboard::stringForType(const char*)
{
  const MacStandIn::Script& s = MacStandIn::GetScript();
  // The type argument is ignored. Returns null when the script has no pasteboard text.
  return s.pasteboardHasText ? NSString::stringWithUTF8String(s.pasteboardText.c_str()) : nullptr;
}

NSSavePanel* NSSavePanel::savePanel()
{
  MacStandIn::Log("NSSavePanel savePanel");
  return (NSSavePanel*) (new NSSavePanel)->autorelease();
}

void NSSavePanel::setAllowedFileTypes(const std::vector<NSString*>& types)
{
  std::string line = "NSSavePanel setAllowedFileTypes";
  for (NSString* t : types) line += std::string(" ") + Str(t);
  MacStandIn::Log(line);
}

void NSSavePanel::setAllowsOtherFileTypes(bool on) { MacStandIn::Logf("NSSavePanel setAllowsOtherFileTypes %d", on); }

int NSSavePanel::runModalForDirectory(NSString* dir, NSString* file)
{
  MacStandIn::Logf("NSSavePanel runModalForDirectory [%s] [%s]", Str(dir), Str(file));
  // The result comes from the script's panelOK. filename() then returns the script's panelPath
  // whatever was asked for.
  return MacStandIn::GetScript().panelOK ? NSOKButton : NSCancelButton;
}

NSString* NSSavePanel::filename() const
{
  return NSString::stringWithUTF8String(MacStandIn::GetScript().panelPath.c_str());
}

NSOpenPanel* NSOpenPanel::openPanel()
{
  MacStandIn::Log("NSOpenPanel openPanel");
  return (NSOpenPanel*) (new NSOpenPanel)->autorelease();
}

void NSOpenPanel::setCanChooseFiles(bool on) { MacStandIn::Logf("NSOpenPanel setCanChooseFiles %d", on); }
void NSOpenPanel::setCanChooseDirectories(bool on) { MacStandIn::Logf("NSOpenPanel setCanChooseDirectories %d", on); }
void NSOpenPanel::setResolvesAliases(bool on) { MacStandIn::Logf("NSOpenPanel setResolvesAliases %d", on); }

int NSOpenPanel::runModalForDirectory(NSString* dir, NSString* file, const std::vector<NSString*>& types)
{
  std::string line = std::string("NSOpenPanel runModalForDirectory [") + Str(dir) + "] [" + Str(file) + "]";
  for (NSString* t : types) line += std::string(" ") + Str(t);
  MacStandIn::Log(line);
  return MacStandIn::GetScript().panelOK ? NSOKButton : NSCancelButton;
}

NSGraphicsContext* NSGraphicsContext::currentContext()
{
  // Returns null when the script sets no context. Otherwise each call makes a new autoreleased
  // wrapper, so two calls never return the same object.
  CGContext* ctx = MacStandIn::GetScript().cocoaContext;
  if (!ctx) return nullptr;
  NSGraphicsContext* c = new NSGraphicsContext;
  c->mPort = ctx;
  return (NSGraphicsContext*) c->autorelease();
}

NSGraphicsContext* NSGraphicsContext::graphicsContextWithGraphicsPort(void* port, bool flipped)
{
  MacStandIn::Logf("NSGraphicsContext graphicsContextWithGraphicsPort %d", flipped ? 1 : 0);
  NSGraphicsContext* c = new NSGraphicsContext;
  c->mPort = port;
  return (NSGraphicsContext*) c->autorelease();
}

NSApplication* NSApplication::sharedApplication() { return &gApplication; }
NSWindow* NSApplication::mainWindow() { return MacStandIn::GetScript().mainWindow; }

// The event is only logged and then dropped.
void NSApplication::postEvent(NSEvent*, bool atStart)
{
  MacStandIn::Logf("NSApplication postEvent %d", atStart ? 1 : 0);
}
