/*
 * Formats diagnostic text into fixed-size lines for the debugger or standard error, and builds
 * short tags from date and time strings.
 */
#include "extras/Logging.h"

#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <windows.h>
#endif

int FormatDebugLine(char* out, const char* format, va_list args)
{
  constexpr int kMaxText = kDebugLineSize - 3;  // room for CR, LF and the terminator
  int n = 0;
  if (format)
  {
    // The size limit lets vsnprintf write at most 4093 characters, but it returns the full length,
    // hence the clamp.
    n = std::vsnprintf(out, (size_t) kMaxText + 1, format, args);
    if (n < 0) n = 0;
    if (n > kMaxText) n = kMaxText;
  }
  while (n > 0 && std::strchr(" \t\n\v\f\r", out[n - 1]) && out[n - 1]) --n;
  out[n++] = '\r';
  out[n++] = '\n';
  out[n] = 0;
  return n;
}

void WriteDebugLine(const char* format, ...)
{
  char line[kDebugLineSize];
  va_list args;
  va_start(args, format);
  FormatDebugLine(line, format, args);
  va_end(args);
#ifdef _WIN32
  OutputDebugStringA(line);
#else
  std::fputs(line, stderr);
  std::fflush(stderr);
#endif
}

void FormatDateTimeTag(const char* date, const char* time, WDL_String* out)
{
  if (!out) return;
  out->Set("[");
  out->Append(date ? date : "");
  // Keeps "[" and six date characters, then drops the fifth character: "[Mar 15" becomes "[Mar15".
  out->SetLen(7);
  if (out->GetLength() > 4)
  {
    WDL_String cut(out->Get());
    cut.SetLen(4);
    cut.Append(out->Get() + 5);
    out->Set(cut.Get());
  }
  out->Append(" ");
  out->Append(time ? time : "");
  out->SetLen(12);
  out->Append("]");
}

const char* AppendDateTimeTag(const char* date, const char* time, const char* text)
{
  static WDL_String tagged;
  WDL_String tag;
  FormatDateTimeTag(date, time, &tag);
  tagged.Set(text ? text : "");
  tagged.Append(" ");
  tagged.Append(tag.Get());
  return tagged.Get();
}

bool IsBlankChar(int c)
{
  // Only the low byte is tested, so -247, 0x109 and 9 all count as a tab.
  const int b = c & 0xff;
  return b == 9 || b == 10 || b == 13 || b == 32;
}
