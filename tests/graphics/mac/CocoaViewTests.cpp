// The Cocoa view, window, menu and formatter classes, driven as Cocoa would.
#include <gtest/gtest.h>
#include "framework/IParam.h"
#include "graphics/mac/CocoaFormatter_vDravoltOrvandel_rtas.h"
#include "graphics/mac/CustomCocoaWindow_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsCocoa_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsNSMenu_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsMac.h"
#include "tests/graphics/mac/MacTestSupport.h"

namespace
{
using MacStandIn::HasSequence;

// Fixture that opens the editor from MacEditorSetup inside the content view of an 800 x 600 host
// window, so each test starts with the view attached and first responder; every event made through
// Event is owned here and released in the destructor.
class CocoaView : public ::testing::Test, public MacEditorSetup
{
protected:
  CocoaView()
  {
    hostWindow = (new NSWindow)->initWithContentRect(NSMakeRect(0, 0, 800, 600), 1, 2, false);
    editor->OpenWindow(hostWindow->contentView());
    view = editor->CocoaView();
  }

  ~CocoaView() override
  {
    // The editor is closed first, while the host window that holds its view is still alive; the
    // events made by Event are released last.
    editor->CloseWindow();
    hostWindow->release();
    for (NSEvent* e : madeEvents) e->release();
  }

  // Builds a mouse event at a view point, whose origin is bottom left as in Cocoa, with Cocoa
  // modifier masks and a click count, and records it in madeEvents for release.
  NSEvent* Event(double x, double y, unsigned long flags = 0, int clicks = 1)
  {
    NSEvent* e = new NSEvent;
    e->mLocation = NSMakePoint(x, y);
    e->mModifierFlags = flags;
    e->mClickCount = clicks;
    madeEvents.push_back(e);
    return e;
  }

  // Key events reuse Event at (0, 0), so they are released the same way; only the key code and
  // typed characters matter to the key tests.
  NSEvent* KeyEvent(unsigned short code, const char* chars)
  {
    NSEvent* e = Event(0, 0);
    e->mKeyCode = code;
    e->mCharacters = chars;
    return e;
  }

  // Opens a text entry over the editor rectangle (300, 100)-(400, 120) in the default text style;
  // param may be null, which gives a free entry with no formatter.
  void OpenEntry(IControl* control, IParam* param, const char* text)
  {
    IText style;
    IRECT area(300, 100, 400, 120);
    editor->CreateTextEntry(control, &style, &area, text, param);
  }

  // Declared first, so it is destroyed after every other member and after the destructor body has
  // released the windows and events.
  NSAutoreleasePool pool;
  NSWindow* hostWindow = nullptr;
  IGraphicsCocoa_vDravoltOrvandel_rtas* view = nullptr;
  std::vector<NSEvent*> madeEvents;
};

// The opened view is opaque, as big as the host's content and first responder, and exactly one
// 0.04 s timer calls onTimer: in the common run loop modes.
TEST_F(CocoaView, OpensWithATimerAndTakesTheKeyboard)
{
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isOpaque());
  EXPECT_EQ(view->frame().size.width, 800);
  EXPECT_EQ(view->frame().size.height, 600);
  EXPECT_EQ(hostWindow->firstResponder(), view);
  EXPECT_TRUE(hostWindow->acceptsMouseMovedEvents());
  EXPECT_TRUE(HasSequence({ "NSTimer 0.04 onTimer: 1", "NSRunLoop addTimer NSRunLoopCommonModes" }));
  EXPECT_EQ(NSRunLoop::NTimers(), 1);

