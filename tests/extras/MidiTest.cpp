// MIDI message makers and queries, kind names, hex text, popup menu items.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "extras/MidiText.h"
#include "framework/IPlugStructs.h"

namespace
{
// Sets the three bytes directly, with no checks, so queries can be tried on any status.
IMidiMessage Message(int status, int d1, int d2)
{
  IMidiMessage m;
  m.mStatus = (unsigned char) status;
  m.mData1 = (unsigned char) d1;
  m.mData2 = (unsigned char) d2;
  return m;
}
}  // namespace

TEST(MidiMessage, PitchWheelMaker)
{
  // The value maps -1..1 onto 0..16383 around 8192, stored as low then high seven bits: 0.5 gives
  // 12288, data (0, 96); -0.5 gives 4096, (0, 32). Out-of-range values clamp, NaN gives the
  // centre, and only the channel's low four bits are used, so 0x13 gives channel 3.
  const struct { double value; int channel, status, d1, d2; } kCases[] = {
    { 0.0, 0, 0xE0, 0, 64 },   { 0.5, 2, 0xE2, 0, 96 },   { 1.0, 0, 0xE0, 0x7F, 0x7F },
    { -1.0, 0, 0xE0, 0, 0 },   { -5.0, 0, 0xE0, 0, 0 },   { 7.0, 0, 0xE0, 0x7F, 0x7F },
    { NAN, 0, 0xE0, 0, 64 },   { 0.0, 0x13, 0xE3, 0, 64 }, { -0.5, 15, 0xEF, 0, 32 },
  };
  for (const auto& c : kCases)
  {
    IMidiMessage m = Message(0x90, 1, 1);
    // Set beforehand to show that SetPitchWheel resets the offset and replaces the old note-on
    // status.
    m.mOffset = 9;
    m.SetPitchWheel(c.value, c.channel);
    EXPECT_EQ(m.mStatus, c.status) << c.value;
    EXPECT_EQ(m.mData1, c.d1) << c.value;
    EXPECT_EQ(m.mData2, c.d2) << c.value;
    EXPECT_EQ(m.mOffset, 0);
  }
}

TEST(MidiMessage, ControlChangeMaker)
{
  // The value is scaled by 127 and truncated, so 0.5 gives 63; values and controller numbers clamp
  // to 0..127, NaN gives 0, and channel 0x1F keeps only its low nibble.
  const struct { int controller; double value; int channel, status, d1, d2; } kCases[] = {
    { 7, 1.0, 0, 0xB0, 7, 127 },  { 7, 0.5, 1, 0xB1, 7, 63 },  { 7, 2.0, 0, 0xB0, 7, 127 },
    { 7, -1.0, 0, 0xB0, 7, 0 },   { 7, NAN, 0, 0xB0, 7, 0 },   { 300, 0.0, 0, 0xB0, 127, 0 },
    { -3, 0.0, 0, 0xB0, 0, 0 },   { 1, 0.0, 0x1F, 0xBF, 1, 0 },
  };
  for (const auto& c : kCases)
  {
    IMidiMessage m;
    m.SetControlChange(c.controller, c.value, c.channel);
    EXPECT_EQ(m.mStatus, c.status) << c.controller << " " << c.value;
    EXPECT_EQ(m.mData1, c.d1) << c.controller << " " << c.value;
    EXPECT_EQ(m.mData2, c.d2) << c.controller << " " << c.value;
  }
  IMidiMessage m;
  m.SetControlChange(7, 1.0, 0);
  EXPECT_EQ(m.GetControllerValue(7), 1.0);
  // GetControllerValue gives -1 when the controller number differs or the message is not a control
  // change.
  EXPECT_EQ(m.GetControllerValue(8), -1.0);
  EXPECT_EQ(Message(0x90, 7, 127).GetControllerValue(7), -1.0);
}

