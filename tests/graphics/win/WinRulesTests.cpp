// The Windows editor's pure rules: key map, mouse state, wheel notches,
// timer period, character filter, menu numbering, file filter, addresses.
#include <gtest/gtest.h>

#include <string>

#include "framework/IParam.h"
#include "framework/IPlugStructs.h"
#include "graphics/win/IGraphicsWin.h"

TEST(WinRules, KeyMap)
{
  // Each digit and letter key maps to a key code, and '7' must give 12. Numpad, function, Return,
  // Escape and punctuation keys map to nothing.
  struct Case { int vk; bool mapped; int code; } cases[] = {
    { VK_SPACE, true, kKeySpace }, { VK_UP, true, kKeyUp }, { VK_DOWN, true, kKeyDown },
    { VK_LEFT, true, kKeyLeft }, { VK_RIGHT, true, kKeyRight },
    { '0', true, kKeyDigit0 }, { '7', true, 12 }, { '9', true, kKeyDigit9 },
    { 'A', true, kKeyLetterA }, { 'Z', true, kKeyLetterZ },
    { VK_NUMPAD7, false, 0 }, { VK_F5, false, 0 }, { VK_RETURN, false, 0 }, { VK_ESCAPE, false, 0 },
    { 'a', false, 0 },  // 97 is VK_NUMPAD1, not a letter key
    { '/', false, 0 }, { ':', false, 0 }, { '@', false, 0 }, { '[', false, 0 },
  };
  for (const Case& c : cases)
  {
    // -1 is a marker that shows whether a mapping wrote a result.
    IKeyCode key = (IKeyCode) -1;
    EXPECT_EQ(IGraphicsWin::KeyCodeFromVirtualKey(c.vk, &key), c.mapped) << c.vk;
    if (c.mapped)
    {
      EXPECT_EQ((int) key, c.code) << c.vk;
    }
  }
}

TEST(WinRules, MouseStateFromKeyWordAndAltKey)
{
  // A cleared thread keyboard state makes Alt read as up.
  BYTE keys[256] = {};
  ASSERT_TRUE(SetKeyboardState(keys));
  struct Case { WPARAM w; bool l, r, s, c; } cases[] = {
    { 0, false, false, false, false },
    { MK_LBUTTON, true, false, false, false },
    { MK_RBUTTON | MK_SHIFT, false, true, true, false },
    { MK_MBUTTON, false, false, false, false },  // no field of its own
    { MK_LBUTTON | MK_CONTROL, true, false, false, true },
  };
  for (const Case& c : cases)
  {
    const IMouseState m = MouseStateFromWParam(c.w);
    EXPECT_EQ(m.left, c.l) << c.w;
    EXPECT_EQ(m.right, c.r) << c.w;
    EXPECT_EQ(m.shift, c.s) << c.w;
    EXPECT_EQ(m.ctrl, c.c) << c.w;
    EXPECT_FALSE(m.alt) << c.w;
  }
  // The high bit 0x80 marks a key as down in a keyboard state table.
  keys[VK_MENU] = 0x80;
  ASSERT_TRUE(SetKeyboardState(keys));
  EXPECT_TRUE(MouseStateFromWParam(0).alt);
  // The AAX form reads the physical key, which no thread state can press.
  EXPECT_FALSE(MouseStateFromWParam(0, true).alt);
  // The original state is restored for later tests.
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
}

TEST(WinRules, WheelNotchesTruncateTowardZero)
{
  // The delta is divided by 120 and cut toward zero, so 239 gives 1 and -119 gives 0.
  struct Case { int delta; int notches; } cases[] = {
    { 120, 1 }, { -240, -2 }, { -360, -3 }, { 60, 0 }, { -119, 0 }, { 239, 1 }, { 0, 0 },
  };
  for (const Case& c : cases)
    EXPECT_EQ(IGraphicsWin::WheelNotches(MAKEWPARAM(MK_SHIFT, (WORD) (short) c.delta)), c.notches) << c.delta;
}

TEST(WinRules, TimerPeriodFromTheFrameRate)
{
  // The period is 1000 / fps cut to whole milliseconds, so 30 gives 33. Zero or negative rates
  // fall back to 40 ms, the period of 25 fps. 5000 fps would give 0 and is raised to 1.
  struct Case { int fps; int ms; } cases[] = { { 25, 40 }, { 30, 33 }, { 0, 40 }, { -5, 40 }, { 5000, 1 } };
  for (const Case& c : cases) EXPECT_EQ(IGraphicsWin::TimerPeriodMs(c.fps), c.ms) << c.fps;
}