  // Each tick marks only the dirty area, as a view rectangle.
  for (int i = 0; i < editor->NControls(); ++i) editor->GetControl(i)->SetClean();
  // With every control clean and only the knob dirty, one firing gives one view rectangle; under
  // ToViewRect's flip, a y of 600 - 164 - 1 and a height of 65 mean a knob with bottom 164 and
  // height 64.
  knob->SetDirty(false);
  view->mDirtyRects.clear();
  NSRunLoop::FireAll();
  ASSERT_EQ(view->mDirtyRects.size(), 1u);
  EXPECT_EQ(view->mDirtyRects[0].origin.y, 600 - 164 - 1);
  EXPECT_EQ(view->mDirtyRects[0].size.height, 65);
  view->onTimer(nullptr);  // not its timer
  EXPECT_EQ(view->mDirtyRects.size(), 1u);
}

// View points become editor points by x - 2 and 600 - y - 3: view (132, 467) is editor (130, 130)
// over the knob, and (10, 590) is (8, 7) on the background.
TEST_F(CocoaView, MouseEventsInEditorCoordinates)
{
  typedef IGraphicsCocoa_vDravoltOrvandel_rtas View;
  enum Method { kDown, kUp, kRightDown, kRightUp };
  struct Case
  {
    Method method;
    double x, y;
    unsigned long flags;
    int clicks;
    const char* event;
  };
  // Over the knob, the expected texts differ from a plain press only in their trailing field as
  // the flags, the button or the click count change; a click count of 2 turns the press into a
  // double click.
  const Case cases[] = {
    { kDown, 10, 590, 0, 1, "bg down 8 7 10000" },
    { kDown, 132, 467, NSCommandKeyMask, 1, "knob down 130 130 11000" },
    { kDown, 132, 467, 0, 2, "knob dbl 130 130 10000" },
    { kUp, 132, 467, NSShiftKeyMask, 1, "knob up 130 130 10100" },
    { kRightDown, 132, 467, NSAlternateKeyMask, 1, "knob down 130 130 01001" },
    { kRightUp, 132, 467, 0, 1, "knob up 130 130 01000" },
  };
  for (const Case& c : cases)
  {
    events.clear();
    NSEvent* e = Event(c.x, c.y, c.flags, c.clicks);
    View* v = view;
    switch (c.method)
    {
      case kDown: v->mouseDown(e); break;
      case kUp: v->mouseUp(e); break;
      case kRightDown: v->rightMouseDown(e); break;
      case kRightUp: v->rightMouseUp(e); break;
    }
    ASSERT_EQ(events.size(), 1u) << c.event;
    EXPECT_EQ(events[0], c.event);
  }
  // The view's remembered point after the loop is the last press, in editor coordinates.
  EXPECT_EQ(view->mPrevX, 130);
  EXPECT_EQ(view->mPrevY, 130);
}

TEST_F(CocoaView, CommandControlClickGoesToTheHostWindowOnlyWhenThereIsOne)
{
  const unsigned long shortcut = NSCommandKeyMask | NSControlKeyMask;
  // No host window above the view's window: an ordinary click.
  view->mouseDown(Event(132, 467, shortcut));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "knob down 130 130 11010");

  // A composited Carbon window, wrapped as an NSWindow, becomes the host window's parent, and a
  // handler on it counts each mouse-down it receives.
  WindowRef carbon = MacStandIn::NewWindow(true, 22, 800, 600);
  NSWindow* wrapper = NSWindow::windowWithWindowRef(carbon);
  wrapper->addChildWindow(hostWindow, NSWindow::NSWindowAbove);
  int forwarded = 0;
  EventHandlerRef handler = nullptr;
  const EventTypeSpec down = { kEventClassMouse, kEventMouseDown };
  InstallEventHandler(GetWindowEventTarget(carbon), [](EventHandlerCallRef, EventRef, void* n) -> OSStatus {
    ++*(int*) n;
    return noErr;
  }, 1, &down, &forwarded, &handler);
  // Forwarding needs a real Carbon event; it is attached to the NSEvent below through mEventRef.
  EventRef carbonEvent = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, &carbonEvent);

  events.clear();
  NSEvent* click = Event(132, 467, shortcut);
  view->mouseDown(click);  // no Carbon event behind it: ordinary
  EXPECT_EQ(forwarded, 0);
  EXPECT_EQ(events.size(), 1u);

  events.clear();
  // With a parent window and a Carbon event behind the click, the Command+Control press over the
  // knob goes to the Carbon handler and the editor sees nothing.
  click->mEventRef = carbonEvent;
  view->mouseDown(click);
  EXPECT_EQ(forwarded, 1);
  EXPECT_TRUE(events.empty());
  view->mouseDown(Event(20, 500, shortcut));  // background: the editor's
  EXPECT_EQ(forwarded, 1);
  EXPECT_EQ(events.size(), 1u);

  // The setup is undone in reverse order: handler, event, child link, then the Carbon window.
  RemoveEventHandler(handler);
  ReleaseEvent(carbonEvent);
  wrapper->removeChildWindow(hostWindow);
  MacStandIn::DisposeWindow(carbon);
}

