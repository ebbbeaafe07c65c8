// The Carbon host view, driven through the stand-in's windows and events.
#include <gtest/gtest.h>
#include <algorithm>
#include <type_traits>
#include "framework/IParam.h"
#include "graphics/mac/IGraphicsCarbon.h"
#include "graphics/mac/IGraphicsMac.h"
#include "tests/graphics/mac/MacTestSupport.h"

namespace
{
using MacStandIn::Calls;
using MacStandIn::HasSequence;

// Fixture for one open Carbon editor: Open makes a window and embeds the editor in it, Send
// delivers an event to that window's target, and the destructor closes the editor before disposing
// of the window.
class CarbonHost : public ::testing::Test, public MacEditorSetup
{
protected:
  // Closing first removes the pane and its handlers while their window still exists; window stays
  // null if a test never opened one, so nothing is disposed of then.
  ~CarbonHost() override
  {
    editor->CloseWindow();
    if (window) MacStandIn::DisposeWindow(window);
  }

  void Open(bool composited = true, short offsetX = 0, short offsetY = 0)
  {
    // 22 is the title bar height, and 800 x 600 matches the editor, which is why Resize(800, 600)
    // later changes nothing.
    window = MacStandIn::NewWindow(composited, 22, 800, 600);
    editor->OpenWindow(window, nullptr, offsetX, offsetY);
  }

  IGraphicsCarbon* Host() const { return editor->CarbonHost(); }

  // The event is released right after sending, so each event built by the helpers below is freed
  // here; the returned status is whatever the handler chain answered.
  OSStatus Send(EventRef e)
  {
    const OSStatus s = SendEventToEventTarget(e, GetWindowEventTarget(window));
    ReleaseEvent(e);
    return s;
  }

  // A mouse event at a window location (title bar included).
  static EventRef Mouse(uint32_t kind, double x, double y, uint32_t mods = 0, uint16_t button = 1,
                        uint32_t clicks = 1)
  {
    // The location is in window coordinates, so a y of 152 lands on editor row 130 below the
    // 22-pixel title bar; the defaults make a single press of button 1 with no modifiers.
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kind, 0, 0, &e);
    const HIPoint p = CGPointMake(x, y);
    SetEventParameter(e, kEventParamWindowMouseLocation, typeHIPoint, sizeof(p), &p);
    SetEventParameter(e, kEventParamKeyModifiers, typeUInt32, sizeof(mods), &mods);
    SetEventParameter(e, kEventParamMouseButton, typeMouseButton, sizeof(button), &button);
    SetEventParameter(e, kEventParamClickCount, typeUInt32, sizeof(clicks), &clicks);
    return e;
  }

  // Built on Mouse so the wheel event carries a location too, which is how the wheel record names
  // the control under it.
  static EventRef Wheel(double x, double y, uint16_t axis, int32_t delta)
  {
    EventRef e = Mouse(kEventMouseWheelMoved, x, y);
    SetEventParameter(e, kEventParamMouseWheelAxis, typeMouseWheelAxis, sizeof(axis), &axis);
    SetEventParameter(e, kEventParamMouseWheelDelta, typeSInt32, sizeof(delta), &delta);
    return e;
  }

  // A raw key-down carrying both a key code and a one-byte character, so the key cases can vary
  // each on its own.
  static EventRef Key(uint32_t code, char ch)
  {
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &e);
    SetEventParameter(e, kEventParamKeyCode, typeUInt32, sizeof(code), &code);
    SetEventParameter(e, kEventParamKeyMacCharCodes, typeChar, 1, &ch);
    return e;
  }

  // Asks the editor for an entry over a fixed area with default text style; with a parameter the
  // typing follows that parameter's filters, with none the finished text goes to the control.
  void OpenEntry(IControl* control, IParam* param, const char* text)
  {
    IText style;
    IRECT area(300, 100, 400, 120);
    editor->CreateTextEntry(control, &style, &area, text, param);
  }

  // Sends one character at a time through the open entry field, so each passes the editor's
  // per-key filter; an entry must be open first.
  void Type(const char* text)
  {
    for (const char* p = text; *p; ++p) MacStandIn::TypeIntoField(Host()->EntryField(), *p);
  }

  // Reads (closed) when there is no entry field, which is how the tests see an entry end.
  std::string FieldText() const { return Host()->EntryField() ? Host()->EntryField()->text : "(closed)"; }

  WindowRef window = nullptr;
};

