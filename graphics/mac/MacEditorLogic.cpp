/*
 * Stateless conversion rules shared by both Mac editor forms. Cocoa views are unflipped, so each y
 * conversion subtracts from the editor height. Key and modifier maps turn platform codes into
 * IKeyCode and IMouseState values. The rest compute menu texts, entry filters, tick counts, pixel
 * doubling and alert results from their arguments alone.
 */
#include "graphics/mac/MacEditorLogic.h"
#include <cstdio>
#include <cstring>
#include "framework/IParam.h"
#include "graphics/IKeyCode.h"

namespace MacEditorLogic
{
// Example: r (L 10, T 20, R 49, B 39) in an editor 100 high gives x 10, y 100 - 39 - 1 = 60, w 40,
// h 20.
ViewRect ToViewRect(const IRECT& r, int editorHeight)
{
  ViewRect v;
  v.x = r.L;
  v.y = editorHeight - r.B - 1;
  v.w = r.R - r.L + 1;
  v.h = r.B - r.T + 1;
  return v;
}

// Fractions are truncated before the offsets apply. Example: point (10.7, 50.2) with editorHeight
// 300 gives (8, 247).
void CocoaPointToEditor(double px, double py, int editorHeight, int* x, int* y)
{
  *x = (int) px - 2;
  *y = editorHeight - (int) py - 3;
}

// Example: (x 0, y 10, w 50, h 20) in an editor 100 high gives IRECT(0, 70, 50, 90), its top edge
// taken from the top of the Cocoa rectangle.
IRECT CocoaDrawArea(double x, double y, double w, double h, int editorHeight)
{
  return IRECT((int) x, editorHeight - ((int) y + (int) h), (int) x + (int) w, editorHeight - (int) y);
}

// The window offset and the title bar height are both taken off y; only the offset is taken off x.
void CarbonLocationToEditor(double lx, double ly, int offsetX, int offsetY, int titleBarHeight, int* x, int* y)
{
  *x = (int) (lx - offsetX);
  *y = (int) (ly - offsetY - titleBarHeight);
}

IMouseState CarbonMouseState(uint32_t modifiers, bool secondaryButton)
{
  // The three other bits fill shift, ctrl and alt, in the IMouseState argument order used by
  // MouseStateFromWParam. The left flag is always set here.
  const bool command = (modifiers & 0x100) != 0;
  return IMouseState(true, secondaryButton || command, (modifiers & 0x200) != 0, (modifiers & 0x1000) != 0,
                     (modifiers & 0x800) != 0);
}

IMouseState CocoaMouseState(unsigned long flags, bool rightButton)
{
  const bool shift = (flags & (1ul << 17)) != 0, ctrl = (flags & (1ul << 18)) != 0,
             alt = (flags & (1ul << 19)) != 0, command = (flags & (1ul << 20)) != 0;
  // A right-button event never counts as left, and Command is ignored for it.
  if (rightButton) return IMouseState(false, true, shift, ctrl, alt);
  return IMouseState(true, command, shift, ctrl, alt);
}

int MapKey(int keyCode, int character)
{
  // Key codes are tested before the character, so these five keys map whatever character they
  // carry.
  switch (keyCode)
  {
    case 49: return kKeySpace;
    case 126: return kKeyUp;
    case 125: return kKeyDown;
    case 123: return kKeyLeft;
    case 124: return kKeyRight;
    default: break;
  }
  if (character >= '0' && character <= '9') return kKeyDigit0 + (character - '0');
  if (character >= 'A' && character <= 'Z') return kKeyLetterA + (character - 'A');
  // Lower-case letters map to the same codes as upper-case ones.
  if (character >= 'a' && character <= 'z') return kKeyLetterA + (character - 'a');
  return -1;
}

// Example: prefix 2 and idx 4 give "05: " followed by the text. A prefix outside 1 to 3 gives the
// text alone, and a missing item or text gives an empty string.
void MenuItemText(const IPopupMenu* menu, int idx, WDL_String* out)
{
  const IPopupMenuItem* item = menu->GetItem(idx);
  const char* text = item && item->GetText() ? item->GetText() : "";
  static const char* const kFormats[] = { nullptr, "%1d: ", "%02d: ", "%03d: " };
  const int prefix = menu->GetPrefix();
  if (prefix >= 1 && prefix <= 3)
  {
    char number[16];
    std::snprintf(number, sizeof(number), kFormats[prefix], idx + 1);
    out->Set(number);
    out->Append(text);
  }
  else
  {
    out->Set(text);
  }
}

uint32_t CarbonItemAttributes(int flags)
{
  // The inactive flag is shifted up six places, the disabled flag is kept where it is, and one
  // fixed bit is set in every result.
  return (uint32_t) (flags & IPopupMenuItem::kItemInactive) << 6 |
         (uint32_t) (flags & IPopupMenuItem::kItemDisabled) | 256u;
}

bool EntryAcceptsCharacter(int paramType, int character)
{
  const bool digit = character >= '0' && character <= '9';
  const bool sign = character == '+' || character == '-';
  // Any other type, kParamTypeNone included, takes no character at all.
  switch (paramType)
  {
    case kParamTypeDouble: return digit || sign || character == '.';
    case kParamTypeBool:
    case kParamTypeInt:
    case kParamTypeEnum: return digit || sign;
    default: return false;
  }
}

bool EntryHasRoom(int textBytes, int selectionBytes, int maxLen)
{
  // The selection is clamped into 0..textBytes, so a bad selection cannot free more room than
  // there is text. Example: 10 bytes with 3 selected and maxLen 8 gives 7 < 8, so the character
  // fits.
  if (selectionBytes < 0) selectionBytes = 0;
  if (selectionBytes > textBytes) selectionBytes = textBytes;
  return textBytes - selectionBytes < maxLen;
}

int Utf8PrefixBytes(const char* text, int maxBytes)
{
  if (!text || maxBytes <= 0) return 0;
  // The scan stops after maxBytes + 1 bytes, enough to tell whether the text is too long.
  const int n = (int) strnlen(text, (size_t) maxBytes + 1);
  if (n <= maxBytes) return n;
  int cut = maxBytes;
  // Step back over continuation bytes to the start of the character that does not fit.
  while (cut > 0 && ((unsigned char) text[cut] & 0xC0) == 0x80) --cut;
  // Example: "a" followed by the two-byte "é", with maxBytes 2. Here n is 3 and cut starts at 2.
  // text[2] is a continuation byte, so cut falls to 1, the lead byte of the character that does
  // not fit.
  return cut;
}

// Example: fps 25 gives 37 delay ticks (integer division) and 250 show ticks.
int TooltipDelayTicks(int fps) { return fps * 3 / 2; }
int TooltipShowTicks(int fps) { return fps * 10; }

// Twice the width, rounded up to a multiple of four. Example: w 5 gives 10, rounded up to 12; w 6
// gives 12, which stays 12.
int DoubledRowSpan(int w) { return (2 * w + 3) & ~3; }

void DoublePixels(const LICE_pixel* src, int w, int h, int srcSpan, LICE_pixel* dst, int dstSpan)
{
  // Source row y fills destination rows 2y and 2y+1. dst must hold 2h rows of dstSpan pixels each,
  // with dstSpan at least 2w. The long casts keep the row offsets from overflowing int.
  for (int y = 0; y < h; ++y)
  {
    const LICE_pixel* s = src + (long) y * srcSpan;
    LICE_pixel* d0 = dst + (long) (2 * y) * dstSpan;
    LICE_pixel* d1 = d0 + dstSpan;
    for (int x = 0; x < w; ++x)
    {
      d0[2 * x] = d0[2 * x + 1] = s[x];
      d1[2 * x] = d1[2 * x + 1] = s[x];
    }
  }
}

int PortEditorLeft(int portLeft, int portWidth, int editorWidth)
{
  // Example: a port at left 0 that is 500 wide, with an editor 400 wide, gives 50. A port narrower
  // than the editor gives portLeft unchanged.
  return portLeft + (portWidth >= editorWidth ? (int) ((portWidth - editorWidth) * 0.5) : 0);
}

int AlertResult(int type, int response)
{
  enum { kOK = 1, kCancel = 2, kYes = 6, kNo = 7 };
  // Example: type 3 with response 2 gives Cancel (2). Any response outside a type's buttons gives
  // 0, and types other than 1, 3 and 4 offer OK only.
  switch (type)
  {
    case 4:  // Yes, No
      return response == 0 ? kYes : response == 1 ? kNo : 0;
    case 3:  // Yes, No, Cancel
      return response == 0 ? kYes : response == 1 ? kNo : response == 2 ? kCancel : 0;
    case 1:  // OK, Cancel
      return response == 0 ? kOK : response == 1 ? kCancel : 0;
    default: return response == 0 ? kOK : 0;
  }
}

void UpdatePortOffset(int portLeft, int portTop, int16_t* offsetX, int16_t* offsetY)
{
  // Example: a port origin of (-10, -22) with both offsets still 0 sets the offsets to (10, 22),
  // and later calls leave them alone. An origin of (0, 0) writes zeros, so a later call can still
  // set them.
  if (portLeft <= 0 && portTop <= 0 && *offsetX == 0 && *offsetY == 0)
  {
    *offsetX = (int16_t) -portLeft;
    *offsetY = (int16_t) -portTop;
  }
}
} // namespace MacEditorLogic
