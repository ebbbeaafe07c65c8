#pragma once
// Diagnostic helpers of the RTAS Windows module: debugger lines and
// date-and-time tags.
#include <cstdarg>
#include "platform/wdl/wdlstring.h"

constexpr int kDebugLineSize = 4096;  // at most 4093 characters of text, then CR LF and the terminator

// Formats one line into out (kDebugLineSize bytes): the text cut at 4093
// characters, trailing white space removed, then "\r\n". Returns its length.
int FormatDebugLine(char* out, const char* format, va_list args);

// One formatted line to the debugger (Windows) or to standard error.
void WriteDebugLine(const char* format, ...)
#if defined(__GNUC__)
  __attribute__((format(printf, 1, 2)))
#endif
  ;

// "[" date cut to 6 characters without its fifth, " ", time, cut to 12, "]":
// "Mar 15 2014" and "14:07:33" give "[Mar15 14:07]".
void FormatDateTimeTag(const char* date, const char* time, WDL_String* out);

// text, a blank and the tag, in one process-wide text that stays valid until
// the next call (not for several threads at once).
const char* AppendDateTimeTag(const char* date, const char* time, const char* text);

// Tab, line feed, carriage return or space; only the low 8 bits of c count.
bool IsBlankChar(int c);