// The system's structures are plain C structures: no initialiser in the
// stand-in may zero a field the editor leaves unset. The editor's unset locals
// get a garbage pattern, so such a field shows in the records compared below.
TEST(MacSystemStructures, ArePlainAndTheEditorsUnsetLocalsShow)
{
  // Pairs each system structure's name with its std::is_trivial result, so a failing check names
  // the type.
  const struct
  {
    const char* name;
    bool plain;
  } types[] = {
    { "Rect", std::is_trivial<Rect>::value },
    { "CGPoint", std::is_trivial<CGPoint>::value },
    { "CGSize", std::is_trivial<CGSize>::value },
    { "CGRect", std::is_trivial<CGRect>::value },
    { "ControlEditTextSelectionRec", std::is_trivial<ControlEditTextSelectionRec>::value },
    { "ControlFontStyleRec", std::is_trivial<ControlFontStyleRec>::value },
    { "HMHelpContent", std::is_trivial<HMHelpContent>::value },
    { "HMHelpContentRec", std::is_trivial<HMHelpContentRec>::value },
  };
  for (const auto& t : types) EXPECT_TRUE(t.plain) << t.name;
#ifndef ORV_UNSET_LOCALS_PATTERNED
  // Without the patterning macro the type checks still run and then the test is reported skipped,
  // because a field left unset could read as 0 and not be told apart.
  GTEST_SKIP() << "this compiler cannot pattern unset locals: a field the editor leaves unset may read as 0";
#endif
}

