/*
 * A tree of views where each parent retains its subviews and passes its window down. Views record
 * dirty rectangles and tooltip areas and convert points by summing frame origins up the superview
 * chain. Adding, removing and destroying views keep the superview pointer, subview list and
 * reference count in step.
 */
#include "platform/mac/NSView.h"
#include <algorithm>
#include "platform/mac/MacStandIn.h"

NSView* NSView::initWithFrame(NSRect frame)
{
  mFrame = frame;
  return this;
}

void NSView::SetWindow(NSWindow* window)
{
  // An unchanged window stops here, so viewDidMoveToWindow runs only for views whose window really
  // changed.
  if (mWindow == window) return;
  mWindow = window;
  for (NSView* v : mSubviews) v->SetWindow(window);
  viewDidMoveToWindow();
}

void NSView::addSubview(NSView* view)
{
  MacStandIn::Log("NSView addSubview");
  // Retained before detaching from an old parent, because removeFromSuperview releases and could
  // otherwise free the view.
  view->retain();
  if (view->mSuperview) view->removeFromSuperview();
  mSubviews.push_back(view);
  view->mSuperview = this;
  view->SetWindow(mWindow);
}

void NSView::removeFromSuperview()
{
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
  // Records the frame's size from origin 0,0; false adds nothing.
  if (needs) mDirtyRects.push_back(NSMakeRect(0, 0, mFrame.size.width, mFrame.size.height));
}

void NSView::setNeedsDisplayInRect(NSRect rect) { mDirtyRects.push_back(rect); }

NSPoint NSView::convertPointFromView(NSPoint point, NSView* view) const
{
  NSPoint p = point;
  if (view) p = view->convertPointToView(p, nullptr);
  // Subtracts every origin up to the root. A window point (50,40) in a view at (10,10) inside one
  // at (5,5) gives (35,25).
  for (const NSView* v = this; v; v = v->mSuperview)
  {
    p.x -= v->mFrame.origin.x;
    p.y -= v->mFrame.origin.y;
  }
  return p;
}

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
  // Tags are the list size after adding, so they start at 1 and begin again after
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
  for (NSView* v = this; v; v = v->mSuperview)
    if (v->performSelector(action, sender)) return true;
  return false;
}

NSView::~NSView()
{
  for (NSView* v : mSubviews)
  {
    v->mSuperview = nullptr;
    v->release();
  }
}
