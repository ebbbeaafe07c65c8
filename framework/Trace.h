#pragma once
// Trace points, the time stamp and the debug-output function.
#include <ctime>

// Trace writes nothing; the calls mark the points worth tracing.
#define TRACE_FUNC(fmt, ...) ((void) 0)
inline void Trace(const char* /*funcName*/, int /*line*/, const char* /*fmt*/, ...) {}

// Local time "%Y%m%d %H:%M " followed by the UTC offset "+hhmm"/"-hhmm".
// Re-entrant: writes into out (at least 32 bytes).
const char* CurrentTimeStamp(char* out, int outSize);

// The same for given local and UTC breakdowns of one instant.
const char* FormatTimeStamp(const std::tm& local, const std::tm& utc, char* out, int outSize);

// Lower-case copy of text into out (outSize bytes); empty text gives an
// empty out and returns null.
char* ToLowerCopy(char* out, int outSize, const char* text);

// Lines for standard output in debug builds only; release builds print nothing.
#ifdef ORV_DEBUG
void DebugOutput(const char* fmt, ...);
#define DBGMSG(...) DebugOutput(__VA_ARGS__)
#else
#define DBGMSG(...) ((void) 0)
#endif
