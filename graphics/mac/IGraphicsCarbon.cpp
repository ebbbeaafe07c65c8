/*
 * Hosts the Mac editor in a Carbon window as a user pane. Installed handlers route pane draw
 * events, window mouse, key and deactivation events, and a redraw timer at the editor's frame rate
 * to the editor. Whether the window is composited, read once in the constructor, picks the HIView
 * or QuickDraw path for embedding, drawing, redraw and text entry. The timer also runs the
 * help-tag countdown that mouse moves arm. Popup menus are built as Carbon menus that carry their
 * IPopupMenu pointer, and one text-entry field at a time lives in mEntryField until EndUserInput.
 * The destructor removes everything the constructor installed.
 */
#include "graphics/mac/IGraphicsCarbon.h"
#include <cstring>
#include "framework/IParam.h"
#include "graphics/IControl.h"
#include "graphics/mac/IGraphicsMac.h"
#include "graphics/mac/MacEditorLogic.h"

namespace
{
// The pane handler takes only draw events.
const EventTypeSpec kPaneEvents[] = { { kEventClassControl, kEventControlDraw } };
// Seven entries, matching the count of 7 passed when the window handler is installed.
const EventTypeSpec kWindowEvents[] = {
  { kEventClassMouse, kEventMouseDown },       { kEventClassMouse, kEventMouseUp },
  { kEventClassMouse, kEventMouseMoved },      { kEventClassMouse, kEventMouseDragged },
  { kEventClassMouse, kEventMouseWheelMoved }, { kEventClassKeyboard, kEventRawKeyDown },
  { kEventClassWindow, kEventWindowDeactivated },
};
// Two entries, matching the count of 2 passed for the entry field's handler.
const EventTypeSpec kEntryEvents[] = { { kEventClassKeyboard, kEventRawKeyDown },
                                       { kEventClassKeyboard, kEventRawKeyRepeat } };

template <class T>
bool GetParam(EventRef event, EventParamName name, EventParamType type, T* value)
{
  // Reads exactly sizeof(T) bytes and reports only success; callers set a default before the call
  // wherever a missing parameter must still give a usable value.
  return GetEventParameter(event, name, type, nullptr, sizeof(T), nullptr, value) == noErr;
}

// Takes a menu and its submenus out of the menu list; each submenu stays
// held by its item and goes with the menu.
void RemoveFromMenuList(MenuRef menu)
{
  const UInt16 n = CountMenuItems(menu);
  // Carbon menu items are numbered from 1.
  for (UInt16 i = 1; i <= n; ++i)
  {
    MenuRef sub = nullptr;
    if (GetMenuItemHierarchicalMenu(menu, i, &sub) == noErr && sub) RemoveFromMenuList(sub);
  }
  DeleteMenu(GetMenuID(menu));
}

// Field text as UTF-8 into buf; false when it cannot be read.
bool ReadFieldText(ControlRef field, char* buf, int size)
{
  CFStringRef text = nullptr;
  // The CFString obtained here is released after conversion; conversion fails when the text does
  // not fit in size bytes.
  if (GetControlData(field, kControlEntireControl, kControlEditTextCFStringTag, sizeof(text), &text, nullptr) !=
        noErr ||
      !text)
    return false;
  const bool ok = CFStringGetCString(text, buf, size, kCFStringEncodingUTF8);
  CFRelease(text);
  return ok;
}
} // namespace

// ---- Creation and destruction

