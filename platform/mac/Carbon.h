#pragma once
// Carbon as the Mac editor calls it: windows, events and handlers, HIView
// controls, the event-loop timer, menus, help tags, QuickDraw ports and
// Gestalt. Windows, controls, events and menus are small records that tests
// create and inspect; handlers really run when an event is sent to a target.
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/mac/CoreFoundation.h"
#include "platform/mac/CoreGraphics.h"

typedef int32_t OSStatus;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef uint32_t OSType;
typedef unsigned char Boolean;
typedef CGPoint HIPoint;
typedef CGRect HIRect;
typedef uintptr_t URefCon;
typedef int16_t MenuID;
typedef uint16_t MenuItemIndex;
typedef uint32_t MenuCommand;
typedef uint32_t MenuAttributes;
typedef uint32_t MenuItemAttributes;
typedef double EventTimerInterval;
typedef uint32_t EventParamName;
typedef uint32_t EventParamType;

enum : OSStatus
{
  noErr = 0,
  eventNotHandledErr = -9874,
  eventParameterNotFoundErr = -9870,
  errUnknownControl = -30584,
};

// The system's plain C structures carry no initialisers: a field the caller
// does not fill holds whatever was in memory, as on a real Mac.
struct Rect
{
  SInt16 top, left, bottom, right;
};

struct OpaqueEventRef;
struct OpaqueControlRef;
struct OpaqueWindowPtr;
struct OpaqueMenuRef;
struct OpaqueGrafPort;
struct OpaqueEventLoopTimerRef;
struct OpaqueEventHandlerRef;
struct OpaqueEventTarget;
typedef OpaqueEventRef* EventRef;
typedef OpaqueControlRef* ControlRef;
typedef ControlRef HIViewRef;
typedef OpaqueWindowPtr* WindowRef;
typedef OpaqueMenuRef* MenuRef;
typedef OpaqueGrafPort* GrafPtr;
typedef GrafPtr CGrafPtr;
typedef OpaqueEventLoopTimerRef* EventLoopTimerRef;
typedef OpaqueEventHandlerRef* EventHandlerRef;
typedef OpaqueEventTarget* EventTargetRef;
typedef void* EventHandlerCallRef;
typedef void* EventLoopRef;
typedef OSStatus (*EventHandlerUPP)(EventHandlerCallRef, EventRef, void*);
typedef void (*EventLoopTimerUPP)(EventLoopTimerRef, void*);

struct EventTypeSpec
{
  uint32_t eventClass;
  uint32_t eventKind;
};

// Four-character codes used below.
constexpr uint32_t FourCC(const char (&s)[5])
{
  return (uint32_t) (uint8_t) s[0] << 24 | (uint32_t) (uint8_t) s[1] << 16 | (uint32_t) (uint8_t) s[2] << 8 |
         (uint32_t) (uint8_t) s[3];
}

enum : uint32_t
{
  kEventClassMouse = FourCC("mous"),
  kEventClassKeyboard = FourCC("keyb"),
  kEventClassWindow = FourCC("wind"),
  kEventClassControl = FourCC("cntl"),
  kEventMouseDown = 1, kEventMouseUp = 2, kEventMouseMoved = 5, kEventMouseDragged = 6,
  kEventMouseWheelMoved = 10,
  kEventRawKeyDown = 1, kEventRawKeyRepeat = 2,
  kEventWindowDeactivated = 6,
  kEventControlDraw = 4,