TEST(WinRules, CharacterFilterByParameterType)
{
  // The last character, 0x7f, is DEL.
  const std::string typed = "0129-+.,aZ \x7f";
  struct Case { int type; const char* passing; } cases[] = {
    { kParamTypeDouble, "0129-+." },
    { kParamTypeInt, "0129-+" },
    { kParamTypeEnum, "0129-+" },
    { kParamTypeBool, "0129-+" },
    { kParamTypeNone, "0129-+.,aZ \x7f" },
  };
  // Doubles pass digits, signs and '.'. Int, enum and bool parameters also drop '.'.
  // kParamTypeNone passes everything, while letters, commas and spaces fail every numeric type.
  for (const Case& c : cases)
  {
    std::string passed;
    for (char ch : typed)
      if (IGraphicsWin::TextEntryCharPasses(c.type, (WPARAM) (unsigned char) ch)) passed += ch;
    EXPECT_EQ(passed, c.passing) << c.type;
    // Backspace passes for every type, so typed text can always be corrected.
    EXPECT_TRUE(IGraphicsWin::TextEntryCharPasses(c.type, VK_BACK)) << c.type;
    // Codes from 128 up never count as digits or signs, even when their
    // low byte would.
    EXPECT_EQ(IGraphicsWin::TextEntryCharPasses(c.type, 0xb0), c.type == kParamTypeNone) << c.type;
    EXPECT_EQ(IGraphicsWin::TextEntryCharPasses(c.type, 0x130), c.type == kParamTypeNone) << c.type;
  }
}

TEST(WinRules, MenuItemNumbering)
{
  // A prefix of n zero-pads the 1-based item number to n digits without cutting longer numbers, so
  // prefix 3 with index 9 gives "010: ", and prefix 1 with index 11 gives "12: ". Prefix 0 adds no
  // number.
  struct Case { int prefix; int i; const char* text; const char* shown; } cases[] = {
    { 0, 0, "A", "A" }, { 1, 0, "A", "1: A" }, { 2, 1, "B", "02: B" }, { 3, 9, "C", "010: C" },
    { 2, 0, "", "01: " }, { 1, 11, "L", "12: L" },
  };
  for (const Case& c : cases)
  {
    char out[64];
    IGraphicsWin::MenuItemText(c.text, c.prefix, c.i, out, sizeof(out));
    EXPECT_STREQ(out, c.shown) << c.prefix << " " << c.i;
  }
  char small[4];
  // A 4-byte buffer keeps three characters and the terminator.
  IGraphicsWin::MenuItemText("Long", 2, 0, small, sizeof(small));
  EXPECT_STREQ(small, "01:");
}