TEST_F(CocoaView, KeysAndTheHost)
{
  // Moving over the knob first makes it the target of the key events, which report its point (130,
  // 130).
  view->mouseMoved(Event(132, 467));
  // A separate main window is scripted so that a key the editor does not use can be posted to it.
  NSWindow* mainWindow = (new NSWindow)->initWithContentRect(NSMakeRect(0, 0, 10, 10), 1, 2, false);
  MacStandIn::GetScript().mainWindow = mainWindow;
  // takes sets whether the knob uses keys; posted expects a postEvent call to the application.
  struct Case { unsigned short code; const char* chars; bool takes; const char* event; bool posted; };
  const Case cases[] = {
    { 0, "a", true, "knob key 130 130 15", false },
    { 126, "x", true, "knob key 130 130 1", false },
    { 0, "b", false, "knob key 130 130 16", true },  // not used by the editor: to the host
    { 53, "\x1b", true, nullptr, true },            // Escape is not mapped
    { 0, "ab", true, nullptr, false },              // two characters: dropped
  };
  for (const Case& c : cases)
  {
    events.clear();
    MacStandIn::Calls().clear();
    knob->mTakesKeys = c.takes;
    view->keyDown(KeyEvent(c.code, c.chars));
    if (c.event)
    {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0], c.event);
    }
    else
    {
      EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(!MacStandIn::CallsStartingWith("NSApplication postEvent 1").empty(), c.posted) << c.chars;
  }
  // Never posted back to the window it came from.
  MacStandIn::GetScript().mainWindow = hostWindow;
  MacStandIn::Calls().clear();
  view->keyDown(KeyEvent(53, "\x1b"));
  EXPECT_TRUE(MacStandIn::CallsStartingWith("NSApplication postEvent").empty());
  MacStandIn::GetScript().mainWindow = nullptr;
  mainWindow->release();
}

TEST_F(CocoaView, ScrollWheelTruncatesTowardZeroAndEndsAnEntry)
{
  struct Case { double delta; const char* event; };
  // Deltas truncate toward zero: 0.6 gives 0, -2.7 gives -2 and 3.0 gives 3.
  const Case cases[] = { { 0.6, "knob wheel 130 130 0" }, { -2.7, "knob wheel 130 130 -2" }, { 3.0, "knob wheel 130 130 3" } };
  for (const Case& c : cases)
  {
    events.clear();
    NSEvent* e = Event(132, 467);
    e->mDeltaY = c.delta;
    view->scrollWheel(e);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], c.event);
  }
  // Any scroll ends an open entry without committing it: the field's parameter keeps its value of
  // 1 instead of taking 42.
  OpenEntry(field, plug.GetParam(1), "42");
  ASSERT_NE(view->mTextFieldView, nullptr);
  view->scrollWheel(Event(132, 467));
  EXPECT_EQ(view->mTextFieldView, nullptr);
  EXPECT_EQ(plug.GetParam(1)->Value(), 1);
}