  kEventParamDirectObject = FourCC("----"),
  kEventParamRgnHandle = FourCC("rgnh"),
  kEventParamCGContextRef = FourCC("cntx"),
  kEventParamGrafPort = FourCC("graf"),
  kEventParamWindowMouseLocation = FourCC("wmou"),
  kEventParamKeyModifiers = FourCC("kmod"),
  kEventParamMouseButton = FourCC("mbtn"),
  kEventParamClickCount = FourCC("ccnt"),
  kEventParamMouseWheelAxis = FourCC("mwax"),
  kEventParamMouseWheelDelta = FourCC("mwdl"),
  kEventParamKeyCode = FourCC("kcod"),
  kEventParamKeyMacCharCodes = FourCC("kchr"),
  typeWindowRef = FourCC("wind"),
  typeQDRgnHandle = FourCC("rgnh"),
  typeCGContextRef = FourCC("cntx"),
  typeGrafPtr = FourCC("graf"),
  typeHIPoint = FourCC("hipt"),
  typeUInt32 = FourCC("magn"),
  typeSInt32 = FourCC("long"),
  typeMouseButton = FourCC("mbtn"),
  typeMouseWheelAxis = FourCC("mwax"),
  typeChar = FourCC("TEXT"),

  // Modifier bits of kEventParamKeyModifiers.
  cmdKey = 0x100, shiftKey = 0x200, optionKey = 0x800, controlKey = 0x1000,
  kEventMouseButtonPrimary = 1, kEventMouseButtonSecondary = 2,
  kEventMouseWheelAxisY = 1,

  kWindowCompositingAttribute = 1u << 19,
  kWindowStructureRgn = 32, kWindowContentRgn = 33, kWindowTitleBarRgn = 0,

  kControlSupportsEmbedding = 1u << 1, kControlSupportsFocus = 1u << 2, kControlHandlesTracking = 1u << 5,
  kHIViewFeatureIsOpaque = 1u << 25, kHIViewFeatureDoesNotUseSpecialParts = 1u << 28,

  kControlEntireControl = 0,
  kControlEditTextPart = 5,
  kControlEditTextCFStringTag = FourCC("cfst"),
  kControlEditTextSelectionTag = FourCC("sele"),
  kControlFontStyleTag = FourCC("font"),
  kControlEditTextSingleLineTag = FourCC("sglc"),
  kControlUseFontMask = 0x1, kControlUseSizeMask = 0x4, kControlUseJustMask = 0x40,

  kMenuAttrCondenseSeparators = 32,
  kMenuItemAttrDisabled = 1, kMenuItemAttrSeparator = 64, kMenuItemAttrSectionHeader = 128,
  kMenuItemAttrIgnoreMeta = 256,

  kHMCFStringLocalizedContent = FourCC("cfsl"),
  kHMNoContent = FourCC("none"),
  kMacHelpVersion = 3,
  kHMInsideTopLeftCorner = 19,

  kThemeArrowCursor = 0,
  gestaltSystemVersion = FourCC("sysv"),
};

enum { kHICoordSpaceScreenPixel = 2, kHICoordSpaceView = 4 };
static const SInt16 kInsertHierarchicalMenu = -1;
static const WindowRef kUserFocusAuto = (WindowRef) -1;

struct ControlEditTextSelectionRec
{
  SInt16 selStart, selEnd;
};

struct ControlFontStyleRec
{
  SInt16 flags, font, size, style, mode, just;
};

struct HMHelpContent
{
  OSType contentType;
  CFStringRef tagCFString;
};

struct HMHelpContentRec
{
  int32_t version;
  Rect absHotRect;
  SInt16 tagSide;
  HMHelpContent content[2];
};

struct OpaqueRgnHandle { Rect bounds {}; };
typedef OpaqueRgnHandle* RgnHandle;

struct HIViewID
{
  OSType signature;
  int32_t id;
};
extern const HIViewID kHIViewWindowContentID;

// ---- Records of the stand-in (what the system would keep)
struct OpaqueEventTarget
{
  std::vector<OpaqueEventHandlerRef*> handlers;
};

struct OpaqueEventHandlerRef
{
  EventTargetRef target = nullptr;
  EventHandlerUPP proc = nullptr;
  std::vector<EventTypeSpec> types;
  void* userData = nullptr;
};

struct OpaqueEventRef
{
  uint32_t eventClass = 0, eventKind = 0;
  std::map<EventParamName, std::vector<uint8_t>> params;
};