IGraphicsCarbon::IGraphicsCarbon(IGraphicsMac* editor, WindowRef window, ControlRef parentControl, short offsetX,
                                 short offsetY)
  : mEditor(editor), mHostWindow(window), mOffsetX(offsetX), mOffsetY(offsetY)
{
  uint32_t attributes = 0;
  GetWindowAttributes(window, &attributes);
  // This flag is fixed for the object's life and decides the HIView or QuickDraw path everywhere
  // below.
  mComposited = (attributes & kWindowCompositingAttribute) != 0;

  Rect bounds;
  bounds.top = 0;
  bounds.left = 0;
  bounds.bottom = (SInt16) editor->Height();
  bounds.right = (SInt16) editor->Width();
  uint32_t features = kControlSupportsEmbedding | kControlSupportsFocus | kControlHandlesTracking;
  // The opaque-view features apply only in composited windows.
  if (mComposited) features |= kHIViewFeatureIsOpaque | kHIViewFeatureDoesNotUseSpecialParts;
  CreateUserPaneControl(window, &bounds, features, &mPane);

  InstallEventHandler(GetControlEventTarget(mPane), HandleEvent, 1, kPaneEvents, this, &mPaneHandler);
  InstallEventHandler(GetWindowEventTarget(window), HandleEvent, 7, kWindowEvents, this, &mWindowEventHandler);
  // The timer fires every 1/FPS seconds, for example every 33 ms at 30 FPS, and drives both redraw
  // and help tags.
  InstallEventLoopTimer(GetMainEventLoop(), 0.0, 1.0 / editor->FPS(), OnTimer, this, &mRedrawTimer);

  OSStatus embedded = noErr;
  if (mComposited)
  {
    HIViewRef parent = parentControl;
    // With no parent given, the window's content view is used.
    if (!parent) HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &parent);
    // A missing parent counts as an embedding failure, so the pane is then not sized.
    embedded = parent ? HIViewAddSubview(parent, mPane) : errUnknownControl;
  }
  else
  {
    ControlRef parent = parentControl;
    // In a non-composited window a root control is created when the window has none.
    if (!parent && GetRootControl(window, &parent) != noErr) CreateRootControl(window, &parent);
    embedded = EmbedControl(mPane, parent);
  }
  // The pane is sized to the editor only when embedding succeeded.
  if (embedded == noErr) SizeControl(mPane, (SInt16) editor->Width(), (SInt16) editor->Height());
}

IGraphicsCarbon::~IGraphicsCarbon()
{
  // An open entry field is dropped without reading its text, so nothing is committed.
  if (mEntryField)
  {
    RemoveEventHandler(mEntryHandler);
    mEntryHandler = nullptr;
    HIViewRemoveFromSuperview(mEntryField);
    mEntryField = nullptr;
    mEntryControl = nullptr;
    mEntryParam = nullptr;
  }
  // The countdown is cleared so no tag is pending, and any tag still shown is hidden.
  mTagCountdown = 0;
  HideTag();
  RemoveEventLoopTimer(mRedrawTimer);
  RemoveEventHandler(mPaneHandler);
  RemoveEventHandler(mWindowEventHandler);
  // The pane goes with the editor, so that opening again in this window does
  // not leave an old pane under the new one.
  HIViewRemoveFromSuperview(mPane);
}

// ---- Events

OSStatus IGraphicsCarbon::HandleEvent(EventHandlerCallRef callRef, EventRef event, void* carbon)
{
  // carbon is the this pointer given when the handlers were installed.
  IGraphicsCarbon* self = static_cast<IGraphicsCarbon*>(carbon);
  const uint32_t kind = GetEventKind(event);
  switch (GetEventClass(event))
  {
    case kEventClassControl:
      if (kind == kEventControlDraw) return self->OnDraw(event);
      break;
    // Every mouse kind is passed on; OnMouse filters them.
    case kEventClassMouse: return self->OnMouse(callRef, event);
    case kEventClassKeyboard:
      if (kind == kEventRawKeyDown) return self->OnKey(event);
      break;
    case kEventClassWindow:
      if (kind == kEventWindowDeactivated)
      {
        WindowRef window = nullptr;
        // Any deactivation with a readable window parameter cancels an open entry without
        // committing.
        if (GetParam(event, kEventParamDirectObject, typeWindowRef, &window) && window && self->mEntryField)
          self->EndUserInput(false);
      }
      break;
    default: break;
  }
  // Events not handled here go on to the next handler in the chain.
  return eventNotHandledErr;
}

