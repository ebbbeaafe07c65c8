// The platform-neutral rules of the Mac editor, as tables.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "framework/IParam.h"
#include "graphics/IKeyCode.h"
#include "graphics/mac/MacEditorLogic.h"

using namespace MacEditorLogic;

// The editor's y runs downward and the view's upward: a point loses 2 in x and has y = 600 - py -
// 3, so view (10, 590) is editor (8, 7) and (2, 597) is the editor origin.
TEST(MacLogic, CoordinateFlips)
{
  // An IRECT in a 600 high editor becomes an unflipped view rectangle one
  // pixel wider and taller, reaching one pixel below it.
  const ViewRect v = ToViewRect(IRECT(10, 20, 110, 70), 600);
  EXPECT_EQ(v.x, 10);
  EXPECT_EQ(v.y, 600 - 70 - 1);
  EXPECT_EQ(v.w, 101);
  EXPECT_EQ(v.h, 51);

  struct Point { double px, py; int x, y; };
  const Point points[] = {
    { 10, 590, 8, 7 },        // view (10, H - 10)
    { 10.9, 590.9, 8, 7 },    // truncated
    { 2, 597, 0, 0 },         // editor origin
  };
  for (const Point& p : points)
  {
    int x = -1, y = -1;
    CocoaPointToEditor(p.px, p.py, 600, &x, &y);
    EXPECT_EQ(x, p.x) << p.px;
    EXPECT_EQ(y, p.y) << p.py;
  }

  // CocoaDrawArea turns a view rectangle back into editor space: top 600 - 500 - 50 = 50, bottom
  // 600 - 500 = 100.
  const IRECT drawn = CocoaDrawArea(10, 500, 100, 50, 600);
  EXPECT_EQ(drawn, IRECT(10, 50, 110, 100));

  // CarbonLocationToEditor subtracts the port offsets and the title bar: in the second row x = 30
  // - 5 = 25 and y = 62 - 22 - 20 = 20.
  struct Carbon { double lx, ly; int offX, offY, title, x, y; };
  const Carbon carbon[] = {
    { 30, 62, 0, 0, 22, 30, 40 },    // title bar 22
    { 30, 62, 5, 20, 22, 25, 20 },   // port offsets (5, 20)
    { 30.7, 62.7, 0, 0, 0, 30, 62 }, // truncated toward zero
  };
  for (const Carbon& c : carbon)
  {
    int x = 0, y = 0;
    CarbonLocationToEditor(c.lx, c.ly, c.offX, c.offY, c.title, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(MacLogic, MouseStates)
{
  struct Case { uint32_t mods; bool secondary; bool rightButtonEvent; IMouseState want; };
  // Carbon: bits 0x100 Command, 0x200 Shift, 0x800 Option, 0x1000 Control.
  const Case carbon[] = {
    { 0, false, false, IMouseState(true, false, false, false, false) },
    { 0x100, false, false, IMouseState(true, true, false, false, false) },   // Command: secondary
    { 0, true, false, IMouseState(true, true, false, false, false) },
    { 0x1100, false, false, IMouseState(true, true, false, true, false) },   // Command+Control
    { 0x200 | 0x800, false, false, IMouseState(true, false, true, false, true) },
  };
  for (const Case& c : carbon)
  {
    const IMouseState m = CarbonMouseState(c.mods, c.secondary);
    EXPECT_EQ(m.left, c.want.left) << std::hex << c.mods;
    EXPECT_EQ(m.right, c.want.right) << std::hex << c.mods;
    EXPECT_EQ(m.shift, c.want.shift) << std::hex << c.mods;
    EXPECT_EQ(m.ctrl, c.want.ctrl) << std::hex << c.mods;
    EXPECT_EQ(m.alt, c.want.alt) << std::hex << c.mods;
  }
  // Cocoa: bit 17 Shift, 18 Control, 19 Option, 20 Command.
  const Case cocoa[] = {
    { 0, false, false, IMouseState(true, false, false, false, false) },
    { 1u << 20, false, false, IMouseState(true, true, false, false, false) },
    { (1u << 20) | (1u << 18), false, false, IMouseState(true, true, false, true, false) },
    { 1u << 17, false, true, IMouseState(false, true, true, false, false) },
    { 1u << 19, false, true, IMouseState(false, true, false, false, true) },
  };
  // For Cocoa a right-button event sets right and clears left; otherwise Command alone also sets
  // right while keeping left.
  for (const Case& c : cocoa)
  {
    const IMouseState m = CocoaMouseState(c.mods, c.rightButtonEvent);
    EXPECT_EQ(m.left, c.want.left) << std::hex << c.mods;
    EXPECT_EQ(m.right, c.want.right) << std::hex << c.mods;
    EXPECT_EQ(m.shift, c.want.shift) << std::hex << c.mods;
    EXPECT_EQ(m.ctrl, c.want.ctrl) << std::hex << c.mods;
    EXPECT_EQ(m.alt, c.want.alt) << std::hex << c.mods;
  }
  // A host shortcut click needs both right and Control: Command+Control counts because Command
  // sets right, and Control alone counts only on a secondary click.
  EXPECT_TRUE(IsHostShortcutClick(CarbonMouseState(0x1100, false)));
  EXPECT_FALSE(IsHostShortcutClick(CarbonMouseState(0x100, false)));
  EXPECT_FALSE(IsHostShortcutClick(CarbonMouseState(0x1000, false)));
  EXPECT_TRUE(IsHostShortcutClick(CarbonMouseState(0x1000, true)));  // secondary click with Control
}

TEST(MacLogic, KeyMap)
{
  struct Case { int code, ch, key; };
  // Letters map from the character in either case, and arrows and space from the code; code 0 with
  // a character outside the table gives -1.
  const Case cases[] = {
    { 49, ' ', kKeySpace },   { 126, 0, kKeyUp },      { 125, 0, kKeyDown },
    { 123, 0, kKeyLeft },     { 124, 0, kKeyRight },
    { 29, '0', kKeyDigit0 },  { 25, '9', kKeyDigit9 },
    { 0, 'a', kKeyLetterA },  { 0, 'A', kKeyLetterA }, { 6, 'z', kKeyLetterZ }, { 6, 'Z', kKeyLetterZ },
    { 49, 'q', kKeySpace },   // the code goes first
    { 53, 27, -1 },           // Escape
    { 0, '-', -1 },           { 0, '@', -1 },          { 0, '[', -1 },
  };
  for (const Case& c : cases) EXPECT_EQ(MapKey(c.code, c.ch), c.key) << c.code << " " << c.ch;
}

TEST(MacLogic, MenuItemTextsAndAttributes)
{
  IPopupMenu menu;
  menu.AddItem("Alpha");
  menu.AddItem("Beta");
  // The nine fillers make index 10 exist, so a one-digit prefix width can be seen to leave the
  // two-digit number 11 whole.
  for (int i = 0; i < 9; ++i) menu.AddItem("x");
  struct Case { int prefix, idx; const char* text; };
  // Numbers are one-based and zero-padded to the prefix width, then followed by ": "; prefix 0
  // shows the bare text.
  const Case cases[] = {
    { 0, 0, "Alpha" }, { 1, 0, "1: Alpha" }, { 2, 1, "02: Beta" }, { 3, 1, "002: Beta" }, { 1, 10, "11: x" },
  };
  for (const Case& c : cases)
  {
    menu.SetPrefix(c.prefix);
    WDL_String s;
    MenuItemText(&menu, c.idx, &s);
    EXPECT_STREQ(s.Get(), c.text) << c.prefix << " " << c.idx;
  }

  struct Attr { int flags; uint32_t attributes; };
  // Every attribute set includes 256; disabled adds 1, inactive adds 128, and checked adds
  // nothing.
  const Attr attrs[] = {
    { 0, 256 },
    { IPopupMenuItem::kItemDisabled, 256 | 1 },
    { IPopupMenuItem::kItemInactive, 256 | 128 },
    { IPopupMenuItem::kItemChecked, 256 },
    { IPopupMenuItem::kItemDisabled | IPopupMenuItem::kItemInactive, 256 | 128 | 1 },
  };
  for (const Attr& a : attrs) EXPECT_EQ(CarbonItemAttributes(a.flags), a.attributes) << a.flags;
}

TEST(MacLogic, EntryFilter)
{
  // Double entries take digits, signs and the full stop; int, enum and bool refuse the full stop;
  // kParamTypeNone accepts none of the tested characters.
  struct Case { int type; const char* accepted; const char* refused; };
  const Case cases[] = {
    { kParamTypeDouble, "0123456789+-.", "aZ ,e" },
    { kParamTypeInt, "0123456789+-", ".aZ ," },
    { kParamTypeEnum, "0123456789+-", ".a" },
    { kParamTypeBool, "0123456789+-", ".a" },
    { kParamTypeNone, "", "0a.-" },
  };
  for (const Case& c : cases)
  {
    for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(EntryAcceptsCharacter(c.type, *p)) << c.type << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(EntryAcceptsCharacter(c.type, *p)) << c.type << *p;
  }

  struct Room { int bytes, selected, maxLen; bool room; };
  // Each row agrees with room meaning bytes - selected < maxLen: 6 - 0 < 7 fits, 7 - 0 does not,
  // and any selection makes room in a full field.
  const Room rooms[] = {
    { 6, 0, 7, true },  { 7, 0, 7, false }, // the eighth character is refused
    { 7, 7, 7, true },                      // typing over a whole selection
    { 7, 2, 7, true },  { 7, 99, 7, true }, { 0, 0, 0, false },
  };
  for (const Room& r : rooms) EXPECT_EQ(EntryHasRoom(r.bytes, r.selected, r.maxLen), r.room) << r.bytes << " " << r.selected;

  // 31-byte cut on whole UTF-8 characters: "é" is two bytes, "€" three.
  std::string ascii(40, 'a');
  std::string twoByte = std::string(30, 'a') + "\xC3\xA9";      // é would end at byte 32
  std::string threeByte = std::string(29, 'a') + "\xE2\x82\xAC"; // € would end at byte 32
  std::string fits = std::string(28, 'a') + "\xE2\x82\xAC";      // ends at byte 31
  struct Cut { const std::string* text; int bytes; };
  const Cut cuts[] = { { &ascii, 31 }, { &twoByte, 30 }, { &threeByte, 29 }, { &fits, 31 } };
  // Plain ASCII is cut at exactly 31 bytes, while twoByte and threeByte lose their last character
  // whole; a null text gives 0.
  for (const Cut& c : cuts) EXPECT_EQ(Utf8PrefixBytes(c.text->c_str(), 31), c.bytes) << *c.text;
  EXPECT_EQ(Utf8PrefixBytes("short", 31), 5);
  EXPECT_EQ(Utf8PrefixBytes(nullptr, 31), 0);
}

TEST(MacLogic, TooltipTicksAlertsAndPortOffsets)
{
  EXPECT_EQ(TooltipDelayTicks(25), 37);
  EXPECT_EQ(TooltipShowTicks(25), 250);

  struct Alert { int type, response, result; };
  const Alert alerts[] = {
    { 0, 0, 1 }, { 0, 3, 0 },                          // OK
    { 1, 0, 1 }, { 1, 1, 2 },                          // OK, Cancel
    { 3, 0, 6 }, { 3, 1, 7 }, { 3, 2, 2 }, { 3, 3, 0 }, // Yes, No, Cancel
    { 4, 0, 6 }, { 4, 1, 7 },                          // Yes, No
  };
  for (const Alert& a : alerts) EXPECT_EQ(AlertResult(a.type, a.response), a.result) << a.type << " " << a.response;

  // A negative port origin is stored as a positive offset, an offset already set is kept, and a
  // positive left leaves both offsets at 0.
  struct Port { int left, top; int16_t x0, y0, x, y; };
  const Port ports[] = {
    { -5, -20, 0, 0, 5, 20 },    // negative origin remembered
    { 0, 0, 0, 0, 0, 0 },
    { -7, -30, 5, 20, 5, 20 },   // set once, kept
    { 3, -4, 0, 0, 0, 0 },       // an origin right of the window's is not an offset
  };
  for (const Port& p : ports)
  {
    int16_t x = p.x0, y = p.y0;
    UpdatePortOffset(p.left, p.top, &x, &y);
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(y, p.y);
  }

  // A wider port centres the editor: (900 - 800) / 2 = 50, while 801 gives 0 since the half
  // truncates, and a port no wider than the editor keeps its own left.
  EXPECT_EQ(PortEditorLeft(0, 900, 800), 50);
  EXPECT_EQ(PortEditorLeft(0, 800, 800), 0);
  EXPECT_EQ(PortEditorLeft(-5, 700, 800), -5);
  EXPECT_EQ(PortEditorLeft(0, 801, 800), 0);
}

TEST(MacLogic, DoubledPixels)
{
  // DoubledRowSpan is 2w + 3 with the low two bits cleared: 1603 gives 1600 and 13 gives 12.
  EXPECT_EQ(DoubledRowSpan(800), 1600);
  EXPECT_EQ(DoubledRowSpan(3), 8);   // 2 * 3 + 3 = 9, low bits cleared
  EXPECT_EQ(DoubledRowSpan(5), 12);
  // A 3 x 2 source with a row span of 4 pixels.
  const LICE_pixel src[] = { 1, 2, 3, 99, 4, 5, 6, 99 };
  const int span = DoubledRowSpan(3);
  std::vector<LICE_pixel> dst((size_t) span * 4, 0);
  DoublePixels(src, 3, 2, 4, dst.data(), span);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst[(size_t) (y * span + x)], src[(y / 2) * 4 + x / 2]) << x << "," << y;
  EXPECT_EQ(dst[6], 0u);  // padding untouched
}
