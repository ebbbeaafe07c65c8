#pragma once
// A view in a window: frame, subviews (retained), tooltip areas and the areas marked for display, which tests read.
#include <vector>
#include "platform/mac/NSGeometry.h"
#include "platform/mac/NSObject.h"
#include "platform/mac/NSViewToolTipOwner.h"

class NSWindow;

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
    NSRect rect {};
    NSViewToolTipOwner* owner;
    void* userData;
  };
  std::vector<ToolTip> mToolTips;
  std::vector<NSRect> mDirtyRects;  // setNeedsDisplayInRect record; a whole-view mark adds the frame

private:
  void SetWindow(NSWindow* window);
  NSRect mFrame {};
  NSView* mSuperview = nullptr;
  NSWindow* mWindow = nullptr;
  std::vector<NSView*> mSubviews;
  friend class NSWindow;
};
