/*
 * Connects an IGraphicsMac editor to a Cocoa view. initWithIGraphics sizes the view to the editor
 * and starts a repeating timer at the editor's frame rate. Each tick, routed through
 * performSelector to onTimer, marks the editor's dirty area for redisplay, and drawRect later
 * passes that area back to the editor's Draw. Mouse, wheel and key events become editor
 * coordinates and modifier state through MacEditorLogic helpers before going to the editor's
 * dispatch, and getMouseXY records the last position, which keyDown reuses. At most one text field
 * lives in mTextFieldView, from createTextEntry until endUserInput, and drags are ignored while it
 * exists.
 */
#include "graphics/mac/IGraphicsCocoa_vDravoltOrvandel_rtas.h"
#include <cstring>
#include <string>
#include "framework/IParam.h"
#include "graphics/IControl.h"
#include "graphics/mac/CocoaFormatter_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsMac.h"
#include "graphics/mac/IGraphicsMenuRcvr_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsNSMenu_vDravoltOrvandel_rtas.h"
#include "graphics/mac/MacEditorLogic.h"

namespace
{
NSColor ToNSColor(const IColor& c)
{
  return NSColor::colorWithCalibratedRed(c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

NSRect ToNSRect(const IRECT& r, int editorHeight)
{
  // The editor height is passed because the conversion places the rectangle in the view's own
  // coordinate space rather than the editor's.
  const MacEditorLogic::ViewRect v = MacEditorLogic::ToViewRect(r, editorHeight);
  return NSMakeRect(v.x, v.y, v.w, v.h);
}
} // namespace

// ---- Creation

IGraphicsCocoa_vDravoltOrvandel_rtas* IGraphicsCocoa_vDravoltOrvandel_rtas::init()
{
  // With mGraphics null, every event handler returns at once and isOpaque reports false.
  mGraphics = nullptr;
  mTimer = nullptr;
  mPrevX = mPrevY = 0;
  return this;
}

IGraphicsCocoa_vDravoltOrvandel_rtas* IGraphicsCocoa_vDravoltOrvandel_rtas::initWithIGraphics(IGraphicsMac* graphics)
{
  mGraphics = graphics;
  // The view's frame starts at the editor's full size, with its origin at 0,0.
  initWithFrame(NSMakeRect(0, 0, graphics->Width(), graphics->Height()));
  // Ticks come 1/FPS seconds apart, for example 25 ms at 40 FPS. The timer names the onTimer:
  // selector, which performSelector recognises and turns into an onTimer call.
  NSTimer* timer = NSTimer::timerWithTimeInterval(1.0 / graphics->FPS(), this, "onTimer:", true);
  // Adding it for the common modes keeps it firing while the run loop is in event-tracking mode,
  // for example during a menu or drag, and not only in the default mode.
  NSRunLoop::currentRunLoop()->addTimer(timer, NSRunLoopCommonModes);
  // Kept so that onTimer can reject ticks from any other timer and killTimer can stop this one.
  mTimer = timer;
  return this;
}

bool IGraphicsCocoa_vDravoltOrvandel_rtas::performSelector(SEL selector, NSObject* argument)
{
  // Only the timer's selector is handled; a null or any other selector returns false.
  if (!selector || std::strcmp(selector, "onTimer:") != 0) return false;
  // dynamic_cast yields null for an argument that is not a timer, and onTimer ignores a null
  // timer.
  onTimer(dynamic_cast<NSTimer*>(argument));
  return true;
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::viewDidMoveToWindow()
{
  NSWindow* w = window();
  if (!w) return;
  // Becoming first responder routes key events to keyDown, and mouse-moved events are needed for
  // mouseMoved to be called at all.
  w->makeFirstResponder(this);
  w->setAcceptsMouseMovedEvents(true);
}

// ---- Redraw

void IGraphicsCocoa_vDravoltOrvandel_rtas::drawRect(NSRect rect)
{
  if (!mGraphics) return;
  // Cocoa's dirty rectangle is turned back into an editor area using the editor height before the
  // editor draws it.
  IRECT area = MacEditorLogic::CocoaDrawArea(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
                                             mGraphics->Height());
  mGraphics->Draw(&area);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::onTimer(NSTimer* timer)
{
  // A tick from a stale or foreign timer, or one that arrives after the editor was detached, does
  // nothing.
  if (!timer || timer != mTimer || !mGraphics) return;
  IRECT dirty;
  // Only the editor's dirty area, if any, is invalidated; the actual drawing happens later in
  // drawRect.
  if (mGraphics->IsDirty(&dirty)) setNeedsDisplayInRect(ToNSRect(dirty, mGraphics->Height()));
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::killTimer()
{
  // Clearing mTimer also makes onTimer reject any tick that still arrives from the old timer.
  if (mTimer) mTimer->invalidate();
  mTimer = nullptr;
}

// ---- Mouse

void IGraphicsCocoa_vDravoltOrvandel_rtas::getMouseXY(NSEvent* event, int* x, int* y)
{
  if (!mGraphics) return;
  // Passing nullptr converts from window coordinates into this view's coordinates.
  const NSPoint p = convertPointFromView(event->locationInWindow(), nullptr);
  MacEditorLogic::CocoaPointToEditor(p.x, p.y, mGraphics->Height(), x, y);
  // The last position is stored because key events have none of their own, and keyDown reports it
  // with each key.
  mPrevX = *x;
  mPrevY = *y;
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::mouseDown(NSEvent* event)
{
  if (!mGraphics) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), false);
  // A host shortcut click is forwarded only when a parameter lies under the point, the view sits
  // in a child window and the event carries a Carbon event.
  if (MacEditorLogic::IsHostShortcutClick(mouse))
  {
    // The host window of the child-window mode gets the Carbon event behind
    // this one; without both the click is an ordinary one.
    NSWindow* parent = window() ? window()->parentWindow() : nullptr;
    WindowRef hostWindow = parent ? parent->windowRef() : nullptr;
    EventRef carbonEvent = (EventRef) event->eventRef();
    if (hostWindow && carbonEvent && mGraphics->HostShortcutParam(x, y) >= 0)
    {
      SendEventToEventTarget(carbonEvent, GetWindowEventTarget(hostWindow));
      return;
    }
  }
  // A click count of 1 is an ordinary press; 2 or more is sent as a double click.
  if (event->clickCount() < 2)
    mGraphics->OnMouseDown(x, y, &mouse);
  else
    mGraphics->OnMouseDblClick(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::mouseUp(NSEvent* event)
{
  if (!mGraphics) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), false);
  mGraphics->OnMouseUp(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::mouseDragged(NSEvent* event)
{
  if (!mGraphics || mTextFieldView) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), false);
  mGraphics->OnMouseDrag(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::rightMouseDown(NSEvent* event)
{
  if (!mGraphics) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  // The true flag marks the state as coming from the right button; otherwise the right-button
  // handlers mirror the left-button ones.
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), true);
  mGraphics->OnMouseDown(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::rightMouseUp(NSEvent* event)
{
  if (!mGraphics) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), true);
  mGraphics->OnMouseUp(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::rightMouseDragged(NSEvent* event)
{
  if (!mGraphics || mTextFieldView) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), true);
  mGraphics->OnMouseDrag(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::mouseMoved(NSEvent* event)
{
  if (!mGraphics) return;
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), false);
  mGraphics->OnMouseOver(x, y, &mouse);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::scrollWheel(NSEvent* event)
{
  if (!mGraphics) return;
  // endUserInput clears the field's delegate before removing it, so text being typed is dropped
  // rather than passed to the control.
  if (mTextFieldView) endUserInput();
  int x = 0, y = 0;
  getMouseXY(event, &x, &y);
  IMouseState mouse = MacEditorLogic::CocoaMouseState(event->modifierFlags(), false);
  // deltaY is truncated toward zero, so a small scroll of 0.7 reaches the editor as 0.
  mGraphics->OnMouseWheel(x, y, &mouse, (int) event->deltaY());
}

// ---- Keys

void IGraphicsCocoa_vDravoltOrvandel_rtas::keyDown(NSEvent* event)
{
  if (!mGraphics) return;
  NSAutoreleasePool pool;
  NSString* chars = event->charactersIgnoringModifiers();
  // Only events yielding exactly one character continue; any other event reaches neither the
  // editor nor the host.
  if (!chars || chars->length() != 1) return;
  const unsigned char first = (unsigned char) chars->str()[0];
  // First bytes of 0x80 and above are passed as -1, so MapKey receives only ASCII characters.
  const int key = MacEditorLogic::MapKey(event->keyCode(), first < 0x80 ? first : -1);
  // A key the editor handles stops here; an unmapped or unhandled key falls through to the host.
  if (key >= 0 && mGraphics->OnKeyDown(mPrevX, mPrevY, (IKeyCode) key)) return;

  // The host gets the key, through its main window; posting it back to the
  // window it came from would bring it straight back here.
  NSApplication* app = NSApplication::sharedApplication();
  NSWindow* main = app->mainWindow();
  // The key is dropped when there is no main window or when the main window is this view's own
  // window.
  if (!main || main == window()) return;
  main->makeKeyWindow();
  app->postEvent(app->currentEvent(), true);
}

// ---- Removal

void IGraphicsCocoa_vDravoltOrvandel_rtas::removeFromSuperview()
{
  // CloseWindow releases this view, so the retain keeps it alive until the method ends. Clearing
  // mGraphics first makes CloseWindow skip calling removeFromSuperview again.
  retain();
  if (mTextFieldView) endUserInput();
  if (mGraphics)
  {
    IGraphicsMac* graphics = mGraphics;
    mGraphics = nullptr;
    graphics->CloseWindow();
  }
  NSView::removeFromSuperview();
  release();
}

// ---- Popup menus

IPopupMenu* IGraphicsCocoa_vDravoltOrvandel_rtas::createIPopupMenu(IPopupMenu* menu, NSRect area)
{
  // A null menu shows nothing and returns null.
  if (!menu) return nullptr;
  NSAutoreleasePool pool;
  IGraphicsMenuRcvr_vDravoltOrvandel_rtas* receiver =
    static_cast<IGraphicsMenuRcvr_vDravoltOrvandel_rtas*>((new IGraphicsMenuRcvr_vDravoltOrvandel_rtas)->initWithFrame(area));
  // Both objects are autoreleased into the local pool, so they are freed when it drains at return.
  receiver->autorelease();
  IGraphicsNSMenu_vDravoltOrvandel_rtas* nsMenu =
    (new IGraphicsNSMenu_vDravoltOrvandel_rtas)->initWithIPopupMenuAndReciever(menu, receiver);
  nsMenu->autorelease();

  NSPoint location = convertPointToView(NSMakePoint(area.origin.x, area.origin.y - 4), nullptr);
  NSWindow* w = window();
  // The window-space point is divided by the backing scale. For example, 200,100 at scale 2
  // becomes 100,50, and a missing window or a zero scale uses 1.
  const double scale = w && w->backingScaleFactor() > 0 ? w->backingScaleFactor() : 1.0;
  location.x /= scale;
  location.y /= scale;
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  NSEvent* event = NSEvent::otherEventWithType(15, location, 15, 0, w ? w->windowNumber() : 0, context, 0, 0, 0);
  // The menu runs modally here; when it ends, the receiver holds the chosen item, or none if the
  // menu was dismissed.
  NSMenu::popUpContextMenu(nsMenu, event, receiver);

  NSMenuItem* chosen = receiver->MenuItem();
  // The chosen item's own menu can be a submenu, so the result is the IPopupMenu tied to that
  // menu, with the item's index inside it.
  IGraphicsNSMenu_vDravoltOrvandel_rtas* holder =
    chosen ? dynamic_cast<IGraphicsNSMenu_vDravoltOrvandel_rtas*>(chosen->menu()) : nullptr;
  IPopupMenu* result = holder ? holder->AssociatedIPopupMenu() : nullptr;
  const int idx = holder ? holder->indexOfItem(chosen) : -1;
  // A dismissed menu or an item that cannot be found returns null, and no chosen index is set.
  if (!result || idx < 0) return nullptr;
  result->SetChosenItemIdx(idx);
  return result;
}

// ---- Text entry

void IGraphicsCocoa_vDravoltOrvandel_rtas::createTextEntry(IControl* control, IParam* param, IText* style,
                                                           const char* text, NSRect area)
{
  // A null control is ignored, and a second entry is refused while a field already exists.
  if (!control || mTextFieldView) return;
  NSAutoreleasePool pool;
  NSTextField* field = static_cast<NSTextField*>((new NSTextField)->initWithFrame(area));
  mTextFieldView = field;
  if (style)
  {
    // The font is 90% of the pixel size, truncated; for example 16 gives 14.
    field->setFont(style->mFaceName, (int) (style->mPixelSize * 0.9));
    switch (style->mAlignment)
    {
      case IText::kAlignNear: field->setAlignment(NSLeftTextAlignment); break;
      case IText::kAlignCenter: field->setAlignment(NSCenterTextAlignment); break;
      case IText::kAlignFar: field->setAlignment(NSRightTextAlignment); break;
      default: break;
    }
  }
  if (param)
  {
    const char* chars = "";
    switch (param->Type())
    {
      // Double parameters also accept a decimal point, while bool, int and enum parameters accept
      // only digits and signs.
      case kParamTypeDouble: chars = "0123456789.-+"; break;
      case kParamTypeBool:
      case kParamTypeInt:
      case kParamTypeEnum: chars = "0123456789-+"; break;
      default: break;
    }
    CocoaFormatter_vDravoltOrvandel_rtas* formatter = new CocoaFormatter_vDravoltOrvandel_rtas;
    formatter->setAcceptableCharacterSet(NSCharacterSet::characterSetWithCharactersInString(MakeNSStringUTF8(chars)));
    // The formatter also caps the text at the control's maximum entry length.
    formatter->setMaximumLength(control->mTextEntryMaxLen);
    field->setFormatter(formatter);
    formatter->autorelease();
  }
  field->setLineBreakMode(NSLineBreakByTruncatingTail);
  field->setAllowsEditingTextAttributes(false);
  if (style)
  {
    field->setTextColor(ToNSColor(style->mEntryTextColor));
    field->setBackgroundColor(ToNSColor(style->mEntryBackColor));
  }
  field->setStringValue(MakeNSStringUTF8(text ? text : ""));
  field->setBordered(false);
  field->setFocusRingType(NSFocusRingTypeNone);
  // As delegate, this view is told through controlTextDidEndEditing when editing ends.
  field->setDelegate(this);

  addSubview(field);
  // addSubview holds its own reference, so this release balances the new and leaves the superview
  // as the only owner.
  field->release();  // the view holds it until endUserInput
  if (NSWindow* w = window())
  {
    // The window is made key so that the field receives typing straight away.
    w->makeKeyAndOrderFront(nullptr);
    w->makeFirstResponder(field);
  }
  // Kept for controlTextDidEndEditing, which passes the text to this control or parameter.
  mEdParam = param;
  mEdControl = control;
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::controlTextDidEndEditing(NSObject*)
{
  if (!mTextFieldView) return;
  // The text is copied first because endUserInput removes the field it comes from.
  const std::string text = mTextFieldView->mText;
  if (mGraphics && mEdControl)
  {
    // With a parameter, the editor sets the control from the text; without one, the control's own
    // callback gets the raw text.
    if (mEdParam)
      mGraphics->SetControlFromTextEntry(mEdControl, mEdParam, text.c_str());
    else
      mEdControl->OnTextEntryDone(text.c_str());
  }
  endUserInput();
  setNeedsDisplay(true);
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::endUserInput()
{
  if (NSTextField* field = mTextFieldView)
  {
    // Cleared before removal, so any call made during removal finds no field.
    mTextFieldView = nullptr;
    // With no delegate, removing the field cannot reach controlTextDidEndEditing a second time.
    field->setDelegate(nullptr);
    field->removeFromSuperview();
    // Focus returns to the view so that keyDown receives keys again.
    if (NSWindow* w = window()) w->makeFirstResponder(this);
  }
  mEdControl = nullptr;
  mEdParam = nullptr;
}

// ---- Tooltips

NSString* IGraphicsCocoa_vDravoltOrvandel_rtas::viewStringForToolTip(NSView*, int, NSPoint, void*)
{
  // The text comes from the control currently under the mouse, not from which registered rectangle
  // triggered the request; with no such control or an empty tooltip, an empty string is returned.
  const int idx = mGraphics ? mGraphics->mMouseOverIdx : -1;
  IControl* c = idx >= 0 ? mGraphics->GetControl(idx) : nullptr;
  if (c && c->mTooltip && *c->mTooltip) return MakeNSStringUTF8(c->mTooltip);
  return MakeNSStringUTF8("");
}

void IGraphicsCocoa_vDravoltOrvandel_rtas::registerToolTip(IRECT* rect)
{
  if (!rect || !mGraphics) return;
  // With this view as owner, Cocoa asks viewStringForToolTip for the text whenever the rectangle
  // is hovered.
  addToolTipRect(ToNSRect(*rect, mGraphics->Height()), this, nullptr);
}
