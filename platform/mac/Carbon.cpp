/*
 * Implements Carbon window, control, event, timer, menu, edit-field, help-tag and QuickDraw-port
 * calls over in-memory records, with MacStandIn supplying scripted answers and a log. Controls are
 * owned by gControls and freed only when DisposeWindow removes a window's controls; view trees are
 * parent and children pointers kept consistent by Detach. Events reach a target's handlers through
 * SendEventToEventTarget, newest first. Timers run only when MacStandIn::FireTimers is called.
 * Menus are reference counted by the menu list and by parent items, and "menu" and "handler" live
 * counters track creation and freeing.
 */
#include "platform/mac/Carbon.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include "platform/mac/MacStandIn.h"

// The signature and id that HIViewFindByID matches to return a window's content view.
const HIViewID kHIViewWindowContentID = { FourCC("wind"), 1 };

namespace
{
// Owns every control. ControlRefs are raw pointers into these and stay valid until DisposeWindow
// erases that window's controls.
std::vector<std::unique_ptr<OpaqueControlRef>> gControls;
std::vector<OpaqueEventLoopTimerRef*> gTimers;
std::map<MenuID, MenuRef> gMenuList;
// Copies by value of each menu in the last popup's tree, so items can be inspected after
// PopUpMenuSelect returns.
std::vector<OpaqueMenuRef> gLastPopup;
// Replaced by each QDBeginCGContext, which frees the context handed out before.
std::unique_ptr<CGContext> gPortContext;
int gNextMenuID = 1000;
int gLoop = 0;

ControlRef NewControl(const char* kind, WindowRef window)
{
  gControls.push_back(std::make_unique<OpaqueControlRef>());
  ControlRef c = gControls.back().get();
  c->kind = kind;
  c->window = window;
  return c;
}

// Removes the view from its parent's children and clears the back-pointer; does nothing for an
// unparented view. Callers detach before re-parenting so a view is never in two child lists.
void Detach(ControlRef view)
{
  if (view->parent)
  {
    auto& sibs = view->parent->children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), view), sibs.end());
    view->parent = nullptr;
  }
}

std::string Utf8(CFStringRef s) { return s ? s->utf8 : std::string(); }

// The menu list holds a reference to each of its menus, so a freed menu is
// never in it.
void FreeMenu(MenuRef menu)
{
  // Releases the submenu references taken by SetMenuItemHierarchicalMenu, which may free nested
  // submenus recursively.
  for (auto& item : menu->items)
    if (item.submenu) ReleaseMenu(item.submenu);
  --MacStandIn::LiveCounter("menu");
  delete menu;
}

// Depth-first pre-order: the menu itself, then each submenu's tree in item order. PopUpMenuSelect
// indexes into this order, and a submenu attached twice appears twice.
void CollectMenus(MenuRef menu, std::vector<MenuRef>* out)
{
  out->push_back(menu);
  for (auto& item : menu->items)
    if (item.submenu) CollectMenus(item.submenu, out);
}
} // namespace

// ---- Windows and views

OSStatus GetWindowAttributes(WindowRef window, uint32_t* attributes)
{
  *attributes = window ? window->attributes : 0;
  // Returns -5600 for a null window, with attributes still written as 0.
  return window ? noErr : -5600;
}

OSStatus GetWindowBounds(WindowRef window, uint32_t region, Rect* bounds)
{
  if (!window) return -5600;
  // The default is the content rect in screen coordinates. The title bar region is local: origin
  // 0,0, titleBarHeight tall and as wide as the content. The structure region extends the content
  // up by the title bar, so content top 60 with a 22-pixel bar gives top 38.
  Rect r = window->content;
  if (region == kWindowTitleBarRgn)
  {
    r.top = 0;
    r.left = 0;
    r.bottom = (SInt16) window->titleBarHeight;
    r.right = (SInt16) (window->content.right - window->content.left);
  }
  else if (region == kWindowStructureRgn)
  {
    r.top = (SInt16) (r.top - window->titleBarHeight);
  }
  *bounds = r;
  return noErr;
}

OSStatus SetWindowBounds(WindowRef window, uint32_t region, const Rect* bounds)
{
  MacStandIn::Logf("SetWindowBounds %u %d %d %d %d", (unsigned) region, bounds->left, bounds->top, bounds->right,
                   bounds->bottom);
  // Only the content region is stored; other regions are logged and ignored, still returning
  // noErr.
  if (region == kWindowContentRgn) window->content = *bounds;
  return noErr;
}