TEST_F(CarbonHost, OpensAnEmbeddedPaneWithHandlersAndATimer)
{
  struct Case
  {
    bool composited;
    std::vector<std::string> sequence;
    const char* apiName;
  };
  // The two opens differ in the pane's creation flags and in how the pane is attached: added to
  // the content view, or embedded under a newly created root control.
  const Case cases[] = {
    { true,
      { "CreateUserPaneControl 0 0 800 600 0x12000026", "InstallEventHandler 1", "InstallEventHandler 7",
        "InstallEventLoopTimer 0 0.04", "HIViewAddSubview content pane", "SizeControl 800 600" },
      "Carbon Composited GUI" },
    { false,
      { "CreateUserPaneControl 0 0 800 600 0x26", "InstallEventHandler 1", "InstallEventHandler 7",
        "InstallEventLoopTimer 0 0.04", "CreateRootControl", "EmbedControl pane root", "SizeControl 800 600" },
      "Carbon Non-Composited GUI" },
  };
  for (const Case& c : cases)
  {
    // Cleared per case so the sequence check sees only this open's calls.
    MacStandIn::Calls().clear();
    WindowRef w = MacStandIn::NewWindow(c.composited, 22, 800, 600);
    EXPECT_NE(editor->OpenWindow(w, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(HasSequence(c.sequence)) << c.apiName;
    EXPECT_STREQ(editor->GetDrawingAPIName(), c.apiName);
    EXPECT_TRUE(editor->IsWindowOpen());
    EXPECT_EQ(editor->GetWindow(), nullptr);  // only the Cocoa view is a window here
    EXPECT_EQ(MacStandIn::NTimers(), 1);

    // Closing removes the handlers and the timer and puts the drawing API name back to the Cocoa
    // one.
    editor->CloseWindow();
    EXPECT_EQ(MacStandIn::LiveCounter("handler"), 0);
    EXPECT_EQ(MacStandIn::NTimers(), 0);
    EXPECT_STREQ(editor->GetDrawingAPIName(), "Cocoa GUI");
    EXPECT_FALSE(editor->IsWindowOpen());
    MacStandIn::DisposeWindow(w);
  }
}

// Opening again in a window that already holds the pane replaces it instead of adding a second;
// closing then leaves the content view empty.
TEST_F(CarbonHost, ReopeningInTheSameWindowLeavesOnePane)
{
  Open();
  editor->OpenWindow(window, nullptr, 0, 0);
  editor->OpenWindow(window, nullptr, 0, 0);
  EXPECT_EQ(window->contentView->children.size(), 1u);
  editor->CloseWindow();
  EXPECT_TRUE(window->contentView->children.empty());
}

TEST_F(CarbonHost, MouseEventsReachTheEditorBelowTheTitleBar)
{
  struct Case
  {
    short offX, offY;
    EventRef (*make)();
    const char* event;
  };
  // Window location (130, 152) is editor (130, 130) with a 22-pixel title bar.
  const Case cases[] = {
    { 0, 0, [] { return Mouse(kEventMouseDown, 130, 152); }, "knob down 130 130 10000" },
    { 0, 0, [] { return Mouse(kEventMouseDown, 130.9, 152.9); }, "knob down 130 130 10000" },
    { 5, 20, [] { return Mouse(kEventMouseDown, 135, 172); }, "knob down 130 130 10000" },
    { 0, 0, [] { return Mouse(kEventMouseDown, 130, 152, cmdKey); }, "knob down 130 130 11000" },
    { 0, 0, [] { return Mouse(kEventMouseDown, 130, 152, shiftKey | optionKey); }, "knob down 130 130 10101" },
    { 0, 0, [] { return Mouse(kEventMouseDown, 130, 152, 0, 2); }, "knob down 130 130 11000" },
    { 0, 0, [] { return Mouse(kEventMouseDown, 130, 152, 0, 1, 2); }, "knob dbl 130 130 10000" },
    { 0, 0, [] { return Mouse(kEventMouseUp, 130, 152); }, "knob up 130 130 10000" },
  };
  // Each case reopens with its offsets and clears the records; fractional locations drop their
  // fraction, so 130.9, 152.9 still maps to 130, 130, and with offsets (5, 20) the point 135, 172
  // gives 135 - 5 = 130 and 172 - 22 - 20 = 130.
  for (const Case& c : cases)
  {
    editor->CloseWindow();
    if (window) MacStandIn::DisposeWindow(window);
    Open(true, c.offX, c.offY);
    events.clear();
    EXPECT_EQ(Send(c.make()), noErr) << c.event;
    ASSERT_FALSE(events.empty()) << c.event;
    EXPECT_EQ(events.back(), c.event);
  }
  // The press lets the host's handler see the click too.
  EXPECT_FALSE(MacStandIn::CallsStartingWith("CallNextEventHandler 1").empty());
}

TEST_F(CarbonHost, NonCompositedEditorCentredInAWiderPortTakesMouseAndMenusThere)
{
  window = MacStandIn::NewWindow(false, 22, 900, 600);
  editor->OpenWindow(window, nullptr, 0, 0);
  // Drawn 50 pixels right of the port's left edge, so clicks and menus are shifted alike.
  EXPECT_EQ(Send(Mouse(kEventMouseDown, 180, 152)), noErr);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "knob down 130 130 10000");
  // The popup gets the same shift: its left edge is 100 + 10 + 50 = 160 and its top 72 + 40 + 5 =
  // 117, the same top as in an 800-wide window.
  IPopupMenu menu;
  menu.AddItem("One");
  IRECT area(10, 20, 50, 40);
  editor->CreateIPopupMenu(&menu, &area);
  EXPECT_TRUE(HasSequence({ "PopUpMenuSelect 117 160 1" }));
}

// Command with control on a parameter control hands the click to the host: the next handler's
// status (1234 here) comes back unchanged, no control event is recorded and the editor keeps the
// clicked parameter index.
TEST_F(CarbonHost, CommandControlClickOnAParameterGoesToTheHost)
{
  Open();
  MacStandIn::GetScript().nextHandlerStatus = 1234;
  EXPECT_EQ(Send(Mouse(kEventMouseDown, 130, 152, cmdKey | controlKey)), 1234);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(editor->mClickedParam, 0);

  // On the background it is an ordinary right click with ctrl.
  EXPECT_EQ(Send(Mouse(kEventMouseDown, 20, 42, cmdKey | controlKey)), noErr);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "bg down 20 20 11010");
}

