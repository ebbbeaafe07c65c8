#pragma once
// Text helpers of the VST 3 layer: bounded copies between 8-bit (UTF-8) text
// and the UTF-16 fields of the records, and numbers read and written in the
// C locale whatever the host's locale. Every copy terminates inside its
// destination and never splits a character.
#include "platform/vst3/VstTypes.h"

namespace Steinberg
{
// 8-bit copy into a fixed field of dstSize bytes.
void CopyString8(char8* dst, int dstSize, const char8* src);

// UTF-8 into dstUnits UTF-16 units; invalid bytes become U+FFFD.
void Utf8ToString16(char16* dst, int dstUnits, const char8* src);

// UTF-16 (at most maxUnits units read, a terminator ends it earlier) into
// dstSize bytes of UTF-8; unpaired surrogates become U+FFFD.
void String16ToUtf8(char8* dst, int dstSize, const char16* src, int maxUnits);

// A finite number: optional blanks, an optional sign, digits with an
// optional '.' fraction and exponent, and nothing after but blanks.
bool ParseNumber(const char8* text, double* value);

// value with `decimals` digits after the point into dstSize bytes.
void FormatNumber(char8* dst, int dstSize, double value, int decimals);
}  // namespace Steinberg