TEST_F(CocoaView, TextEntryFormatterAndCommit)
{
  OpenEntry(knob, plug.GetParam(0), "0.5");
  NSTextField* tf = view->mTextFieldView;
  ASSERT_NE(tf, nullptr);
  EXPECT_EQ(tf->mFontSize, 10);  // (int) (12 * 0.9)
  EXPECT_EQ(tf->mAlignment, NSCenterTextAlignment);
  EXPECT_FALSE(tf->mBordered);
  EXPECT_EQ(tf->mFocusRing, NSFocusRingTypeNone);
  EXPECT_EQ(hostWindow->firstResponder(), tf);
  // The frame's y of 600 - 120 - 1 is the area's bottom of 120 flipped into view coordinates.
  EXPECT_EQ(tf->frame().origin.y, 600 - 120 - 1);

  OpenEntry(field, plug.GetParam(1), "x");  // a second entry is ignored
  EXPECT_EQ(view->mTextFieldView, tf);

  // The field is emptied, so the typed text alone is checked against the double parameter's
  // formatter.
  tf->setStringValue(MakeNSStringUTF8(""));
  tf->typeText("1a.5e");  // a double parameter takes no letters
  EXPECT_EQ(tf->mText, "1.5");
  // After "1.5" only four more characters fit in seven, so "5" and "6" are refused.
  tf->typeText("123456");
  EXPECT_EQ(tf->mText, "1.51234");  // the eighth character is refused
  // Ending the edit commits the text to parameter 0, closes the field and gives the keyboard back
  // to the view.
  tf->endEditing();
  EXPECT_EQ(view->mTextFieldView, nullptr);
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 1.51234);
  EXPECT_EQ(hostWindow->firstResponder(), view);

  OpenEntry(field, plug.GetParam(1), "");
  view->mTextFieldView->typeText("-3.");
  EXPECT_EQ(view->mTextFieldView->mText, "-3");  // an int parameter takes no full stop

  // The int entry is closed here, or the free entry below would be ignored as a second entry.
  view->endUserInput();
  OpenEntry(knob, nullptr, "");  // a free entry has no formatter
  view->mTextFieldView->typeText("Hello!");
  view->mTextFieldView->endEditing();
  // A free entry reports its text to the control instead of setting a parameter.
  EXPECT_EQ(events.back(), "knob text [Hello!]");
}

TEST_F(CocoaView, RemovalFromTheHostDiscardsTheEntryAndClosesTheEditor)
{
  OpenEntry(field, plug.GetParam(1), "42");
  view->mTextFieldView->typeText("7");
  // The extra retain keeps the view alive after its superview lets go of it, so the detached view
  // can still be driven; the matching release is at the end.
  view->retain();
  view->removeFromSuperview();
  // The typed 7 is not committed, the editor closes, the view drops its graphics and its timer is
  // removed.
  EXPECT_EQ(plug.GetParam(1)->Value(), 1);
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_EQ(view->mGraphics, nullptr);
  EXPECT_EQ(NSRunLoop::NTimers(), 0);
  EXPECT_TRUE(hostWindow->contentView()->subviews().empty());
  // Detached, the view ignores events and drawing.
  events.clear();
  view->mouseDown(Event(132, 467));
  view->drawRect(NSMakeRect(0, 0, 800, 600));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(view->isOpaque());
  view->release();
}