TEST_F(CarbonHost, WheelAndDrag)
{
  Open();
  EXPECT_EQ(Send(Wheel(130, 152, 2, 3)), eventNotHandledErr);  // horizontal
  EXPECT_TRUE(events.empty());

  // An entry opened on parameter 1 swallows drags, while a vertical wheel closes it without
  // committing the typed digit and still reaches the knob.
  OpenEntry(field, plug.GetParam(1), "42");
  Type("7");
  EXPECT_EQ(Send(Mouse(kEventMouseDragged, 140, 162)), noErr);
  EXPECT_TRUE(events.empty());  // no drags while a text entry is open
  EXPECT_EQ(Send(Wheel(130, 152, 1, -3)), noErr);
  EXPECT_EQ(FieldText(), "(closed)");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "knob wheel 130 130 -3");
  EXPECT_EQ(std::count(plug.mCalls.begin(), plug.mCalls.end(), "gui 1 0.07"), 0);  // not committed
}

TEST_F(CarbonHost, KeysGoToTheControlUnderTheLastMousePosition)
{
  Open();
  // This move sets the position that keys are routed by; per case, mTakesKeys decides whether the
  // knob consumes the key, and a refused key is answered not handled even though the knob saw it.
  Send(Mouse(kEventMouseMoved, 130, 152));
  struct Case { uint32_t code; char ch; bool takes; OSStatus status; const char* event; };
  const Case cases[] = {
    { 0, 'a', true, noErr, "knob key 130 130 15" },
    { 0, 'A', true, noErr, "knob key 130 130 15" },
    { 29, '0', true, noErr, "knob key 130 130 5" },
    { 126, 0, true, noErr, "knob key 130 130 1" },
    { 49, ' ', false, eventNotHandledErr, "knob key 130 130 0" },  // not used: the host gets it
    { 53, 27, true, eventNotHandledErr, nullptr },                 // Escape is not mapped
  };
  for (const Case& c : cases)
  {
    events.clear();
    knob->mTakesKeys = c.takes;
    EXPECT_EQ(Send(Key(c.code, c.ch)), c.status) << c.code;
    if (c.event)
    {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0], c.event);
    }
    else
    {
      EXPECT_TRUE(events.empty());
    }
  }
  // With an entry open, keys reach no control and the window handler answers not handled.
  OpenEntry(field, plug.GetParam(1), "");
  events.clear();
  EXPECT_EQ(Send(Key(0, 'a')), eventNotHandledErr);
  EXPECT_TRUE(events.empty());
}