OSStatus IGraphicsCarbon::OnDraw(EventRef event)
{
  const int W = mEditor->Width(), H = mEditor->Height();
  // Without a region parameter the whole editor is redrawn.
  IRECT area(0, 0, W, H);
  RgnHandle region = nullptr;
  if (GetParam(event, kEventParamRgnHandle, typeQDRgnHandle, &region) && region)
  {
    Rect b = {};
    GetRegionBounds(region, &b);
    area = IRECT(b.left, b.top, b.right, b.bottom);
  }

  if (mComposited)
  {
    CGContextRef ctx = nullptr;
    GetParam(event, kEventParamCGContextRef, typeCGContextRef, &ctx);
    mDrawContext = ctx;
    if (ctx)
    {
      // The CG context has its origin at the bottom, so translating by H and flipping y makes y
      // grow downward like the editor's; with H = 300, editor y 0 lands at the top.
      CGContextTranslateCTM(ctx, 0, H);
      CGContextScaleCTM(ctx, 1, -1);
    }
    // mDrawContext is set only for the length of this Draw call.
    mEditor->Draw(&area);
    mDrawContext = nullptr;
    return noErr;
  }

  CGrafPtr port = nullptr;
  if (!GetParam(event, kEventParamGrafPort, typeGrafPtr, &port) || !port) return noErr;
  QDBeginCGContext(port, &mDrawContext);
  Rect pb = {};
  GetPortBounds(port, &pb);
  // The context is shifted right by the editor's left edge within the port and up by the port's
  // top. Here the whole editor is drawn whatever the region was.
  CGContextTranslateCTM(mDrawContext, MacEditorLogic::PortEditorLeft(pb.left, pb.right - pb.left, W), -pb.top);
  IRECT all(0, 0, W, H);
  mEditor->Draw(&all);
  QDEndCGContext(port, &mDrawContext);
  mDrawContext = nullptr;
  return noErr;
}

void IGraphicsCarbon::EditorPosition(EventRef event, int* x, int* y) const
{
  HIPoint location = {};
  GetParam(event, kEventParamWindowMouseLocation, typeHIPoint, &location);
  Rect titleBar = {};
  GetWindowBounds(mHostWindow, kWindowTitleBarRgn, &titleBar);
  // The mouse location is in window coordinates, so the pane offset, the horizontal drawing offset
  // and the title-bar height are taken off to reach editor coordinates.
  MacEditorLogic::CarbonLocationToEditor(location.x, location.y, mOffsetX + DrawingOffsetX(), mOffsetY,
                                         titleBar.bottom - titleBar.top, x, y);
}

int IGraphicsCarbon::DrawingOffsetX() const
{
  // Only non-composited windows have a drawing offset, derived from the port width and the editor
  // width.
  if (mComposited || !mHostWindow) return 0;
  Rect pb = {};
  GetPortBounds(GetWindowPort(mHostWindow), &pb);
  const int portW = pb.right - pb.left;
  return MacEditorLogic::PortEditorLeft(0, portW, mEditor->Width());
}

OSStatus IGraphicsCarbon::OnMouse(EventHandlerCallRef callRef, EventRef event)
{
  const uint32_t kind = GetEventKind(event);
  // Other kinds are rejected before any parameter is read.
  if (kind < 1 || kind > 10) return eventNotHandledErr;
  int x = 0, y = 0;
  EditorPosition(event, &x, &y);
  uint32_t modifiers = 0;
  GetParam(event, kEventParamKeyModifiers, typeUInt32, &modifiers);
  // With no button parameter the press counts as primary.
  uint16_t button = kEventMouseButtonPrimary;
  GetParam(event, kEventParamMouseButton, typeMouseButton, &button);
  IMouseState mouse = MacEditorLogic::CarbonMouseState(modifiers, button == kEventMouseButtonSecondary);

  switch (kind)
  {
    case kEventMouseDown:
    {
      // Any press cancels a pending help tag and hides a shown one.
      mTagCountdown = 0;
      HideTag();
      if (mEntryField)
      {
        HIViewRef hit = nullptr;
        HIViewGetViewForMouseEvent(mPane, event, &hit);
        // A press inside the field is left to the field; a press elsewhere commits the entry
        // first.
        if (hit == mEntryField) return eventNotHandledErr;
        EndUserInput(true);
      }
      // A host shortcut click over a control that has a host parameter goes only to the host; the
      // editor does not see it.
      if (MacEditorLogic::IsHostShortcutClick(mouse) && mEditor->HostShortcutParam(x, y) >= 0)
        return CallNextEventHandler(callRef, event);
      // The rest of the handler chain runs before the editor sees the press, and its result is
      // ignored.
      CallNextEventHandler(callRef, event);
      uint32_t clicks = 1;
      GetParam(event, kEventParamClickCount, typeUInt32, &clicks);
      // A click count of 2 or more is a double click; without the parameter it stays 1.
      if (clicks < 2)
        mEditor->OnMouseDown(x, y, &mouse);
      else
        mEditor->OnMouseDblClick(x, y, &mouse);
      return noErr;
    }
    case kEventMouseUp: mEditor->OnMouseUp(x, y, &mouse); return noErr;
    case kEventMouseMoved:
    {
      // Key events carry no location, so OnKey uses this last hovered position.
      mKeyMouseX = x;
      mKeyMouseY = y;
      mEditor->OnMouseOver(x, y, &mouse);
      // A new tag is armed only when the hovered control changes; OnTimer shows it once the delay
      // runs out.
      if (mEditor->mTooltipsOn && mEditor->mMouseOverIdx != mTagControlIdx)
      {
        mTagControlIdx = mEditor->mMouseOverIdx;
        mTagCountdown = 0;
        HideTag();
        IControl* c = mTagControlIdx >= 0 ? mEditor->GetControl(mTagControlIdx) : nullptr;
        if (c && c->mTooltip && *c->mTooltip)
        {
          mTagText = c->mTooltip;
          mTagCountdown = MacEditorLogic::TooltipDelayTicks(mEditor->FPS());
        }
      }
      return noErr;
    }
    case kEventMouseDragged:
      // Drags are dropped while an entry field is open.
      if (!mEntryField) mEditor->OnMouseDrag(x, y, &mouse);
      return noErr;
    case kEventMouseWheelMoved:
    {
      uint16_t axis = 0;
      GetParam(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, &axis);
      // Only vertical wheel motion is handled.
      if (axis != kEventMouseWheelAxisY) return eventNotHandledErr;
      int32_t delta = 0;
      GetParam(event, kEventParamMouseWheelDelta, typeSInt32, &delta);
      // The wheel cancels an open entry without committing.
      if (mEntryField) EndUserInput(false);
      mEditor->OnMouseWheel(x, y, &mouse, delta);
      return noErr;
    }
    default: return eventNotHandledErr;
  }
}