// Each query on each kind of message: the data byte it reads, or -1.
TEST(MidiMessage, QueriesByKind)
{
  // Kind is the status's high nibble for 0x8 to 0xE and 0 otherwise, while the channel is the low
  // nibble in every case, 8 for 0xF8. Note and velocity read data 1 and 2 only for note messages,
  // aftertouch reads data 2 for 0xA, program and channel aftertouch read data 1.
  const struct { int status, kind, channel, note, velocity, aftertouch, chanAftertouch, program; } kCases[] = {
    { 0x83, 8, 3, 60, 100, -1, -1, -1 },  { 0x93, 9, 3, 60, 100, -1, -1, -1 },
    { 0xA0, 10, 0, 60, -1, 100, -1, -1 }, { 0xB5, 11, 5, -1, -1, -1, -1, -1 },
    { 0xC0, 12, 0, -1, -1, -1, -1, 60 },  { 0xDF, 13, 15, -1, -1, -1, 60, -1 },
    { 0xE0, 14, 0, -1, -1, -1, -1, -1 },  { 0xF8, 0, 8, -1, -1, -1, -1, -1 },
    { 0x70, 0, 0, -1, -1, -1, -1, -1 },
  };
  for (const auto& c : kCases)
  {
    const IMidiMessage m = Message(c.status, 60, 100);
    EXPECT_EQ(m.GetKind(), c.kind) << c.status;
    EXPECT_EQ(m.GetChannel(), c.channel) << c.status;
    EXPECT_EQ(m.GetNoteNumber(), c.note) << c.status;
    EXPECT_EQ(m.GetVelocity(), c.velocity) << c.status;
    EXPECT_EQ(m.GetAftertouch(), c.aftertouch) << c.status;
    EXPECT_EQ(m.GetChannelAftertouch(), c.chanAftertouch) << c.status;
    EXPECT_EQ(m.GetProgram(), c.program) << c.status;
    // The controller number is data 1 whatever the kind.
    EXPECT_EQ(m.GetControllerNumber(), 60) << c.status;
  }
}

TEST(MidiMessage, PitchWheelQuery)
{
  EXPECT_EQ(Message(0xE0, 0, 64).GetPitchWheel(), 0.0);
  EXPECT_EQ(Message(0xE0, 0, 0).GetPitchWheel(), -1.0);
  // Full scale reads (16383 - 8192) / 8192 = 8191 / 8192, just short of 1.
  EXPECT_EQ(Message(0xE5, 0x7F, 0x7F).GetPitchWheel(), 8191.0 / 8192.0);
  // A message that is not a pitch wheel reads as the centre.
  EXPECT_EQ(Message(0x90, 0, 0).GetPitchWheel(), 0.0);
  IMidiMessage m;
  m.SetPitchWheel(0.25, 0);
  // 0.25 survives the round trip exactly: 10240 - 8192 = 2048 = 0.25 * 8192.
  EXPECT_EQ(m.GetPitchWheel(), 0.25);
  m.mOffset = 5;
  m.Clear();
  // Clear zeroes the offset as well as the three bytes.
  EXPECT_EQ(m.mOffset + m.mStatus + m.mData1 + m.mData2, 0);
}

TEST(MidiText, KindNames)
{
  const struct { int kind; const char* name; } kCases[] = {
    { 0, "none" }, { 8, "noteoff" }, { 9, "noteon" }, { 10, "aftertouch" }, { 11, "controlchange" },
    { 12, "programchange" }, { 13, "channelaftertouch" }, { 14, "pitchwheel" }, { 5, "unknown" },
    { 15, "unknown" }, { -1, "unknown" },
  };
  // Kinds outside 0 and 8..14 are named unknown.
  for (const auto& c : kCases) EXPECT_STREQ(MidiKindName(c.kind), c.name) << c.kind;
  EXPECT_STREQ(MidiKindName(Message(0xF8, 0, 0).GetKind()), "none");
}

TEST(MidiText, HexBytes)
{
  const uint8_t sysex[] = { 0xF0, 0x7E, 0x00 };
  // outSize counts the terminator and only whole bytes are written: "F0 7E 00" needs 9, so 8 fits
  // two bytes and 2 none. An empty, null or negative-length source gives an empty string.
  const struct { const uint8_t* data; int size, outSize; const char* text; } kCases[] = {
    { sysex, 3, 9, "F0 7E 00" }, { sysex, 3, 8, "F0 7E" }, { sysex, 3, 64, "F0 7E 00" },
    { sysex, 1, 3, "F0" },       { sysex, 3, 2, "" },      { sysex, 0, 9, "" },
    { nullptr, 3, 9, "" },       { sysex, -1, 9, "" },
  };
  for (const auto& c : kCases)
  {
    char out[64];
    std::memset(out, 'x', sizeof(out));
    // The call returns the output buffer it was given.
    EXPECT_EQ(FormatHexBytes(out, c.outSize, c.data, c.size), out);
    EXPECT_STREQ(out, c.text) << c.size << " " << c.outSize;
    // Nothing past outSize may change.
    for (int i = c.outSize; i < (int) sizeof(out); ++i) ASSERT_EQ(out[i], 'x') << "wrote past the buffer";
  }
  // No room at all: nothing is written.
  char one = 'x';
  FormatHexBytes(&one, 0, sysex, 3);
  // With outSize 0 not even a terminator is written.
  EXPECT_EQ(one, 'x');
}