TEST_F(CarbonHost, TooltipShowsAfter37TicksAndHides250TicksLater)
{
  Open();
  editor->mTooltipsOn = true;
  editor->mTrackMouseOver = true;
  knob->mTooltip = "Gain";
  // Timer fires are the clock: 36 fires show nothing and the 37th shows the tag, 249 more keep it
  // and the 250th hides it, and 300 more do not show it again while the mouse stays put.
  Send(Mouse(kEventMouseMoved, 130, 152));
  auto shown = [] { return MacStandIn::CallsStartingWith("HMDisplayTag").size(); };
  auto hidden = [] { return MacStandIn::CallsStartingWith("HMHideTag").size(); };
  for (int i = 0; i < 36; ++i) MacStandIn::FireTimers();
  EXPECT_EQ(shown(), 0u);
  MacStandIn::FireTimers();
  // In the record below, left 230 is 100 + 130 and top 225 is 50 + 22 + 130 + 23, and the
  // rectangle is one pixel wide and tall.
  ASSERT_EQ(shown(), 1u);
  // Hot rectangle: the mouse 23 pixels lower, on the screen (window at 100, 50 with a 22-pixel title bar).
  EXPECT_EQ(MacStandIn::CallsStartingWith("HMDisplayTag")[0], "HMDisplayTag 3 19 230,225,231,226 [Gain] none");
  for (int i = 0; i < 249; ++i) MacStandIn::FireTimers();
  EXPECT_EQ(hidden(), 0u);
  MacStandIn::FireTimers();
  EXPECT_EQ(hidden(), 1u);
  for (int i = 0; i < 300; ++i) MacStandIn::FireTimers();
  EXPECT_EQ(shown(), 1u);

  // A press hides a showing tag at once; moving onto a control without a tooltip starts nothing.
  Send(Mouse(kEventMouseMoved, 20, 42));
  // Going to the background and back restarts the delay, so 37 more fires show a second tag.
  Send(Mouse(kEventMouseMoved, 130, 152));
  for (int i = 0; i < 37; ++i) MacStandIn::FireTimers();
  EXPECT_EQ(shown(), 2u);
  Send(Mouse(kEventMouseDown, 130, 152));
  EXPECT_EQ(hidden(), 2u);
  // Neither tag leaves a user notification or a live Core Foundation object behind.
  EXPECT_EQ(MacStandIn::CallsStartingWith("CFUserNotification").size(), 0u);
  EXPECT_EQ(MacStandIn::LiveCFObjects(), 0);
}

TEST_F(CarbonHost, TimerMarksTheDirtyAreaInCompositedWindows)
{
  Open();
  // Every control is marked clean first, so the timer reports only the knob's area to the view.
  for (int i = 0; i < editor->NControls(); ++i) editor->GetControl(i)->SetClean();
  Calls().clear();
  knob->SetDirty(false);
  MacStandIn::FireTimers();
  EXPECT_EQ(MacStandIn::CallsStartingWith("HIViewSetNeedsDisplayInRect"),
            std::vector<std::string> { "HIViewSetNeedsDisplayInRect 100 100 64 64 1" });
}

TEST_F(CarbonHost, PopupMenuNumbersItemsAndAnswersTheChosenOne)
{
  Open();
  IPopupMenu menu;
  // SetPrefix(2) numbers items as two digits and a colon, as the built texts show; popupItem
  // counts from 1, so item 2 answers as chosen index 1 and the call returns the menu it came from.
  menu.SetPrefix(2);
  menu.AddItem("Soft");
  menu.AddItem("Hard", IPopupMenuItem::kItemChecked);
  menu.AddItem("Off", IPopupMenuItem::kItemDisabled);
  IRECT area(10, 20, 50, 40);

  MacStandIn::GetScript().popupMenu = 0;
  MacStandIn::GetScript().popupItem = 2;
  EXPECT_EQ(editor->CreateIPopupMenu(&menu, &area), &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 1);
  // Content at (100, 72): 5 pixels below the area's bottom.
  EXPECT_TRUE(HasSequence({ "CreateNewMenu 32", "PopUpMenuSelect 117 110 1" }));
  // Left 110 in the select record above is the content x 100 plus the area's left 10.
  const std::vector<OpaqueMenuRef> built = MacStandIn::LastPopupMenus();
  ASSERT_EQ(built.size(), 1u);
  ASSERT_EQ(built[0].items.size(), 3u);
  EXPECT_EQ(built[0].items[0].text, "01: Soft");
  EXPECT_EQ(built[0].items[1].text, "02: Hard");
  EXPECT_EQ(built[0].items[2].text, "03: Off");
  EXPECT_EQ(built[0].items[0].attributes, 256u);
  EXPECT_TRUE(built[0].items[1].checked);
  EXPECT_EQ(built[0].items[2].attributes, 257u);
  // After a popup the menu list is empty, no menu or CF object is alive and the capture index is
  // back to -1.
  EXPECT_EQ(MacStandIn::MenusInList(), 0);
  EXPECT_EQ(MacStandIn::LiveMenus(), 0);
  EXPECT_EQ(MacStandIn::LiveCFObjects(), 0);
  EXPECT_EQ(editor->mCaptureIdx, -1);

  // Nothing chosen: null, the menu unchanged, and the built menu released too.
  MacStandIn::GetScript().popupMenu = -1;
  EXPECT_EQ(editor->CreateIPopupMenu(&menu, &area), nullptr);
  EXPECT_EQ(menu.GetChosenItemIdx(), 1);
  EXPECT_EQ(MacStandIn::MenusInList(), 0);
  EXPECT_EQ(MacStandIn::LiveMenus(), 0);

  IPopupMenu empty;
  // A menu with no items answers null.
  EXPECT_EQ(editor->CreateIPopupMenu(&empty, &area), nullptr);
}

