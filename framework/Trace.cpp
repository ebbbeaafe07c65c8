/*
 * Builds time stamps with a UTC offset and lower-cases strings into caller buffers. Debug builds
 * also get printf output.
 */
#include "framework/Trace.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

const char* FormatTimeStamp(const std::tm& local, const std::tm& utc, char* out, int outSize)
{
  // With no usable buffer, out is returned as given and nothing is written.
  if (!out || outSize < 1) return out;
  char date[32];
  // If strftime fails, the date is left empty and the offset is still printed.
  if (std::strftime(date, sizeof(date), "%Y%m%d %H:%M ", &local) == 0) date[0] = 0;

  // The offset is the difference in minutes, corrected when the two breakdowns fall on different
  // days. For example, local 01:30 on day 10 and UTC 23:00 on day 9 give 90 - 1380 + 1440 = 150,
  // printed as "+0230".
  int offset = (local.tm_hour * 60 + local.tm_min) - (utc.tm_hour * 60 + utc.tm_min);
  const int dayDiff = local.tm_yday - utc.tm_yday;
  // A day difference beyond ±1 only happens across a year end. For example, local 00:30 on day 0
  // and UTC 22:30 on day 364 give -1320 + 1440 = 120, printed as "+0200".
  if (dayDiff == 1 || dayDiff == -1)
    offset += dayDiff * 1440;
  else if (dayDiff > 1)  // across a year end: local in December, UTC in January
    offset -= 1440;
  else if (dayDiff < -1)  // local in January, UTC in December
    offset += 1440;

  const char sign = offset >= 0 ? '+' : '-';
  const int a = std::abs(offset);
  std::snprintf(out, (size_t) outSize, "%s%c%02d%02d", date, sign, a / 60, a % 60);
  return out;
}

const char* CurrentTimeStamp(char* out, int outSize)
{
  const std::time_t now = std::time(nullptr);
  std::tm local {}, utc {};
#ifdef _WIN32
  localtime_s(&local, &now);
  gmtime_s(&utc, &now);
#else
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
#endif
  return FormatTimeStamp(local, utc, out, outSize);
}

char* ToLowerCopy(char* out, int outSize, const char* text)
{
  if (!out || outSize < 1) return nullptr;
  if (!text || !*text)
  {
    out[0] = 0;
    return nullptr;
  }
  int i = 0;
  // The text is cut to outSize - 1 characters. The cast to unsigned char keeps tolower defined for
  // bytes above 127.
  for (; text[i] && i < outSize - 1; ++i) out[i] = (char) std::tolower((unsigned char) text[i]);
  out[i] = 0;
  return out;
}

#ifdef ORV_DEBUG
void DebugOutput(const char* fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
}
#endif
