#pragma once
// The platform-neutral rules of the Mac editor, as plain functions that the
// Carbon and Cocoa forms both call: coordinate flips, the modifier and key
// maps, popup menu item texts and attributes, the text-entry filter, the
// help-tag countdown, the pixel-doubled copy, the alert answer and the
// editor offset of a host port.
#include <cstdint>
#include "framework/IPlugStructs.h"
#include "graphics/IMouseState.h"
#include "platform/lice/lice_types.h"
#include "platform/wdl/wdlstring.h"

namespace MacEditorLogic
{
// ---- Coordinates
// An unflipped Cocoa view's rectangle for r: one pixel wider and taller,
// reaching one pixel below it. editorHeight is the editor's height.
struct ViewRect
{
  double x = 0, y = 0, w = 0, h = 0;
};
ViewRect ToViewRect(const IRECT& r, int editorHeight);
// The editor position of a point in the (unflipped) Cocoa view.
void CocoaPointToEditor(double px, double py, int editorHeight, int* x, int* y);
// The editor area that a Cocoa drawRect: of (x, y, w, h) covers.
IRECT CocoaDrawArea(double x, double y, double w, double h, int editorHeight);
// The editor position of a Carbon window-relative mouse location.
void CarbonLocationToEditor(double lx, double ly, int offsetX, int offsetY, int titleBarHeight, int* x, int* y);

// ---- Mouse state
// Carbon key modifiers and button: Command turns the primary button secondary.
IMouseState CarbonMouseState(uint32_t modifiers, bool secondaryButton);
// Cocoa modifier flags; rightButton for the right-button events.
IMouseState CocoaMouseState(unsigned long flags, bool rightButton);
// A click that goes to the host's automation shortcut instead of the editor
// when a parameter control lies under it.
inline bool IsHostShortcutClick(const IMouseState& m) { return m.left && m.right && m.ctrl; }

// ---- Keys
// The IKeyCode of a key (code tested first, then the character), -1 when unmapped.
int MapKey(int keyCode, int character);

// ---- Popup menus
// Item idx's text with the menu's numbering prefix.
void MenuItemText(const IPopupMenu* menu, int idx, WDL_String* out);
// Carbon item attributes for item flags: section header, disabled, no metacharacters.
uint32_t CarbonItemAttributes(int flags);

// ---- Text entry
// Whether a parameter of this type takes the character in its text entry.
bool EntryAcceptsCharacter(int paramType, int character);
// Whether a typed character fits: the selection it replaces is counted out.
bool EntryHasRoom(int textBytes, int selectionBytes, int maxLen);
// The longest prefix of text, at most maxBytes long, that ends on a whole UTF-8 character.
int Utf8PrefixBytes(const char* text, int maxBytes);

// ---- Help tags
int TooltipDelayTicks(int fps);
int TooltipShowTicks(int fps);

// ---- Drawing
// Row span in pixels of the doubled image of a width w back buffer.
int DoubledRowSpan(int w);
// Writes every source pixel as a 2 x 2 block; dst has rows of dstSpan pixels.
void DoublePixels(const LICE_pixel* src, int w, int h, int srcSpan, LICE_pixel* dst, int dstSpan);
// Left edge of the editor in a non-composited port: centred when the port is wider.
int PortEditorLeft(int portLeft, int portWidth, int editorWidth);

// ---- Messages
// The Windows result code (OK 1, Cancel 2, Yes 6, No 7) of an alert
// response (0 default, 1 alternate, 2 other button) for a message type.
int AlertResult(int type, int response);

// ---- Host port
// Remembers the negated origin of a port whose origin is at or above and
// left of the window's, until the offset has once been set.
void UpdatePortOffset(int portLeft, int portTop, int16_t* offsetX, int16_t* offsetY);
} // namespace MacEditorLogic