TEST_F(CarbonHost, PopupSubmenuSeparatorAndHeading)
{
  // Offsets (5, 20) move the popup to top 117 + 20 = 137 and left 110 + 5 = 115.
  Open(true, 5, 20);
  IPopupMenu sub;
  sub.AddItem("Fast");
  sub.AddItem("Slow");
  IPopupMenu menu;
  menu.AddItem("Section", IPopupMenuItem::kItemInactive);
  menu.AddSeparator();
  menu.AddItem("Speed")->SetSubmenu(&sub);
  IRECT area(10, 20, 50, 40);
  // Built menus list the parent first, so menu 1 is the submenu; only its chosen index is set and
  // the parent keeps -1.
  MacStandIn::GetScript().popupMenu = 1;  // the submenu
  MacStandIn::GetScript().popupItem = 2;
  EXPECT_EQ(editor->CreateIPopupMenu(&menu, &area), &sub);
  EXPECT_EQ(sub.GetChosenItemIdx(), 1);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_TRUE(HasSequence({ "PopUpMenuSelect 137 115 1" }));  // offsets (5, 20) added
  const std::vector<OpaqueMenuRef> built = MacStandIn::LastPopupMenus();
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].items[0].attributes, 256u | 128u);
  EXPECT_EQ(built[0].items[1].attributes, 64u);
  EXPECT_EQ(built[0].items[2].submenu != nullptr, true);
  EXPECT_EQ(built[1].items[1].text, "Slow");
  EXPECT_EQ(MacStandIn::MenusInList(), 0);
  EXPECT_EQ(MacStandIn::LiveMenus(), 0);
}

// The menu list holds every menu built for a popup, submenus at any depth,
// until it is disposed of; a menu only released stays there, and is seen.
TEST_F(CarbonHost, BuiltMenusStayInTheMenuListUntilDisposedOf)
{
  IPopupMenu deep;
  deep.AddItem("Deep");
  IPopupMenu sub;
  sub.AddItem("Inner")->SetSubmenu(&deep);
  IPopupMenu menu;
  menu.AddItem("Outer")->SetSubmenu(&sub);
  menu.AddItem("Plain");
  struct Case
  {
    const char* name;
    void (*end)(MenuRef);
    int left;
  } cases[] = {
    { "released", [](MenuRef m) { ReleaseMenu(m); }, 3 },
    { "disposed of", IGraphicsCarbon::DisposeCarbonMenu, 0 },
  };
  // Each case builds the three-level menu outside any popup: all three enter the menu list and the
  // parent is found by its ID; ReleaseMenu leaves all three listed and alive, DisposeCarbonMenu
  // removes them all, and DropMenuList clears the rest before the next case.
  for (const Case& c : cases)
  {
    MenuRef built = IGraphicsCarbon::MakeCarbonMenu(&menu);
    ASSERT_NE(built, nullptr) << c.name;
    EXPECT_EQ(MacStandIn::MenusInList(), 3) << c.name;
    EXPECT_EQ(GetMenuHandle(GetMenuID(built)), built) << c.name;
    c.end(built);
    EXPECT_EQ(MacStandIn::MenusInList(), c.left) << c.name;
    EXPECT_EQ(MacStandIn::LiveMenus(), c.left) << c.name;
    MacStandIn::DropMenuList();
    EXPECT_EQ(MacStandIn::LiveMenus(), 0) << c.name;
  }

  // A popup of the three levels leaves nothing behind either.
  Open();
  IRECT area(10, 20, 50, 40);
  // Menu 2 is the deepest one, and item 1 its first item, chosen index 0.
  MacStandIn::GetScript().popupMenu = 2;
  MacStandIn::GetScript().popupItem = 1;
  EXPECT_EQ(editor->CreateIPopupMenu(&menu, &area), &deep);
  EXPECT_EQ(deep.GetChosenItemIdx(), 0);
  EXPECT_EQ(MacStandIn::MenusInList(), 0);
  EXPECT_EQ(MacStandIn::LiveMenus(), 0);
}