struct OpaqueControlRef
{
  std::string kind;  // "root", "content", "pane", "edit", "host"
  WindowRef window = nullptr;
  HIRect frame {};
  uint32_t features = 0;
  ControlRef parent = nullptr;
  std::vector<ControlRef> children;
  OpaqueEventTarget target;
  bool visible = true;
  // Edit field contents.
  std::string text;
  ControlEditTextSelectionRec selection {};
  ControlFontStyleRec fontStyle {};
  bool singleLine = false;
};

struct OpaqueGrafPort
{
  WindowRef window = nullptr;
  Rect bounds {};
};

struct OpaqueWindowPtr
{
  uint32_t attributes = 0;
  int titleBarHeight = 22;
  Rect content {};        // global
  ControlRef root = nullptr;
  ControlRef contentView = nullptr;
  OpaqueEventTarget target;
  OpaqueGrafPort port;
  ControlRef keyboardFocus = nullptr;
};

struct OpaqueEventLoopTimerRef
{
  EventLoopTimerUPP proc = nullptr;
  void* userData = nullptr;
  EventTimerInterval delay = 0, interval = 0;
};

struct OpaqueMenuRef
{
  struct Item
  {
    std::string text;
    MenuItemAttributes attributes = 0;
    MenuCommand command = 0;
    bool checked = false;
    MenuRef submenu = nullptr;
    URefCon refCon = 0;
  };
  MenuID id = 0;
  MenuAttributes attributes = 0;
  URefCon refCon = 0;  // of item 0, the menu itself
  std::vector<Item> items;
  int refs = 1;
};

// ---- Windows and views
OSStatus GetWindowAttributes(WindowRef window, uint32_t* attributes);
// Bounds of a window region: the title bar (local), the content or the structure (global).
OSStatus GetWindowBounds(WindowRef window, uint32_t region, Rect* bounds);
// Moves or sizes a region; for the content region the window is resized.
OSStatus SetWindowBounds(WindowRef window, uint32_t region, const Rect* bounds);
EventTargetRef GetWindowEventTarget(WindowRef window);
EventTargetRef GetControlEventTarget(ControlRef control);
OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, uint32_t features, ControlRef* out);
HIViewRef HIViewGetRoot(WindowRef window);
OSStatus HIViewFindByID(HIViewRef start, HIViewID id, HIViewRef* out);
OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child);
OSStatus HIViewRemoveFromSuperview(HIViewRef view);
OSStatus GetRootControl(WindowRef window, ControlRef* out);
OSStatus CreateRootControl(WindowRef window, ControlRef* out);
OSStatus EmbedControl(ControlRef control, ControlRef container);
void SizeControl(ControlRef control, SInt16 w, SInt16 h);
OSStatus HIViewSetFrame(HIViewRef view, const HIRect* frame);
OSStatus HIViewSetNeedsDisplay(HIViewRef view, Boolean needs);
OSStatus HIViewSetNeedsDisplayInRect(HIViewRef view, const HIRect* rect, Boolean needs);
OSStatus HIViewSetVisible(HIViewRef view, Boolean visible);
OSStatus HIViewAdvanceFocus(HIViewRef root, uint32_t modifiers);
// The view that a mouse event hits, searched from start.
OSStatus HIViewGetViewForMouseEvent(HIViewRef start, EventRef event, HIViewRef* out);
// Converts a rectangle between coordinate spaces (view of obj -> screen pixels).
void HIRectConvert(HIRect* rect, int fromSpace, void* fromObject, int toSpace, void* toObject);
// Redraws the window's controls now; non-composited panes get their draw event.
void UpdateControls(WindowRef window, RgnHandle region);
OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, SInt16 part);
OSStatus SetUserFocusWindow(WindowRef window);
OSStatus SetThemeCursor(int cursor);
OSStatus GetRegionBounds(RgnHandle region, Rect* bounds);

// ---- Events and handlers
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP proc, uint32_t nTypes,
                             const EventTypeSpec* types, void* userData, EventHandlerRef* out);