EventTargetRef GetWindowEventTarget(WindowRef window) { return &window->target; }
EventTargetRef GetControlEventTarget(ControlRef control) { return &control->target; }

OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, uint32_t features, ControlRef* out)
{
  MacStandIn::Logf("CreateUserPaneControl %d %d %d %d 0x%x", bounds->left, bounds->top, bounds->right,
                   bounds->bottom, (unsigned) features);
  ControlRef c = NewControl("pane", window);
  c->frame = CGRectMake(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
  c->features = features;
  *out = c;
  return noErr;
}

HIViewRef HIViewGetRoot(WindowRef window)
{
  // The root and content views are made on the first request, with content as the root's child.
  // Later calls return the same root.
  if (!window->root)
  {
    window->root = NewControl("root", window);
    window->contentView = NewControl("content", window);
    HIViewAddSubview(window->root, window->contentView);
  }
  return window->root;
}

OSStatus HIViewFindByID(HIViewRef start, HIViewID id, HIViewRef* out)
{
  // Only the window content ID is found, and only when the starting view's window already has a
  // content view. Any other request gives errUnknownControl with out set to null.
  if (start && id.signature == kHIViewWindowContentID.signature && id.id == kHIViewWindowContentID.id &&
      start->window && start->window->contentView)
  {
    *out = start->window->contentView;
    return noErr;
  }
  *out = nullptr;
  return errUnknownControl;
}

OSStatus HIViewAddSubview(HIViewRef parent, HIViewRef child)
{
  if (!parent || !child) return errUnknownControl;
  MacStandIn::Logf("HIViewAddSubview %s %s", parent->kind.c_str(), child->kind.c_str());
  // Detaches first so the view moves rather than sitting in two lists. Re-adding to the same
  // parent moves it to the end.
  Detach(child);
  parent->children.push_back(child);
  child->parent = parent;
  return noErr;
}

OSStatus HIViewRemoveFromSuperview(HIViewRef view)
{
  MacStandIn::Logf("HIViewRemoveFromSuperview %s", view->kind.c_str());
  Detach(view);
  return noErr;
}

OSStatus GetRootControl(WindowRef window, ControlRef* out)
{
  *out = window->root;
  // A root exists only after HIViewGetRoot or CreateRootControl, or for composited windows from
  // NewWindow.
  return window->root ? noErr : errUnknownControl;
}

OSStatus CreateRootControl(WindowRef window, ControlRef* out)
{
  MacStandIn::Log("CreateRootControl");
  *out = HIViewGetRoot(window);
  return noErr;
}

OSStatus EmbedControl(ControlRef control, ControlRef container)
{
  if (!container) return errUnknownControl;
  MacStandIn::Logf("EmbedControl %s %s", control->kind.c_str(), container->kind.c_str());
  Detach(control);
  container->children.push_back(control);
  control->parent = container;
  return noErr;
}

void SizeControl(ControlRef control, SInt16 w, SInt16 h)
{
  MacStandIn::Logf("SizeControl %d %d", w, h);
  // Changes only the size; the origin is kept.
  control->frame.size = CGSizeMake(w, h);
}

OSStatus HIViewSetFrame(HIViewRef view, const HIRect* frame)
{
  MacStandIn::Logf("HIViewSetFrame %g %g %g %g", frame->origin.x, frame->origin.y, frame->size.width,
                   frame->size.height);
  view->frame = *frame;
  return noErr;
}

OSStatus HIViewSetNeedsDisplay(HIViewRef view, Boolean needs)
{
  // Only logged; no redraw is recorded.
  MacStandIn::Logf("HIViewSetNeedsDisplay %s %d", view->kind.c_str(), needs);
  return noErr;
}

OSStatus HIViewSetNeedsDisplayInRect(HIViewRef, const HIRect* rect, Boolean needs)
{
  MacStandIn::Logf("HIViewSetNeedsDisplayInRect %g %g %g %g %d", rect->origin.x, rect->origin.y,
                   rect->size.width, rect->size.height, needs);
  return noErr;
}

OSStatus HIViewSetVisible(HIViewRef view, Boolean visible)
{
  MacStandIn::Logf("HIViewSetVisible %s %d", view->kind.c_str(), visible);
  view->visible = visible != 0;
  return noErr;
}

OSStatus HIViewAdvanceFocus(HIViewRef, uint32_t)
{
  MacStandIn::Log("HIViewAdvanceFocus");
  return noErr;
}

OSStatus HIViewGetViewForMouseEvent(HIViewRef start, EventRef, HIViewRef* out)
{
  *out = start;
  // With the script's mouseOverEntryField set, returns the last "edit" control directly under
  // start; otherwise start itself. Deeper descendants are not searched.
  if (MacStandIn::GetScript().mouseOverEntryField && start)
    for (ControlRef c : start->children)
      if (c->kind == "edit") *out = c;
  return noErr;
}

// Converts view-local to screen coordinates by adding the script's screen origin, the title bar
// height of the view's window and every frame origin up the parent chain. Example: screen origin
// (0,0), a 22-pixel bar and a view at (10,5) under a root at (0,0) turn origin (1,1) into (11,28).
// The size and space arguments are unused.
void HIRectConvert(HIRect* rect, int, void* fromObject, int, void*)
{
  ControlRef view = (ControlRef) fromObject;
  const MacStandIn::Script& s = MacStandIn::GetScript();
  double x = s.screenOriginX, y = s.screenOriginY;
  if (view && view->window) y += view->window->titleBarHeight;
  for (ControlRef c = view; c; c = c->parent)
  {
    x += c->frame.origin.x;
    y += c->frame.origin.y;
  }
  rect->origin.x += x;
  rect->origin.y += y;
}

void UpdateControls(WindowRef window, RgnHandle)
{
  MacStandIn::Log("UpdateControls");
  // The panes of a non-composited window draw now, through the window's port.
  std::vector<ControlRef> panes;
  // Collects the embedded panes of this window before sending anything, so a draw handler that
  // creates controls cannot invalidate iteration over gControls.
  for (auto& c : gControls)
    if (c->window == window && c->kind == "pane" && c->parent) panes.push_back(c.get());
  for (ControlRef pane : panes)
  {
    EventRef e = nullptr;
    // Each pane gets its own kEventControlDraw event carrying the window's port as
    // kEventParamGrafPort. The handler's status is not checked.
    CreateEvent(nullptr, kEventClassControl, kEventControlDraw, 0, 0, &e);
    CGrafPtr port = &window->port;
    SetEventParameter(e, kEventParamGrafPort, typeGrafPtr, sizeof(port), &port);
    SendEventToEventTarget(e, &pane->target);
    ReleaseEvent(e);
  }
}

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, SInt16 part)
{
  MacStandIn::Logf("SetKeyboardFocus %s %d", control ? control->kind.c_str() : "none", part);
  // A null control clears the focus; the part is only logged.
  window->keyboardFocus = control;
  return noErr;
}