TEST_F(CarbonHost, TextEntryFiltersTypingAndCommitsOnReturn)
{
  Open();
  OpenEntry(field, plug.GetParam(1), "42");
  ASSERT_NE(Host()->EntryField(), nullptr);
  // The entry becomes a single-line field with its own handler, shows the initial text fully
  // selected, takes keyboard focus and makes the window the user focus window.
  EXPECT_TRUE(HasSequence({ "CreateEditUnicodeTextControl 300 100 400 120 [] 0 nostyle", "HIViewAddSubview pane edit",
                            "InstallEventHandler 2", "SetControlData 0 text [42]", "SetControlData 0 selection 0 2",
                            "SetControlData 0 font 0x45 7 12 0 0 1", "SetControlData 0 singleline 1",
                            "HIViewSetVisible edit 1", "SetKeyboardFocus edit 5", "SetUserFocusWindow window" }));

  // A second entry while one is open is ignored.
  OpenEntry(knob, plug.GetParam(0), "x");
  EXPECT_EQ(FieldText(), "42");

  Type("a");  // an int parameter takes no letters
  EXPECT_EQ(FieldText(), "42");
  Type("7.3");  // nor a full stop; "7" replaces the selection
  EXPECT_EQ(FieldText(), "73");
  // Character 13 commits: the field closes, parameter 1 takes 73, the cursor and focus are
  // restored, and only the window's two handlers remain installed.
  MacStandIn::TypeIntoField(Host()->EntryField(), 13);
  EXPECT_EQ(FieldText(), "(closed)");
  EXPECT_EQ(plug.GetParam(1)->Value(), 73);
  EXPECT_TRUE(HasSequence({ "SetThemeCursor 0", "SetUserFocusWindow auto" }));
  EXPECT_EQ(MacStandIn::LiveCounter("handler"), 2);
  EXPECT_EQ(MacStandIn::LiveCFObjects(), 0);
}

TEST_F(CarbonHost, TextEntryLengthCountsTheSelection)
{
  Open();
  OpenEntry(field, plug.GetParam(1), "");
  // This field holds seven characters: the eighth is refused, backspace (8) still shortens, and
  // with all seven selected the new length is 7 - 7 + 1 = 1, so the typed 9 fits.
  Type("12345678");
  EXPECT_EQ(FieldText(), "1234567");  // the eighth character is refused
  MacStandIn::TypeIntoField(Host()->EntryField(), 8);  // backspace still edits
  EXPECT_EQ(FieldText(), "123456");
  Type("7");
  EXPECT_EQ(FieldText(), "1234567");
  ControlEditTextSelectionRec all;
  all.selStart = 0;
  all.selEnd = 7;
  SetControlData(Host()->EntryField(), 0, kControlEditTextSelectionTag, sizeof(all), &all);
  Type("9");  // typing over the whole selection fits
  EXPECT_EQ(FieldText(), "9");
}