OSStatus IGraphicsCarbon::OnKey(EventRef event)
{
  // While a field is open, keys are left to the field's own handler.
  if (mEntryField) return eventNotHandledErr;
  uint32_t keyCode = 0;
  char ch = 0;
  GetParam(event, kEventParamKeyCode, typeUInt32, &keyCode);
  GetParam(event, kEventParamKeyMacCharCodes, typeChar, &ch);
  const int key = MacEditorLogic::MapKey((int) keyCode, (unsigned char) ch);
  // A negative mapping means no editor key, so the host gets the event.
  if (key < 0) return eventNotHandledErr;
  return mEditor->OnKeyDown(mKeyMouseX, mKeyMouseY, (IKeyCode) key) ? noErr : eventNotHandledErr;
}

// ---- Redraw and help tags

void IGraphicsCarbon::OnTimer(EventLoopTimerRef, void* carbon)
{
  IGraphicsCarbon* self = static_cast<IGraphicsCarbon*>(carbon);
  IRECT r;
  // Composited windows only mark the dirty rectangle and draw on the next draw event; otherwise
  // UpdateControls redraws the window's controls.
  if (self->mEditor->IsDirty(&r))
  {
    if (self->mComposited)
    {
      const HIRect dirty = CGRectMake(r.L, r.T, r.R - r.L, r.B - r.T);
      HIViewSetNeedsDisplayInRect(self->mPane, &dirty, true);
    }
    else
    {
      UpdateControls(self->mHostWindow, nullptr);
    }
  }

  // A countdown of 0 means idle; otherwise it drops once per tick and acts on the tick that
  // reaches 0. With a delay of 3 ticks the tag appears on the third tick, then the show count
  // starts and the next run-out hides it.
  if (self->mTagCountdown == 0 || --self->mTagCountdown > 0) return;
  if (self->mTagShown)
  {
    self->HideTag();
    return;
  }
  HMHelpContentRec help = {};
  help.version = kMacHelpVersion;
  help.tagSide = kHMInsideTopLeftCorner;
  HIRect hot = CGRectMake(self->mEditor->mLastMouseX, self->mEditor->mLastMouseY + 23, 1, 1);
  // The one-pixel hot rectangle near the last mouse position is converted from pane to screen
  // pixels, which the help tag needs.
  HIRectConvert(&hot, kHICoordSpaceView, self->mPane, kHICoordSpaceScreenPixel, nullptr);
  help.absHotRect.left = (SInt16) hot.origin.x;
  help.absHotRect.top = (SInt16) hot.origin.y;
  help.absHotRect.right = (SInt16) (hot.origin.x + hot.size.width);
  help.absHotRect.bottom = (SInt16) (hot.origin.y + hot.size.height);
  help.content[0].contentType = kHMCFStringLocalizedContent;
  help.content[0].tagCFString = CFStringCreateWithCString(nullptr, self->mTagText, kCFStringEncodingUTF8);
  help.content[1].contentType = kHMNoContent;
  HMDisplayTag(&help);
  // The tag string is released once HMDisplayTag has been called.
  if (help.content[0].tagCFString) CFRelease(help.content[0].tagCFString);
  self->mTagShown = true;
  self->mTagCountdown = MacEditorLogic::TooltipShowTicks(self->mEditor->FPS());
}

