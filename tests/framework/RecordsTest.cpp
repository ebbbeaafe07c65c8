/*
 * Table-driven checks of small value types and helpers: rectangle emptiness, overlap and bounding
 * union; MIDI note status bytes; popup-menu ownership; a timestamp built from a local and a UTC
 * broken-down time; and bounded lower-case copying.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "framework/IPlugStructs.h"
#include "framework/Trace.h"

TEST(IRECT, EmptinessUnionAndIntersection)
{
  EXPECT_FALSE(IRECT(0, 0, 0, 5).Empty());
  EXPECT_TRUE(IRECT(0, 0, 0, 0).Empty());

  struct Case
  {
    IRECT a, b;
    bool aHitsB, bHitsA;
    IRECT intersect, unite;
  };
  // Row two shows that Intersects is one-sided at a shared edge. a's right edge and b's left edge
  // are both 10, so a reports a hit with a zero-width intersection while b does not. Row one shows
  // that an all-zero rectangle adds nothing to a union.
  const Case cases[] = {
    { IRECT(0, 0, 0, 0), IRECT(5, 5, 10, 10), false, false, IRECT(), IRECT(5, 5, 10, 10) },
    { IRECT(0, 0, 10, 10), IRECT(10, 0, 20, 10), true, false, IRECT(10, 0, 10, 10), IRECT(0, 0, 20, 10) },
    { IRECT(0, 0, 10, 10), IRECT(20, 20, 30, 30), false, false, IRECT(), IRECT(0, 0, 30, 30) },
    { IRECT(0, 0, 10, 10), IRECT(5, 5, 15, 15), true, true, IRECT(5, 5, 10, 10), IRECT(0, 0, 15, 15) },
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.a.Intersects(c.b), c.aHitsB);
    EXPECT_EQ(c.b.Intersects(c.a), c.bHitsA);
    EXPECT_EQ(c.a.Intersect(c.b), c.intersect);
    EXPECT_EQ(c.a.Union(c.b), c.unite);
  }
}

TEST(IMidiMessage, NotesMaskTheChannel)
{
  IMidiMessage m;
  m.SetNoteOn(60, 100, 12, 0);
  EXPECT_EQ(m.mStatus, 0x90);
  EXPECT_EQ(m.mData1, 60);
  EXPECT_EQ(m.mData2, 100);
  EXPECT_EQ(m.mOffset, 12);
  m.SetNoteOff(60, 0, 3);
  EXPECT_EQ(m.mStatus, 0x83);
  EXPECT_EQ(m.mData2, 0);
  // Channel 17 is masked to its low four bits (17 & 0x0F = 1), giving status 0x91.
  m.SetNoteOn(1, 1, 0, 17);
  EXPECT_EQ(m.mStatus, 0x91);
}

TEST(IPopupMenu, OwnsItsItemsNotItsSubmenus)
{
  IPopupMenu sub;
  {
    IPopupMenu menu;
    EXPECT_EQ(menu.GetChosenItemIdx(), -1);
    menu.AddItem("one");
    // AddItem returns the new item, so the submenu is hung on it by pointer.
    menu.AddItem("two", IPopupMenuItem::kItemChecked)->mSubmenu = &sub;
    sub.AddItem("inner");
    EXPECT_EQ(menu.GetNItems(), 2);
    EXPECT_TRUE(menu.GetItem(1)->GetChecked());
  }
  EXPECT_EQ(sub.GetNItems(), 1);  // still alive after its parent is gone
}

namespace
{
// Fields not set here stay zero. tm_year counts from 1900 and tm_mon from 0, per the C library.
std::tm At(int year, int yday, int mon, int mday, int hour, int min)
{
  std::tm t {};
  t.tm_year = year - 1900;
  t.tm_yday = yday;
  t.tm_mon = mon;
  t.tm_mday = mday;
  t.tm_hour = hour;
  t.tm_min = min;
  return t;
}
}  // namespace

TEST(TimeStamp, OffsetsEastAndWestAcrossAYearEnd)
{
  struct Case
  {
    std::tm local, utc;
    const char* expected;
  };
  // The offset is local minus UTC, with the day and year taken into account. For example, 01:00 on
  // day 74 against 19:30 on day 73 is 5:30 ahead, printed "+0530".
  const Case cases[] = {
    // 00:30 Jan 1 local, 22:30 Dec 31 UTC: two hours east.
    { At(2015, 0, 0, 1, 0, 30), At(2014, 364, 11, 31, 22, 30), "20150101 00:30 +0200" },
    // 23:30 Dec 31 local, 00:30 Jan 1 UTC: one hour west.
    { At(2014, 364, 11, 31, 23, 30), At(2015, 0, 0, 1, 0, 30), "20141231 23:30 -0100" },
    { At(2014, 73, 2, 15, 14, 7), At(2014, 73, 2, 15, 13, 7), "20140315 14:07 +0100" },
    { At(2014, 74, 2, 16, 1, 0), At(2014, 73, 2, 15, 19, 30), "20140316 01:00 +0530" },
    { At(2014, 73, 2, 15, 20, 0), At(2014, 74, 2, 16, 4, 0), "20140315 20:00 -0800" },
    { At(2014, 73, 2, 15, 12, 0), At(2014, 73, 2, 15, 12, 0), "20140315 12:00 +0000" },
  };
  for (const Case& c : cases)
  {
    char buf[48];
    EXPECT_STREQ(FormatTimeStamp(c.local, c.utc, buf, sizeof(buf)), c.expected);
  }
  char now[48];
  // "YYYYMMDD HH:MM +HHMM" is 8 + 1 + 5 + 1 + 5 = 20 characters.
  EXPECT_EQ(std::string(CurrentTimeStamp(now, sizeof(now))).size(), 20u);
}

TEST(ToLowerCopy, CopiesBoundedAndEmptyGivesNone)
{
  char out[8] = "junk";
  EXPECT_EQ(ToLowerCopy(out, sizeof(out), ""), nullptr);
  EXPECT_STREQ(out, "");
  // The source is cut to fit: seven lower-cased characters plus the terminator fill the 8-byte
  // buffer.
  EXPECT_STREQ(ToLowerCopy(out, sizeof(out), "ReAPER64 long"), "reaper6");
}