OSStatus RemoveEventHandler(EventHandlerRef handler);
// Runs the handlers of target installed for the event's type, newest first,
// until one handles it.
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);
// Lets the next handler in the chain (the host's) see the event.
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event);
OSStatus CreateEvent(CFAllocatorRef alloc, uint32_t eventClass, uint32_t kind, double when, uint32_t flags,
                     EventRef* out);
void ReleaseEvent(EventRef event);
uint32_t GetEventClass(EventRef event);
uint32_t GetEventKind(EventRef event);
OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, uint32_t size,
                           const void* data);
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* actualType, uint32_t bufferSize, uint32_t* actualSize, void* data);

// ---- Timer
EventLoopRef GetMainEventLoop();
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval delay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* out);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);

// ---- Menus
int16_t UniqueID(OSType kind);
OSStatus CreateNewMenu(MenuID id, MenuAttributes attributes, MenuRef* out);
OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemAttributes attributes,
                                        MenuCommand command, MenuItemIndex* outIndex);
OSStatus InsertMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemIndex afterItem,
                                        MenuItemAttributes attributes, MenuCommand command);
void CheckMenuItem(MenuRef menu, MenuItemIndex item, Boolean checked);
// The item holds (retains) the submenu.
OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef submenu);
OSStatus SetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon refCon);
OSStatus GetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon* refCon);
// Adds the menu to the menu list, which holds (retains) it until DeleteMenu;
// nothing when a menu of its ID is there already.
void InsertMenu(MenuRef menu, MenuID beforeID);
// Takes the menu of this ID out of the menu list and releases the list's hold.
void DeleteMenu(MenuID id);
// The menu of this ID in the menu list, or null.
MenuRef GetMenuHandle(MenuID id);
MenuID GetMenuID(MenuRef menu);
UInt16 CountMenuItems(MenuRef menu);
// The submenu of an item (1-based), null when it has none.
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* submenu);
// Tracks the menu; answers the chosen menu ID << 16 | item, 0 for nothing.
int32_t PopUpMenuSelect(MenuRef menu, SInt16 top, SInt16 left, SInt16 popUpItem);
OSStatus ReleaseMenu(MenuRef menu);

// ---- Edit text field
OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* bounds, CFStringRef text, Boolean isPassword,
                                      const ControlFontStyleRec* style, ControlRef* out);
OSStatus SetControlData(ControlRef control, SInt16 part, uint32_t tag, int32_t size, const void* data);
// For kControlEditTextCFStringTag the caller receives a string to release.
OSStatus GetControlData(ControlRef control, SInt16 part, uint32_t tag, int32_t bufferSize, void* data,
                        int32_t* actualSize);
SInt16 FMGetFontFamilyFromName(const char* name);

// ---- Help tags
OSStatus HMDisplayTag(const HMHelpContentRec* content);
OSStatus HMHideTag();

// ---- QuickDraw ports
CGrafPtr GetWindowPort(WindowRef window);
WindowRef GetWindowFromPort(CGrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// A CoreGraphics context drawing into the port, until QDEndCGContext.
OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* out);
OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* ctx);

OSStatus Gestalt(OSType selector, int32_t* response);

namespace MacStandIn
{
// A host window: composited or not, with its title bar and content size.
WindowRef NewWindow(bool composited, int titleBarHeight, int contentW, int contentH);
void DisposeWindow(WindowRef window);
// One tick of every installed event-loop timer.
void FireTimers();
int NTimers();
// Context of the last QDBeginCGContext, with what was drawn into it.
CGContext* LastPortContext();
// Types a character into an edit field as the system would: the field's
// key handlers see it first, and an unhandled key edits the text.
void TypeIntoField(ControlRef field, char ch, uint32_t keyCode = 0);
// Menus of the last popup, top menu first then submenus depth first.
std::vector<OpaqueMenuRef> LastPopupMenus();
// Number of menus in the menu list.
int MenusInList();
} // namespace MacStandIn