namespace
{
std::string Texts(const IPopupMenu& menu)
{
  std::string s;
  // Each item's text is followed by '|'.
  for (int i = 0; i < menu.GetNItems(); ++i) s += std::string(menu.ItemText(i)) + "|";
  return s;
}
}  // namespace

TEST(PopupMenu, InsertAtPositions)
{
  // -1 and positions past the end append; negative positions other than -1 insert at the front.
  const struct { int position; const char* texts; } kCases[] = {
    { -1, "a|b|new|" }, { 0, "new|a|b|" }, { 1, "a|new|b|" }, { 2, "a|b|new|" }, { 5, "a|b|new|" }, { -7, "new|a|b|" },
  };
  for (const auto& c : kCases)
  {
    IPopupMenu menu;
    menu.AddItem("a");
    menu.AddItem("b");
    IPopupMenuItem* item = menu.AddItem("new", c.position, IPopupMenuItem::kItemDisabled);
    EXPECT_EQ(Texts(menu), c.texts) << c.position;
    EXPECT_EQ(item->GetFlags(), (int) IPopupMenuItem::kItemDisabled);
    EXPECT_EQ(item->GetSubmenu(), nullptr);
  }

  IPopupMenu menu, sub;
  menu.AddItem("a");
  // sub is inserted first with a submenu, end is appended since it names no position, and the
  // separator at 1 has empty text.
  IPopupMenuItem* s1 = menu.AddItem("sub", 0, &sub);
  IPopupMenuItem* s2 = menu.AddItem("end", &sub);
  IPopupMenuItem* sep = menu.AddSeparator(1);
  EXPECT_EQ(Texts(menu), "sub||a|end|");
  EXPECT_EQ(s1->GetSubmenu(), &sub);
  EXPECT_EQ(s2->GetSubmenu(), &sub);
  EXPECT_EQ(s1->GetFlags(), 0);
  EXPECT_TRUE(sep->GetIsSeparator());
  EXPECT_STREQ(menu.ItemText(4), "");
  // Indexes out of range give an empty string.
  EXPECT_STREQ(menu.ItemText(-1), "");
}

TEST(PopupMenu, PrefixAndChecks)
{
  IPopupMenu menu;
  menu.SetPrefix(2);
  for (int p : { 4, -1, 100 })
  {
    // 4, -1 and 100 are refused and the earlier prefix 2 stays; 0 is accepted below.
    menu.SetPrefix(p);
    EXPECT_EQ(menu.GetPrefix(), 2) << p;
  }
  menu.SetPrefix(0);
  EXPECT_EQ(menu.GetPrefix(), 0);

  for (int i = 0; i < 3; ++i) menu.AddItem("x", IPopupMenuItem::kItemChecked | IPopupMenuItem::kItemInactive);
  // CheckOnly clears every other item's check and leaves other flags, such as inactive, alone.
  menu.CheckOnly(1);
  EXPECT_FALSE(menu.IsItemChecked(0));
  EXPECT_TRUE(menu.IsItemChecked(1));
  EXPECT_FALSE(menu.IsItemChecked(2));
  EXPECT_EQ(menu.GetItem(0)->GetFlags(), (int) IPopupMenuItem::kItemInactive);
  // An index past the end unchecks all of them.
  menu.CheckOnly(3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(menu.IsItemChecked(i));

  EXPECT_TRUE(menu.SetItemChecked(2, true));
  EXPECT_TRUE(menu.IsItemChecked(2));
  // Out-of-range indexes make SetItemChecked fail and read as unchecked.
  EXPECT_FALSE(menu.SetItemChecked(3, true));
  EXPECT_FALSE(menu.SetItemChecked(-1, true));
  EXPECT_FALSE(menu.IsItemChecked(-1));
  EXPECT_FALSE(menu.IsItemChecked(3));
}
