// Debugger lines, the interval timer, date tags and blank characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extras/IntervalTimer.h"
#include "extras/Logging.h"

namespace
{
std::string Line(const char* format, ...)
{
  char out[kDebugLineSize];
  // Filling with 'x' means the length check below only passes if FormatDebugLine wrote its own
  // terminator and returned the length up to it.
  std::memset(out, 'x', sizeof(out));
  va_list args;
  va_start(args, format);
  const int n = FormatDebugLine(out, format, args);
  va_end(args);
  EXPECT_EQ((size_t) n, std::strlen(out));
  return out;
}

int64_t gNow = 0;
int64_t FakeClock()
{
  return gNow;
}
}  // namespace

TEST(DebugLine, Formatting)
{
  // A trailing newline becomes CR LF.
  EXPECT_EQ(Line("value %d\n", 7), "value 7\r\n");
  // Trailing blanks of every kind are dropped before CR LF is added.
  EXPECT_EQ(Line("trailing \t\v\f\r\n"), "trailing\r\n");
  EXPECT_EQ(Line("%s", ""), "\r\n");
  // A null format yields only the line ending.
  EXPECT_EQ(Line(nullptr), "\r\n");

  const std::string long5000(5000, 'a');
  // 5000 letters are cut to 4093, leaving room for CR LF.
  EXPECT_EQ(Line("%s", long5000.c_str()), std::string(4093, 'a') + "\r\n");
  // Cut at 4093 characters, then the white space at the cut goes too.
  const std::string spaced = std::string(4090, 'a') + std::string(10, ' ') + "b";
  EXPECT_EQ(Line("%s", spaced.c_str()), std::string(4090, 'a') + "\r\n");
}

#ifndef _WIN32
TEST(DebugLine, GoesToStandardError)
{
  testing::internal::CaptureStderr();
  WriteDebugLine("hello %s\n", "there");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "hello there\r\n");
}
#endif

TEST(IntervalTimer, ElapsedOnAnInjectedClock)
{
  gNow = 1000;
  // The injected clock is read at construction, so mStartTicks is 1000.
  IntervalTimer timer(&FakeClock);
  EXPECT_EQ(timer.mStartTicks, 1000);
  gNow = 1300;
  // Elapsed takes seconds against millisecond ticks: 0.5 means 500 ticks, and 300 is not enough.
  EXPECT_FALSE(timer.Elapsed(0.5));
  gNow = 1500;
  EXPECT_FALSE(timer.Elapsed(0.5));  // more than, not equal
  gNow = 1600;
  EXPECT_TRUE(timer.Elapsed(0.5));
  // A true result restarts the interval from the current tick.
  EXPECT_EQ(timer.mStartTicks, 1600);
  EXPECT_FALSE(timer.Elapsed(0.5));
  // Past 32 bits of milliseconds (about 50 days) it still counts.
  gNow = 1600 + ((int64_t) 1 << 33);
  EXPECT_TRUE(timer.Elapsed(1.0));
}

TEST(IntervalTimer, RealClockIsMonotonic)
{
  const int64_t a = IntervalTimer::MonotonicMilliseconds();
  const int64_t b = IntervalTimer::MonotonicMilliseconds();
  EXPECT_GE(b, a);
  IntervalTimer timer;
  EXPECT_FALSE(timer.Elapsed(3600.0));
  // A negative interval counts as passed at once, while an hour has not.
  EXPECT_TRUE(timer.Elapsed(-1.0));
}

TEST(DateTag, Forms)
{
  // Month and the two-character day are joined without their separator, so a padded day keeps its
  // space ("Jan  5" gives "Jan 5"); the time keeps hours and minutes.
  const struct { const char* date; const char* time; const char* tag; } kCases[] = {
    { "Mar 15 2014", "14:07:33", "[Mar15 14:07]" },
    { "Jan  5 2015", "09:03:00", "[Jan 5 09:03]" },
    { "Ma", "1", "[Ma 1]" },
    { "", "", "[ ]" },
  };
  for (const auto& c : kCases)
  {
    // Starting with text shows that the tag replaces the string rather than appending to it.
    WDL_String out("old");
    FormatDateTimeTag(c.date, c.time, &out);
    EXPECT_STREQ(out.Get(), c.tag) << c.date;
  }
  const char* first = AppendDateTimeTag("Mar 15 2014", "14:07:33", "build");
  EXPECT_STREQ(first, "build [Mar15 14:07]");
  EXPECT_STREQ(AppendDateTimeTag("Jan  5 2015", "09:03:00", "next"), "next [Jan 5 09:03]");
}

TEST(BlankChar, LowEightBits)
{
  const struct { int c; bool blank; } kCases[] = {
    { 9, true }, { 10, true }, { 13, true }, { 32, true }, { 11, false }, { 12, false }, { 0, false },
    { 'a', false }, { 0x120, true }, { 0x10a, true }, { -224, true },
  };
  // Only the low 8 bits count: 0x120 and -224 both end in 0x20, a space, and 0x10a in a line feed;
  // tab, LF, CR and space are blank, VT, FF and NUL are not.
  for (const auto& c : kCases) EXPECT_EQ(IsBlankChar(c.c), c.blank) << c.c;
}