OSStatus SetUserFocusWindow(WindowRef window)
{
  MacStandIn::Logf("SetUserFocusWindow %s", window == kUserFocusAuto ? "auto" : "window");
  return noErr;
}

OSStatus SetThemeCursor(int cursor)
{
  MacStandIn::Logf("SetThemeCursor %d", cursor);
  return noErr;
}

OSStatus GetRegionBounds(RgnHandle region, Rect* bounds)
{
  *bounds = region->bounds;
  return noErr;
}

// ---- Events and handlers

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP proc, uint32_t nTypes,
                             const EventTypeSpec* types, void* userData, EventHandlerRef* out)
{
  // The handler is appended to the target's list; because dispatch walks that list from the back,
  // the newest handler sees events first.
  OpaqueEventHandlerRef* h = new OpaqueEventHandlerRef;
  h->target = target;
  h->proc = proc;
  h->types.assign(types, types + nTypes);
  h->userData = userData;
  target->handlers.push_back(h);
  ++MacStandIn::LiveCounter("handler");
  MacStandIn::Logf("InstallEventHandler %u", (unsigned) nTypes);
  if (out) *out = h;
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
  // Returns -9876 for null. The handler is deleted, so the reference must not be used afterwards.
  if (!handler) return -9876;
  auto& hs = handler->target->handlers;
  hs.erase(std::remove(hs.begin(), hs.end(), handler), hs.end());
  --MacStandIn::LiveCounter("handler");
  MacStandIn::Logf("RemoveEventHandler %u", (unsigned) handler->types.size());
  delete handler;
  return noErr;
}

OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target)
{
  // Works from a copy so a handler that installs or removes handlers does not disturb this loop.
  const std::vector<OpaqueEventHandlerRef*> hs = target->handlers;
  // Newest handler first, each called at most once. Any status other than eventNotHandledErr stops
  // dispatch and is returned; eventNotHandledErr passes on to the next older handler. The call ref
  // is passed as null.
  for (auto it = hs.rbegin(); it != hs.rend(); ++it)
    for (const EventTypeSpec& t : (*it)->types)
      if (t.eventClass == event->eventClass && t.eventKind == event->eventKind)
      {
        const OSStatus s = (*it)->proc(nullptr, event, (*it)->userData);
        if (s != eventNotHandledErr) return s;
        break;
      }
  return eventNotHandledErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef, EventRef event)
{
  MacStandIn::Logf("CallNextEventHandler %u", (unsigned) event->eventKind);
  // No older handler is called; the script's nextHandlerStatus is returned instead.
  return MacStandIn::GetScript().nextHandlerStatus;
}

OSStatus CreateEvent(CFAllocatorRef, uint32_t eventClass, uint32_t kind, double, uint32_t, EventRef* out)
{
  EventRef e = new OpaqueEventRef;
  e->eventClass = eventClass;
  e->eventKind = kind;
  *out = e;
  return noErr;
}

void ReleaseEvent(EventRef event) { delete event; }
uint32_t GetEventClass(EventRef event) { return event->eventClass; }
uint32_t GetEventKind(EventRef event) { return event->eventKind; }

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType, uint32_t size, const void* data)
{
  const uint8_t* p = (const uint8_t*) data;
  // Stores a byte copy, replacing any earlier value under the same name. The type is ignored.
  event->params[name].assign(p, p + size);
  return noErr;
}

// Reports the desired type as the actual type and copies at most bufferSize bytes, truncating
// silently. Example: a 4-byte value read into a 2-byte buffer copies 2 and sets actualSize to 2.
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* actualType, uint32_t bufferSize, uint32_t* actualSize, void* data)
{
  auto it = event->params.find(name);
  if (it == event->params.end()) return eventParameterNotFoundErr;
  if (actualType) *actualType = desiredType;
  const uint32_t n = std::min<uint32_t>(bufferSize, (uint32_t) it->second.size());
  if (data && n) std::memcpy(data, it->second.data(), n);
  if (actualSize) *actualSize = n;
  return noErr;
}

// ---- Timer

EventLoopRef GetMainEventLoop() { return &gLoop; }

// The delay and interval are only recorded; the timer fires each time FireTimers is called.
OSStatus InstallEventLoopTimer(EventLoopRef, EventTimerInterval delay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* out)
{
  MacStandIn::Logf("InstallEventLoopTimer %g %g", delay, interval);
  OpaqueEventLoopTimerRef* t = new OpaqueEventLoopTimerRef;
  t->proc = proc;
  t->userData = userData;
  t->delay = delay;
  t->interval = interval;
  gTimers.push_back(t);
  *out = t;
  return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer)
{
  MacStandIn::Log("RemoveEventLoopTimer");
  gTimers.erase(std::remove(gTimers.begin(), gTimers.end(), timer), gTimers.end());
  delete timer;
  return noErr;
}

// ---- Menus

int16_t UniqueID(OSType) { return (int16_t) gNextMenuID++; }

OSStatus CreateNewMenu(MenuID id, MenuAttributes attributes, MenuRef* out)
{
  MacStandIn::Logf("CreateNewMenu %u", (unsigned) attributes);
  MenuRef m = new OpaqueMenuRef;
  m->id = id;
  m->attributes = attributes;
  // Counts the menu as live. Its reference count is not changed here.
  ++MacStandIn::LiveCounter("menu");
  *out = m;
  return noErr;
}

OSStatus AppendMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemAttributes attributes,
                                        MenuCommand command, MenuItemIndex* outIndex)
{
  OpaqueMenuRef::Item item;
  item.text = Utf8(text);
  item.attributes = attributes;
  item.command = command;
  menu->items.push_back(item);
  // The index is 1-based and equals the item count after the append.
  if (outIndex) *outIndex = (MenuItemIndex) menu->items.size();
  return noErr;
}