void IGraphicsCarbon::HideTag()
{
  // HMHideTag is called only when a tag is shown.
  if (!mTagShown) return;
  HMHideTag();
  mTagShown = false;
}

// ---- Resize

bool IGraphicsCarbon::Resize(int w, int h)
{
  if (!mHostWindow || !mPane) return false;
  Rect content = {};
  GetWindowBounds(mHostWindow, kWindowContentRgn, &content);
  // The content region keeps its top-left and takes the new size; the result reflects only the
  // pane's frame change.
  content.right = (SInt16) (content.left + w);
  content.bottom = (SInt16) (content.top + h);
  SetWindowBounds(mHostWindow, kWindowContentRgn, &content);
  const HIRect frame = CGRectMake(0, 0, w, h);
  return HIViewSetFrame(mPane, &frame) == noErr;
}

// ---- Popup menus

MenuRef IGraphicsCarbon::MakeCarbonMenu(IPopupMenu* menu)
{
  // A null or empty menu yields no Carbon menu, and CreateIPopupMenu then returns null.
  if (!menu || menu->GetNItems() == 0) return nullptr;
  MenuRef carbonMenu = nullptr;
  // A unique menu ID lets CreateIPopupMenu find this menu again by the ID in the selection.
  if (CreateNewMenu(UniqueID(FourCC("MENU")), kMenuAttrCondenseSeparators, &carbonMenu) != noErr) return nullptr;

  for (int i = 0; i < menu->GetNItems(); ++i)
  {
    const IPopupMenuItem* item = menu->GetItem(i);
    const MenuItemIndex number = (MenuItemIndex) (i + 1);
    if (item->GetIsSeparator())
    {
      CFStringRef empty = CFStringCreateWithCString(nullptr, "", kCFStringEncodingUTF8);
      // Separators are appended as empty items with the separator attribute.
      AppendMenuItemTextWithCFString(carbonMenu, empty, kMenuItemAttrSeparator, 0, nullptr);
      CFRelease(empty);
      continue;
    }
    WDL_String text;
    MacEditorLogic::MenuItemText(menu, i, &text);
    CFStringRef cfText = CFStringCreateWithCString(nullptr, text.Get(), kCFStringEncodingUTF8);
    // Inserting after item i places the item at number i + 1, which the check and submenu calls
    // below use.
    InsertMenuItemTextWithCFString(carbonMenu, cfText, (MenuItemIndex) i,
                                   MacEditorLogic::CarbonItemAttributes(item->GetFlags()), 0);
    if (cfText) CFRelease(cfText);
    if (item->GetChecked()) CheckMenuItem(carbonMenu, number, true);
    if (item->GetSubmenu())
    {
      MenuRef sub = MakeCarbonMenu(item->GetSubmenu());
      if (sub)
      {
        SetMenuItemHierarchicalMenu(carbonMenu, number, sub);
        // Once attached, the parent item holds the submenu, so the creator's reference is dropped.
        ReleaseMenu(sub);
      }
    }
  }
  // The IPopupMenu pointer is stored on item 0, the menu itself, so a choice in any submenu maps
  // back to its own IPopupMenu.
  SetMenuItemRefCon(carbonMenu, 0, (URefCon) menu);
  // The menu enters the hierarchical menu list for the popup; DisposeCarbonMenu takes it out
  // again.
  InsertMenu(carbonMenu, kInsertHierarchicalMenu);
  return carbonMenu;
}