TEST_F(CarbonHost, TextEntryEndsWithoutCommitOnDeactivationAndWithCommitOnAClickElsewhere)
{
  Open();
  OpenEntry(field, plug.GetParam(1), "42");
  Type("5");
  EventRef deactivated = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kEventWindowDeactivated, 0, 0, &deactivated);
  SetEventParameter(deactivated, kEventParamDirectObject, typeWindowRef, sizeof(window), &window);
  // Deactivation closes the entry and leaves the parameter as it was, yet answers not handled so
  // the host still gets the event.
  EXPECT_EQ(Send(deactivated), eventNotHandledErr);
  EXPECT_EQ(FieldText(), "(closed)");
  EXPECT_EQ(plug.GetParam(1)->Value(), 1);

  OpenEntry(field, plug.GetParam(1), "42");
  MacStandIn::GetScript().mouseOverEntryField = true;
  // A click the field takes keeps the entry open; a click elsewhere commits 42 and then reaches
  // the knob as an ordinary press.
  EXPECT_EQ(Send(Mouse(kEventMouseDown, 310, 132)), eventNotHandledErr);  // the field takes its click
  EXPECT_EQ(FieldText(), "42");
  MacStandIn::GetScript().mouseOverEntryField = false;
  events.clear();
  EXPECT_EQ(Send(Mouse(kEventMouseDown, 130, 152)), noErr);
  EXPECT_EQ(FieldText(), "(closed)");
  EXPECT_EQ(plug.GetParam(1)->Value(), 42);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "knob down 130 130 10000");
}

TEST_F(CarbonHost, FreeTextEntryHandsOnAtMost31BytesOfWholeCharacters)
{
  Open();
  knob->mTextEntryMaxLen = 64;
  // 30 one-byte characters plus a two-byte one make 32 bytes, over 31, so the two-byte character
  // is dropped whole along with everything after it, even though the control's own limit is raised
  // to 64.
  OpenEntry(knob, nullptr, (std::string(30, 'a') + "\xC3\xA9" + "bc").c_str());
  MacStandIn::TypeIntoField(Host()->EntryField(), 13);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "knob text [" + std::string(30, 'a') + "]");
}

TEST_F(CarbonHost, NoTextEntryInNonCompositedWindows)
{
  Open(false);
  OpenEntry(field, plug.GetParam(1), "42");
  EXPECT_EQ(Host()->EntryField(), nullptr);
  EXPECT_TRUE(MacStandIn::CallsStartingWith("CreateEditUnicodeTextControl").empty());
}

TEST_F(CarbonHost, ResizeAndClosingThroughTheHost)
{
  Open();
  Calls().clear();
  editor->Resize(800, 600);  // same size: nothing, the controls stay
  EXPECT_EQ(editor->NControls(), 3);
  EXPECT_TRUE(Calls().empty());

  // A new size drops all controls and moves the window bounds to content left 100, top 50 + 22 =
  // 72, right 100 + 400 = 500 and bottom 72 + 300 = 372.
  editor->Resize(400, 300);
  EXPECT_EQ(editor->NControls(), 0);
  EXPECT_TRUE(HasSequence({ "SetWindowBounds 33 100 72 500 372", "HIViewSetFrame 0 0 400 300" }));

  // A host that closes the editor when asked to resize it.
  plug.mOnResize = [this] { editor->CloseWindow(); };
  Calls().clear();
  // The host callback closes the editor, and the resize then sets no window bounds.
  editor->Resize(640, 480);
  EXPECT_FALSE(editor->IsWindowOpen());
  EXPECT_TRUE(MacStandIn::CallsStartingWith("SetWindowBounds").empty());
}

TEST_F(CarbonHost, ClosingWithAnOpenEntryCommitsNothing)
{
  Open();
  OpenEntry(field, plug.GetParam(1), "42");
  Type("9");
  // Closing with typed but uncommitted text leaves parameter 1 unchanged and removes every
  // handler; cancelling afterwards finds no entry.
  editor->CloseWindow();
  EXPECT_EQ(plug.GetParam(1)->Value(), 1);
  EXPECT_EQ(MacStandIn::LiveCounter("handler"), 0);
  editor->CancelTextEntry();  // nothing open: harmless
}
} // namespace