OSStatus InsertMenuItemTextWithCFString(MenuRef menu, CFStringRef text, MenuItemIndex afterItem,
                                        MenuItemAttributes attributes, MenuCommand command)
{
  OpaqueMenuRef::Item item;
  item.text = Utf8(text);
  item.attributes = attributes;
  item.command = command;
  // afterItem is the number of items placed before the new one, clamped to the count. Example:
  // with 3 items, 1 makes the new item item 2; 0 puts it first, and 3 or more appends.
  const size_t at = std::min<size_t>(afterItem, menu->items.size());
  menu->items.insert(menu->items.begin() + (long) at, item);
  return noErr;
}

void CheckMenuItem(MenuRef menu, MenuItemIndex item, Boolean checked)
{
  // Out-of-range indices are ignored.
  if (item >= 1 && item <= menu->items.size()) menu->items[item - 1].checked = checked != 0;
}

OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef submenu)
{
  if (item < 1 || item > menu->items.size()) return -5623;
  // The item holds a reference on the submenu, which FreeMenu releases.
  ++submenu->refs;
  menu->items[item - 1].submenu = submenu;
  return noErr;
}

OSStatus SetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon refCon)
{
  // Index 0 addresses the menu's own refCon and 1..count addresses items; anything larger returns
  // -5623.
  if (item == 0)
    menu->refCon = refCon;
  else if (item <= menu->items.size())
    menu->items[item - 1].refCon = refCon;
  else
    return -5623;
  return noErr;
}

OSStatus GetMenuItemRefCon(MenuRef menu, MenuItemIndex item, URefCon* refCon)
{
  if (item == 0)
    *refCon = menu->refCon;
  else if (item <= menu->items.size())
    *refCon = menu->items[item - 1].refCon;
  else
    return -5623;
  return noErr;
}

void InsertMenu(MenuRef menu, MenuID)
{
  MacStandIn::Logf("InsertMenu %d", menu->id);
  // Keyed by the menu's own id, so the MenuID argument is unused. An id already listed is neither
  // replaced nor retained.
  if (!gMenuList.emplace(menu->id, menu).second) return;
  ++menu->refs;
}

void DeleteMenu(MenuID id)
{
  MacStandIn::Logf("DeleteMenu %d", id);
  auto it = gMenuList.find(id);
  if (it == gMenuList.end()) return;
  MenuRef menu = it->second;
  // The entry is erased before the release, so the list never holds a freed menu.
  gMenuList.erase(it);
  ReleaseMenu(menu);
}

MenuRef GetMenuHandle(MenuID id)
{
  auto it = gMenuList.find(id);
  return it == gMenuList.end() ? nullptr : it->second;
}

MenuID GetMenuID(MenuRef menu) { return menu ? menu->id : 0; }

UInt16 CountMenuItems(MenuRef menu) { return menu ? (UInt16) menu->items.size() : 0; }

OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, MenuItemIndex item, MenuRef* submenu)
{
  *submenu = nullptr;
  if (!menu || item < 1 || item > menu->items.size()) return -5623;
  *submenu = menu->items[item - 1].submenu;
  return noErr;
}

// Snapshots the whole tree, then answers the script's pick. popupMenu indexes CollectMenus' order,
// and the result puts that menu's id in the high 16 bits and popupItem in the low 16. Example: id
// 1000, item 3 gives 0x03E80003. An out-of-range popupMenu returns 0.
int32_t PopUpMenuSelect(MenuRef menu, SInt16 top, SInt16 left, SInt16 popUpItem)
{
  MacStandIn::Logf("PopUpMenuSelect %d %d %d", top, left, popUpItem);
  std::vector<MenuRef> all;
  CollectMenus(menu, &all);
  gLastPopup.clear();
  for (MenuRef m : all) gLastPopup.push_back(*m);
  const MacStandIn::Script& s = MacStandIn::GetScript();
  if (s.popupMenu < 0 || s.popupMenu >= (int) all.size()) return 0;
  return (int32_t) ((uint32_t) (uint16_t) all[(size_t) s.popupMenu]->id << 16 | (uint16_t) s.popupItem);
}

OSStatus ReleaseMenu(MenuRef menu)
{
  // Ignores null and frees the menu only when its count drops to 0.
  if (menu && --menu->refs == 0) FreeMenu(menu);
  return noErr;
}

// ---- Edit text field

OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* bounds, CFStringRef text, Boolean isPassword,
                                      const ControlFontStyleRec* style, ControlRef* out)
{
  MacStandIn::Logf("CreateEditUnicodeTextControl %d %d %d %d [%s] %d %s", bounds->left, bounds->top,
                   bounds->right, bounds->bottom, Utf8(text).c_str(), isPassword, style ? "style" : "nostyle");
  ControlRef c = NewControl("edit", window);
  c->frame = CGRectMake(bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
  // The text is stored as UTF-8; the password flag and style are only logged.
  c->text = Utf8(text);
  *out = c;
  return noErr;
}

OSStatus SetControlData(ControlRef control, SInt16 part, uint32_t tag, int32_t, const void* data)
{
  // The part is only logged. The data is read according to the tag, and an unknown tag returns
  // -30583 with nothing changed.
  switch (tag)
  {
    case kControlEditTextCFStringTag:
      control->text = Utf8(*(const CFStringRef*) data);
      MacStandIn::Logf("SetControlData %d text [%s]", part, control->text.c_str());
      break;
    case kControlEditTextSelectionTag:
      control->selection = *(const ControlEditTextSelectionRec*) data;
      MacStandIn::Logf("SetControlData %d selection %d %d", part, control->selection.selStart,
                       control->selection.selEnd);
      break;
    case kControlFontStyleTag:
      control->fontStyle = *(const ControlFontStyleRec*) data;
      MacStandIn::Logf("SetControlData %d font 0x%x %d %d %d %d %d", part, control->fontStyle.flags,
                       control->fontStyle.font, control->fontStyle.size, control->fontStyle.style,
                       control->fontStyle.mode, control->fontStyle.just);
      break;
    case kControlEditTextSingleLineTag:
      control->singleLine = *(const Boolean*) data != 0;
      MacStandIn::Logf("SetControlData %d singleline %d", part, control->singleLine);
      break;
    default: return -30583;
  }
  return noErr;
}

OSStatus GetControlData(ControlRef control, SInt16, uint32_t tag, int32_t bufferSize, void* data,
                        int32_t* actualSize)
{
  // Each call makes a new CFString from the stored text. Buffers too small for the type are
  // refused.
  if (tag == kControlEditTextCFStringTag && bufferSize >= (int32_t) sizeof(CFStringRef))
  {
    *(CFStringRef*) data = CFStringCreateWithCString(nullptr, control->text.c_str(), kCFStringEncodingUTF8);
    if (actualSize) *actualSize = (int32_t) sizeof(CFStringRef);
    return noErr;
  }
  if (tag == kControlEditTextSelectionTag && bufferSize >= (int32_t) sizeof(ControlEditTextSelectionRec))
  {
    *(ControlEditTextSelectionRec*) data = control->selection;
    if (actualSize) *actualSize = (int32_t) sizeof(ControlEditTextSelectionRec);
    return noErr;
  }
  return -30583;
}

// Any non-empty name maps to family 7; a null or empty name maps to 0.
SInt16 FMGetFontFamilyFromName(const char* name) { return name && *name ? 7 : 0; }

// ---- Help tags

OSStatus HMDisplayTag(const HMHelpContentRec* c)
{
  // Logs the first content's string and whether the second content is kHMNoContent.
  MacStandIn::Logf("HMDisplayTag %d %d %d,%d,%d,%d [%s] %s", c->version, c->tagSide, c->absHotRect.left,
                   c->absHotRect.top, c->absHotRect.right, c->absHotRect.bottom,
                   Utf8(c->content[0].tagCFString).c_str(),
                   c->content[1].contentType == kHMNoContent ? "none" : "?");
  return noErr;
}

OSStatus HMHideTag()
{
  MacStandIn::Log("HMHideTag");
  return noErr;
}

// ---- QuickDraw ports

CGrafPtr GetWindowPort(WindowRef window) { return &window->port; }
WindowRef GetWindowFromPort(CGrafPtr port) { return port ? port->window : nullptr; }

Rect* GetPortBounds(CGrafPtr port, Rect* bounds)
{
  *bounds = port->bounds;
  return bounds;
}

OSStatus QDBeginCGContext(CGrafPtr, CGContextRef* out)
{
  MacStandIn::Log("QDBeginCGContext");
  // Each begin makes a fresh context. QDEndCGContext leaves it in place, so LastPortContext can
  // still inspect it after the end.
  gPortContext = std::make_unique<CGContext>();
  *out = gPortContext.get();
  return noErr;
}

OSStatus QDEndCGContext(CGrafPtr, CGContextRef*)
{
  MacStandIn::Log("QDEndCGContext");
  return noErr;
}

OSStatus Gestalt(OSType selector, int32_t* response)
{
  const int32_t v = MacStandIn::GetScript().systemVersion;
  // Answers only gestaltSystemVersion, and only when the script gives a non-zero version; anything
  // else returns -5551.
  if (selector != gestaltSystemVersion || v == 0) return -5551;
  *response = v;
  return noErr;
}

namespace MacStandIn
{
// Places the content rect at the script's screen origin, below the title bar, with port bounds
// from 0,0 to the content size. Composited windows get their root and content views at once.
WindowRef NewWindow(bool composited, int titleBarHeight, int contentW, int contentH)
{
  WindowRef w = new OpaqueWindowPtr;
  w->attributes = composited ? (uint32_t) kWindowCompositingAttribute : 0u;
  w->titleBarHeight = titleBarHeight;
  const Script& s = GetScript();
  w->content.left = (SInt16) s.screenOriginX;
  w->content.top = (SInt16) (s.screenOriginY + titleBarHeight);
  w->content.right = (SInt16) (w->content.left + contentW);
  w->content.bottom = (SInt16) (w->content.top + contentH);
  w->port.window = w;
  w->port.bounds.right = (SInt16) contentW;
  w->port.bounds.bottom = (SInt16) contentH;
  if (composited) HIViewGetRoot(w);
  return w;
}

void DisposeWindow(WindowRef window)
{
  // Frees every control of the window; ControlRefs into it dangle afterwards.
  gControls.erase(std::remove_if(gControls.begin(), gControls.end(),
                                 [window](const std::unique_ptr<OpaqueControlRef>& c) {
                                   return c->window == window;
                                 }),
                  gControls.end());
  // Handlers installed on the window's own target are deleted together with it.
  for (OpaqueEventHandlerRef* h : window->target.handlers) delete h;
  delete window;
}

void FireTimers()
{
  // Works from a snapshot so a callback can remove or install timers. A timer removed earlier in
  // the same pass fails the membership check and is skipped, while new timers wait for the next
  // call.
  const std::vector<OpaqueEventLoopTimerRef*> ts = gTimers;
  for (OpaqueEventLoopTimerRef* t : ts)
    if (std::find(gTimers.begin(), gTimers.end(), t) != gTimers.end()) t->proc(t, t->userData);
}

int NTimers() { return (int) gTimers.size(); }

CGContext* LastPortContext() { return gPortContext.get(); }

// Sends a raw key-down to the field; only when no handler takes it is the default edit applied.
// The selection is clamped so 0 ≤ a ≤ b ≤ size.
void TypeIntoField(ControlRef field, char ch, uint32_t keyCode)
{
  EventRef e = nullptr;
  CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &e);
  SetEventParameter(e, kEventParamKeyMacCharCodes, typeChar, 1, &ch);
  SetEventParameter(e, kEventParamKeyCode, typeUInt32, sizeof(keyCode), &keyCode);
  const OSStatus s = SendEventToEventTarget(e, &field->target);
  ReleaseEvent(e);
  if (s != eventNotHandledErr) return;
  std::string& t = field->text;
  size_t a = (size_t) std::max<int>(0, field->selection.selStart);
  size_t b = (size_t) std::max<int>((int) a, field->selection.selEnd);
  a = std::min(a, t.size());
  b = std::min(b, t.size());
  // Backspace (8) or delete (127) erases the selection, or one character before the caret. Key
  // codes 123..126 only collapse the selection, and other keys replace it with the character.
  // Example: "abc" with selection 1..2 and 'x' gives "axc" and caret 2.
  if (ch == 8 || ch == 127)
  {
    if (a == b && a > 0) --a;
    t.erase(a, b - a);
  }
  else if (keyCode < 123 || keyCode > 126)
  {
    t.replace(a, b - a, 1, ch);
    ++a;
  }
  field->selection.selStart = field->selection.selEnd = (SInt16) a;
}

std::vector<OpaqueMenuRef> LastPopupMenus() { return gLastPopup; }

int MenusInList() { return (int) gMenuList.size(); }

void DropMenuList()
{
  // The list is moved out and cleared before releasing, so menus freed by ReleaseMenu are never
  // still in gMenuList.
  const std::map<MenuID, MenuRef> held = std::move(gMenuList);
  gMenuList.clear();
  for (auto& entry : held) ReleaseMenu(entry.second);
}
} // namespace MacStandIn