void IGraphicsCarbon::DisposeCarbonMenu(MenuRef menu)
{
  if (!menu) return;
  RemoveFromMenuList(menu);
  ReleaseMenu(menu);
}

IPopupMenu* IGraphicsCarbon::CreateIPopupMenu(IPopupMenu* menu, IRECT* area)
{
  MenuRef carbonMenu = MakeCarbonMenu(menu);
  if (!carbonMenu) return nullptr;
  Rect content = {};
  GetWindowBounds(mHostWindow, kWindowContentRgn, &content);
  // area is dereferenced, so it must not be null. The menu opens 5 pixels below the area's bottom,
  // in screen coordinates from the window content origin plus the pane and drawing offsets.
  const int left = mOffsetX + DrawingOffsetX() + content.left + area->L;
  const int top = area->B + content.top + mOffsetY + 5;
  const int32_t selection = PopUpMenuSelect(carbonMenu, (SInt16) top, (SInt16) left, 1);
  // The result packs the menu ID in the high 16 bits and the item number in the low 16 bits; ID 0
  // means nothing was chosen.
  const MenuID id = (MenuID) (uint16_t) ((uint32_t) selection >> 16);
  const int item = (int) ((uint32_t) selection & 0xFFFF);

  IPopupMenu* chosen = nullptr;
  if (id != 0)
  {
    MenuRef holder = GetMenuHandle(id);
    URefCon ref = 0;
    if (holder && GetMenuItemRefCon(holder, 0, &ref) == noErr && ref)
    {
      chosen = reinterpret_cast<IPopupMenu*>(ref);
      // Item numbers are 1-based, so item 3 becomes index 2.
      chosen->SetChosenItemIdx(item - 1);
    }
  }
  // The menu is disposed only after its reference value has been read.
  DisposeCarbonMenu(carbonMenu);
  return chosen;
}

// ---- Text entry

void IGraphicsCarbon::CreateTextEntry(IControl* control, IText* style, IRECT* area, const char* text,
                                      IParam* param)
{
  // A field is created only in composited windows and only when none is open; otherwise the call
  // does nothing.
  if (!control || !area || mEntryField || !mComposited) return;
  Rect r;
  r.top = (SInt16) area->T;
  r.left = (SInt16) area->L;
  r.bottom = (SInt16) area->B;
  r.right = (SInt16) area->R;
  if (CreateEditUnicodeTextControl(mHostWindow, &r, nullptr, false, nullptr, &mEntryField) != noErr || !mEntryField)
  {
    // A failed creation leaves no half-set handle behind.
    mEntryField = nullptr;
    return;
  }
  HIViewAddSubview(mPane, mEntryField);
  InstallEventHandler(GetControlEventTarget(mEntryField), HandleEntryKey, 2, kEntryEvents, this, &mEntryHandler);

  if (text && *text)
  {
    CFStringRef cfText = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    SetControlData(mEntryField, kControlEntireControl, kControlEditTextCFStringTag, sizeof(cfText), &cfText);
    if (cfText) CFRelease(cfText);
    ControlEditTextSelectionRec all;
    all.selStart = 0;
    // Selecting the initial text from 0 to its strlen lets the first keystroke replace it.
    all.selEnd = (SInt16) std::strlen(text);
    SetControlData(mEntryField, kControlEntireControl, kControlEditTextSelectionTag, sizeof(all), &all);
  }

  ControlFontStyleRec font = {};
  font.flags = kControlUseFontMask | kControlUseSizeMask | kControlUseJustMask;
  if (style)
  {
    font.font = FMGetFontFamilyFromName(style->mFaceName);
    font.size = (SInt16) style->mPixelSize;
    switch (style->mAlignment)
    {
      // Near maps to 0, far to -1, and center or any other value to 1.
      case IText::kAlignNear: font.just = 0; break;
      case IText::kAlignFar: font.just = -1; break;
      default: font.just = 1; break;
    }
  }
  SetControlData(mEntryField, kControlEntireControl, kControlFontStyleTag, sizeof(font), &font);

  const Boolean singleLine = 1;
  SetControlData(mEntryField, kControlEntireControl, kControlEditTextSingleLineTag, sizeof(singleLine), &singleLine);
  HIViewSetVisible(mEntryField, true);
  HIViewAdvanceFocus(mPane, 0);
  // Focus moves into the field and the window takes user focus so that keystrokes reach the
  // field's handler.
  SetKeyboardFocus(mHostWindow, mEntryField, kControlEditTextPart);
  SetUserFocusWindow(mHostWindow);
  // Control and parameter are stored last; OnEntryKey and EndUserInput read them.
  mEntryControl = control;
  mEntryParam = param;
}