TEST_F(CocoaView, PopupMenus)
{
  IPopupMenu sub;
  sub.AddItem("Fast");
  sub.AddItem("Slow");
  IPopupMenu menu;
  // Prefix 1 numbers the items "1: ", "2: " and so on, as the built menu below shows.
  menu.SetPrefix(1);
  menu.AddItem("Plain", IPopupMenuItem::kItemChecked);
  menu.AddItem("Speed")->SetSubmenu(&sub);
  menu.AddSeparator();
  menu.AddItem("Heading", IPopupMenuItem::kItemInactive);
  menu.AddItem("Greyed", IPopupMenuItem::kItemDisabled);
  IRECT area(10, 20, 50, 40);

  // path is the scripted choice, the top-level index then the submenu index; answer is the menu
  // CreateIPopupMenu should return and idx the item chosen in it.
  struct Case { std::vector<int> path; IPopupMenu* answer; int idx; };
  const Case cases[] = {
    { { 1, 0 }, &sub, 0 },   // the submenu's first item
    { { 0 }, &menu, 0 },
    { {}, nullptr, -1 },     // closed without a choice
    { { 3 }, nullptr, -1 },  // a heading cannot be chosen
    { { 4 }, nullptr, -1 },  // nor a disabled item
  };
  for (const Case& c : cases)
  {
    // Both chosen indexes are reset, so no case sees a choice left by the one before.
    sub.SetChosenItemIdx(-1);
    menu.SetChosenItemIdx(-1);
    MacStandIn::GetScript().cocoaPopupPath = c.path;
    MacStandIn::Calls().clear();
    const int liveBefore = MacStandIn::LiveNSObjects();
    EXPECT_EQ(editor->CreateIPopupMenu(&menu, &area), c.answer);
    if (c.answer) { EXPECT_EQ(c.answer->GetChosenItemIdx(), c.idx); }
    EXPECT_EQ(MacStandIn::LiveNSObjects(), liveBefore);  // receiver and menus are gone with the pool
    // Below the area's origin by 4 points: view y 600 - 40 - 1 - 4.
    const std::string made = "NSEvent otherEventWithType 15 10 555 15 0 " + std::to_string(hostWindow->windowNumber()) + " 0 0 0";
    EXPECT_TRUE(HasSequence({ made, "NSMenu popUpContextMenu 10 555" }));
  }

  // What the built menu holds.
  NSView* receiver = (new NSView)->initWithFrame(NSMakeRect(0, 0, 1, 1));
  // The same IPopupMenu is built directly to check the items: checked gives NSOnState, the submenu
  // item has no action, the separator stays, the inactive heading is indented and disabled, and
  // the disabled item is only disabled.
  IGraphicsNSMenu_vDravoltOrvandel_rtas* built =
    (new IGraphicsNSMenu_vDravoltOrvandel_rtas)->initWithIPopupMenuAndReciever(&menu, receiver);
  EXPECT_FALSE(built->autoenablesItems());
  ASSERT_EQ(built->numberOfItems(), 5);
  EXPECT_EQ(built->itemAtIndex(0)->mTitle, "1: Plain");
  EXPECT_EQ(built->itemAtIndex(0)->mState, NSOnState);
  EXPECT_EQ(built->itemAtIndex(1)->mTitle, "2: Speed");
  EXPECT_EQ(built->itemAtIndex(1)->action(), nullptr);
  ASSERT_NE(built->itemAtIndex(1)->submenu(), nullptr);
  EXPECT_EQ(static_cast<IGraphicsNSMenu_vDravoltOrvandel_rtas*>(built->itemAtIndex(1)->submenu())->AssociatedIPopupMenu(), &sub);
  EXPECT_TRUE(built->itemAtIndex(2)->isSeparatorItem());
  EXPECT_EQ(built->itemAtIndex(3)->mIndent, 1);
  EXPECT_FALSE(built->itemAtIndex(3)->mEnabled);
  EXPECT_FALSE(built->itemAtIndex(4)->mEnabled);
  EXPECT_EQ(built->itemAtIndex(4)->mIndent, 0);
  built->release();
  receiver->release();
}