TEST(WinRules, MenuTreeNumbersAndTheirInverse)
{
  // P, Q (submenu X, Y), R: P Q R are 0 1 2, X Y are 3 4.
  IPopupMenu top, sub;
  top.AddItem("P");
  top.AddItem("Q")->SetSubmenu(&sub);
  top.AddItem("R");
  sub.AddItem("X");
  sub.AddItem("Y");
  struct Case { int id; IPopupMenu* menu; int item; } cases[] = {
    { 0, &top, 0 }, { 2, &top, 2 }, { 3, &sub, 0 }, { 4, &sub, 1 }, { 5, nullptr, -1 }, { -1, nullptr, -1 },
  };
  for (const Case& c : cases)
  {
    // next counts ids while the tree is walked depth-first. Ids past the last item, or negative
    // ones, find no menu.
    int item = -1, next = 0;
    EXPECT_EQ(IGraphicsWin::FindMenuForId(c.id, &item, &next, &top), c.menu) << c.id;
    if (c.menu)
    {
      EXPECT_EQ(item, c.item) << c.id;
    }
  }

  IGraphicsWin g(nullptr, 10, 10);
  int next = 0;
  HMENU h = g.BuildMenu(&top, &next);
  ASSERT_NE(h, nullptr);
  // Five items were numbered, so next ends at 5.
  EXPECT_EQ(next, 5);
  EXPECT_EQ(GetMenuItemCount(h), 3);
  EXPECT_EQ(GetMenuItemID(h, 0), 0u);
  EXPECT_EQ(GetMenuItemID(h, 2), 2u);
  // The submenu sits at position 1 and continues the numbering with 3 and 4.
  HMENU s = GetSubMenu(h, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(GetMenuItemID(s, 0), 3u);
  EXPECT_EQ(GetMenuItemID(s, 1), 4u);
  DestroyMenu(h);
}

TEST(WinRules, MenuItemFlagsAndTexts)
{
  IPopupMenu menu;
  // With prefix 2 the separator still counts, so "On" at position 3 becomes "04: On".
  menu.SetPrefix(2);
  menu.AddItem("Off", IPopupMenuItem::kItemDisabled);
  menu.AddItem("Quiet", IPopupMenuItem::kItemInactive);
  menu.AddSeparator();
  menu.AddItem("On", IPopupMenuItem::kItemChecked);
  IGraphicsWin g(nullptr, 10, 10);
  int next = 0;
  HMENU h = g.BuildMenu(&menu, &next);
  ASSERT_NE(h, nullptr);
  struct Case { int pos; UINT state; UINT type; const char* text; } cases[] = {
    { 0, MF_GRAYED, MFT_STRING, "01: Off" },
    { 1, MF_DISABLED, MFT_STRING, "02: Quiet" },  // not selectable, not greyed
    { 2, 0, MFT_SEPARATOR, "" },
    { 3, MF_CHECKED, MFT_STRING, "04: On" },
  };
  for (const Case& c : cases)
  {
    char text[64] = {};
    MENUITEMINFOA mii {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STRING;
    mii.dwTypeData = text;
    mii.cch = sizeof(text);
    ASSERT_TRUE(GetMenuItemInfoA(h, (UINT) c.pos, TRUE, &mii)) << c.pos;
    EXPECT_EQ(mii.fType & MFT_SEPARATOR, c.type & MFT_SEPARATOR) << c.pos;
    if (c.type != MFT_SEPARATOR)
    {
      // Disabled items are greyed, inactive ones are only MF_DISABLED, and checked ones carry
      // MF_CHECKED.
      EXPECT_EQ(GetMenuState(h, (UINT) c.pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED), c.state)
        << c.pos;
    }
    EXPECT_STREQ(text, c.text) << c.pos;
  }
  DestroyMenu(h);
}

TEST(WinRules, FileFilterFromExtensions)
{
  // Patterns join with ';'. The list appears twice, as description and filter, each ending in NUL,
  // followed by a final NUL, so "*.png;*.jpg" gives 11 + 1 + 11 + 1 + 1 = 25 bytes. Extra spaces
  // are skipped, and the first extension becomes the default.
  struct Case { const char* ext; bool ok; std::string filter; const char* def; } cases[] = {
    { "png jpg", true, std::string("*.png;*.jpg\0*.png;*.jpg\0\0", 25), "png" },
    { "fxp", true, std::string("*.fxp\0*.fxp\0\0", 13), "fxp" },
    { "  fxp   fxb ", true, std::string("*.fxp;*.fxb\0*.fxp;*.fxb\0\0", 25), "fxp" },
    { "", false, "", "" },
    { "abcdefghijklmnop", false, "", "" },  // default extension of 16 characters
  };
  for (const Case& c : cases)
  {
    char filter[255];
    char def[16];
    // Filling with 'x' makes a missing terminator or separator show up as a mismatch.
    std::memset(filter, 'x', sizeof(filter));
    ASSERT_EQ(IGraphicsWin::BuildFileFilter(c.ext, filter, sizeof(filter), def, sizeof(def)), c.ok) << c.ext;
    if (!c.ok) continue;
    EXPECT_EQ(std::string(filter, c.filter.size()), c.filter) << c.ext;
    EXPECT_STREQ(def, c.def) << c.ext;
  }
  // A pattern text beyond 126 characters is refused, not cut.
  std::string many;
  // Thirty extensions give "*.abc" patterns of 30 * 5 + 29 = 179 characters, past the limit.
  for (int i = 0; i < 30; ++i) many += "abc ";
  char filter[255], def[16];
  EXPECT_FALSE(IGraphicsWin::BuildFileFilter(many.c_str(), filter, sizeof(filter), def, sizeof(def)));
}

TEST(WinRules, OnlyWebAddressesOpen)
{
  // Only http and https in any letter case, with something after "//", count as web addresses. A
  // leading space, other schemes, local paths, an empty string and null are refused.
  struct Case { const char* url; bool ok; } cases[] = {
    { "http://example.org", true }, { "HTTPS://example.org/a?b", true }, { "https://", false },
    { "file:///C:/Windows/notepad.exe", false }, { "C:\\Windows\\notepad.exe", false }, { "mailto:a@b", false },
    { "javascript:alert(1)", false }, { "", false }, { nullptr, false }, { " http://example.org", false },
  };
  for (const Case& c : cases) EXPECT_EQ(IGraphicsWin::IsWebAddress(c.url), c.ok) << (c.url ? c.url : "(null)");
}
