/*
 * Windows with a numbered, owned content view, retained child windows and logged ordering calls. A
 * window comes either from a Carbon window, whose bounds are flipped to a bottom-left origin, or
 * from a content rect used as the frame unchanged.
 */
#include "platform/mac/NSWindow.h"
#include <algorithm>
#include "platform/mac/MacStandIn.h"

namespace
{
// Each window made by either constructor takes the next number, starting at 1.
long gNextWindowNumber = 1;
} // namespace

NSWindow* NSWindow::windowWithWindowRef(WindowRef window)
{
  MacStandIn::Log("NSWindow initWithWindowRef");
  NSWindow* w = new NSWindow;
  w->mWindowRef = window;
  Rect r;
  GetWindowBounds(window, kWindowStructureRgn, &r);
  // Cocoa frames count from the bottom of the main display.
  const int H = MacStandIn::GetScript().mainDisplayHeight;
  // With a main display 900 high, bounds left 20, top 100, right 320, bottom 400 give frame x 20,
  // y 500, width 300, height 300.
  w->mFrame = NSMakeRect(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
  w->mNumber = gNextWindowNumber++;
  // The creation reference is the window's own and is released in the destructor.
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
  // The parent keeps this reference until removeChildWindow or its own destruction.
  child->retain();
  mChildren.push_back(child);
  child->mParent = this;
}

void NSWindow::removeChildWindow(NSWindow* child)
{
  MacStandIn::Log("NSWindow removeChildWindow");
  auto it = std::find(mChildren.begin(), mChildren.end(), child);
  // A window that is not a child is ignored, so a second removal releases nothing.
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
  // Closing drops a reference only when mReleasedWhenClosed holds, and that may free the window.
  if (mReleasedWhenClosed) release();
}

bool NSWindow::makeFirstResponder(NSObject* responder)
{
  // Stores the responder without retaining it and always reports success.
  mFirstResponder = responder;
  return true;
}

void NSWindow::setAcceptsMouseMovedEvents(bool on) { mMouseMoved = on; }

void NSWindow::performSelectorAfterDelay(SEL selector, NSObject*, double delay)
{
  // The selector is only logged, never sent.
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
    // Detaching first gives the views their viewDidMoveToWindow before the release may free the
    // content view.
    mContentView->SetWindow(nullptr);
    mContentView->release();
  }
}