// In these cases a zero maxLength or maxValue sets no limit; the length counts characters, not
// bytes, and the value limit compares the number, so 100 passes and 101 fails.
TEST(CocoaFormatter, PartialStrings)
{
  NSAutoreleasePool pool;
  struct Case { const char* set; int maxLength, maxValue; const char* text; bool valid; };
  const Case cases[] = {
    { nullptr, 0, 0, "anything at all", true },
    { "0123456789.-+", 0, 0, "-1.5", true },
    { "0123456789.-+", 0, 0, "1e5", false },
    { "0123456789", 0, 0, "\xC3\xA9", false },  // é is not in the set
    { nullptr, 3, 0, "abc", true },
    { nullptr, 3, 0, "abcd", false },
    { nullptr, 3, 0, "\xC3\xA9\xC3\xA9\xC3\xA9", true },  // three characters, six bytes
    { nullptr, 0, 100, "100", true },
    { nullptr, 0, 100, "101", false },
  };
  for (const Case& c : cases)
  {
    // Each case gets a fresh formatter, so no limit carries over from the one before.
    CocoaFormatter_vDravoltOrvandel_rtas* f = new CocoaFormatter_vDravoltOrvandel_rtas;
    if (c.set) f->setAcceptableCharacterSet(NSCharacterSet::characterSetWithCharactersInString(MakeNSStringUTF8(c.set)));
    f->setMaximumLength(c.maxLength);
    f->setMaximumValue(c.maxValue);
    EXPECT_EQ(f->isPartialStringValid(MakeNSStringUTF8(c.text), nullptr, nullptr), c.valid) << c.text;
    // For every text getObjectValue yields an NSString, and stringForObjectValue hands back that
    // very object.
    NSObject* out = nullptr;
    EXPECT_TRUE(f->getObjectValue(&out, MakeNSStringUTF8(c.text), nullptr));
    ASSERT_NE(dynamic_cast<NSString*>(out), nullptr);
    EXPECT_EQ(f->stringForObjectValue(out), out);
    f->release();
  }
}

TEST(CocoaWindow, ChildWindowOverACarbonHostWindow)
{
  // No fixture here; the live object counts taken around the test require closing to release every
  // object the child window made.
  MacEditorSetup setup;
  const int liveBefore = MacStandIn::LiveNSObjects();
  WindowRef carbon = MacStandIn::NewWindow(false, 22, 1000, 600);
  {
    NSAutoreleasePool pool;
    setup.editor->OpenChildWindow(carbon);
    // The editor keeps the NSWindow wrapping the Carbon window as mChildHostWindow, with a single
    // child window whose content view holds the editor view.
    ASSERT_NE(setup.editor->mChildHostWindow, nullptr);
    ASSERT_EQ(setup.editor->mChildHostWindow->childWindows().size(), 1u);
    NSWindow* child = setup.editor->mChildHostWindow->childWindows()[0];
    EXPECT_TRUE(child->canBecomeKeyWindow());
    EXPECT_EQ(child->frame().origin.x, 100 + 100);  // centred in the wider host frame
    EXPECT_EQ(child->frame().size.width, 800);
    EXPECT_EQ(setup.editor->CocoaView()->superview(), child->contentView());
    EXPECT_TRUE(HasSequence({ "NSWindow initWithWindowRef", "NSWindow initWithContentRect 200 228 800 600 0 2 0",
                              "NSWindow addChildWindow 1", "NSWindow performSelectorAfterDelay orderFront: 0.05" }));
  }
  {
    NSAutoreleasePool pool;
    setup.editor->CloseChildWindows();
  }
  EXPECT_EQ(setup.editor->mChildHostWindow, nullptr);
  EXPECT_FALSE(setup.editor->IsWindowOpen());
  EXPECT_EQ(MacStandIn::LiveNSObjects(), liveBefore);
  MacStandIn::DisposeWindow(carbon);

  // A plain borderless window cannot take the keyboard; ours can.
  NSWindow* plain = (new NSWindow)->initWithContentRect(NSMakeRect(0, 0, 1, 1), NSWindow::NSBorderlessWindowMask, 2, false);
  EXPECT_FALSE(plain->canBecomeKeyWindow());
  plain->release();
}
} // namespace