OSStatus IGraphicsCarbon::HandleEntryKey(EventHandlerCallRef, EventRef event, void* carbon)
{
  return static_cast<IGraphicsCarbon*>(carbon)->OnEntryKey(event);
}

OSStatus IGraphicsCarbon::OnEntryKey(EventRef event)
{
  const uint32_t kind = GetEventKind(event);
  if (GetEventClass(event) != kEventClassKeyboard || (kind != kEventRawKeyDown && kind != kEventRawKeyRepeat) ||
      !mEntryField)
    return eventNotHandledErr;
  char ch = 0;
  uint32_t keyCode = 0;
  GetParam(event, kEventParamKeyMacCharCodes, typeChar, &ch);
  GetParam(event, kEventParamKeyCode, typeUInt32, &keyCode);
  if (ch == 3 || ch == 13)
  {
    // These two character codes commit the entry and are consumed.
    EndUserInput(true);
    return noErr;
  }
  // These keys pass to the field before the filter and length checks, so they are never blocked.
  if ((keyCode >= 123 && keyCode <= 126) || ch == 8 || ch == 127) return eventNotHandledErr;
  // A rejected character is swallowed by returning noErr, so the field never inserts it.
  if (mEntryParam && !MacEditorLogic::EntryAcceptsCharacter(mEntryParam->Type(), (unsigned char) ch)) return noErr;

  // Length in bytes, read with a limit of 31; the selection is replaced by the character.
  char buf[1024];
  // Unreadable text counts as full at 31 bytes.
  int length = ReadFieldText(mEntryField, buf, sizeof(buf)) ? (int) std::strlen(buf) : 31;
  if (length > 31) length = 31;
  ControlEditTextSelectionRec selection = {};
  GetControlData(mEntryField, kControlEntireControl, kControlEditTextSelectionTag, sizeof(selection), &selection,
                 nullptr);
  const int selected = selection.selEnd - selection.selStart;
  const int maxLen = mEntryControl ? mEntryControl->mTextEntryMaxLen : 31;
  // With room, eventNotHandledErr lets the field insert the character; without room, noErr
  // swallows it.
  return MacEditorLogic::EntryHasRoom(length, selected, maxLen) ? eventNotHandledErr : noErr;
}

void IGraphicsCarbon::EndUserInput(bool commit)
{
  if (!mEntryField) return;
  // The key handler goes first so no key event reaches OnEntryKey during teardown.
  RemoveEventHandler(mEntryHandler);
  mEntryHandler = nullptr;
  // Local copies are needed because the members are cleared at the end.
  IControl* control = mEntryControl;
  IParam* param = mEntryParam;

  if (commit && control)
  {
    char full[1024];
    if (ReadFieldText(mEntryField, full, sizeof(full)))
    {
      char text[32];
      // The text is cut to at most 31 bytes on a UTF-8 boundary so it fits the 32-byte buffer with
      // its terminator.
      const int n = MacEditorLogic::Utf8PrefixBytes(full, 31);
      std::memcpy(text, full, (size_t) n);
      text[n] = '\0';
      // With a parameter the editor sets the value from the text; otherwise the control handles
      // the text itself.
      if (param)
        mEditor->SetControlFromTextEntry(control, param, text);
      else
        control->OnTextEntryDone(text);
    }
  }

  HIViewSetVisible(mEntryField, false);
  HIViewRemoveFromSuperview(mEntryField);
  // Composited windows redraw the whole pane; otherwise only the control is marked and flagged for
  // a pending redraw.
  if (mComposited)
  {
    HIViewSetNeedsDisplay(mPane, true);
  }
  else if (control)
  {
    control->SetDirty(false);
    control->mRedrawPending = true;
  }
  SetThemeCursor(kThemeArrowCursor);
  SetUserFocusWindow(kUserFocusAuto);
  // Clearing the handle lets CreateTextEntry open a new field.
  mEntryField = nullptr;
  mEntryControl = nullptr;
  mEntryParam = nullptr;
}
