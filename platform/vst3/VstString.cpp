/*
 * Converts text between UTF-8 and UTF-16 in fixed-size buffers, and reads and writes numbers with
 * from_chars and to_chars, which do not depend on the locale. Decoding and encoding of single code
 * points stay private to this file. Each public copy writes its terminator inside the destination
 * and stops before any character that would not fit whole.
 */
#include "platform/vst3/VstString.h"

#include <charconv>
#include <cmath>

namespace Steinberg
{
namespace
{
// U+FFFD, the Unicode replacement character.
constexpr uint32 kReplacement = 0xFFFD;

// Next code point of zero-terminated UTF-8 text; advances p.
uint32 DecodeUtf8(const unsigned char*& p)
{
  const uint32 c = *p++;
  if (c < 0x80) return c;
  int extra;
  uint32 cp;
  uint32 min;
  // The lead byte gives the number of continuation bytes, the payload bits and the smallest code
  // point that length may carry.
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
  else return kReplacement;
  for (int i = 0; i < extra; ++i)
  {
    // Bytes read before a bad continuation byte stay consumed, and the offending byte is left for
    // the next call.
    if ((*p & 0xC0) != 0x80) return kReplacement;  // a terminator stops here too
    cp = (cp << 6) | (*p++ & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values above U+10FFFF and
  // the surrogate range.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

int EncodeUtf8(uint32 cp, char8* out)
{
  if (cp < 0x80)
  {
    out[0] = (char8) cp;
    return 1;
  }
  if (cp < 0x800)
  {
    out[0] = (char8) (0xC0 | (cp >> 6));
    out[1] = (char8) (0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000)
  {
    out[0] = (char8) (0xE0 | (cp >> 12));
    out[1] = (char8) (0x80 | ((cp >> 6) & 0x3F));
    out[2] = (char8) (0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = (char8) (0xF0 | (cp >> 18));
  out[1] = (char8) (0x80 | ((cp >> 12) & 0x3F));
  out[2] = (char8) (0x80 | ((cp >> 6) & 0x3F));
  out[3] = (char8) (0x80 | (cp & 0x3F));
  return 4;
}
}  // namespace

void CopyString8(char8* dst, int dstSize, const char8* src)
{
  if (!dst || dstSize < 1) return;
  int i = 0;
  // Copies at most dstSize - 1 bytes; a null source gives empty text.
  for (; src && src[i] && i < dstSize - 1; ++i) dst[i] = src[i];
  dst[i] = 0;
}

void Utf8ToString16(char16* dst, int dstUnits, const char8* src)
{
  if (!dst || dstUnits < 1) return;
  int n = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(src ? src : "");
  while (*p)
  {
    const uint32 cp = DecodeUtf8(p);
    // Splits a supplementary code point into a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
    // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000)
    {
      // The whole pair is dropped if both units do not fit before the terminator.
      if (n + 2 > dstUnits - 1) break;
      dst[n++] = (char16) (0xD800 + ((cp - 0x10000) >> 10));
      dst[n++] = (char16) (0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    else
    {
      if (n + 1 > dstUnits - 1) break;
      dst[n++] = (char16) cp;
    }
  }
  dst[n] = 0;
}

void String16ToUtf8(char8* dst, int dstSize, const char16* src, int maxUnits)
{
  if (!dst || dstSize < 1) return;
  int n = 0;
  for (int i = 0; src && i < maxUnits && src[i]; ++i)
  {
    uint32 cp = src[i];
    // A high surrogate joins with a following low surrogate only when that low surrogate is still
    // within maxUnits.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < maxUnits && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF)
    {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32) (src[i + 1] - 0xDC00);
      ++i;
    }
    else if (cp >= 0xD800 && cp <= 0xDFFF)
    {
      cp = kReplacement;
    }
    char8 buf[4];
    const int len = EncodeUtf8(cp, buf);
    // Stops before an encoded character that would not fit in full.
    if (n + len > dstSize - 1) break;
    for (int k = 0; k < len; ++k) dst[n++] = buf[k];
  }
  dst[n] = 0;
}

bool ParseNumber(const char8* text, double* value)
{
  if (!text || !value) return false;
  const char8* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+') ++p;  // from_chars takes '-' only
  const char8* end = p;
  while (*end) ++end;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
  if (p == end) return false;
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(p, end, v, std::chars_format::general);
  // Rejects partial parses, out-of-range results, and infinities or NaN.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

void FormatNumber(char8* dst, int dstSize, double value, int decimals)
{
  if (!dst || dstSize < 1) return;
  char8 buf[64];
  if (decimals < 0) decimals = 0;
  if (decimals > 12) decimals = 12;
  // Decimals are clamped to 0..12, and one byte is kept back for the terminator; if the fixed form
  // does not fit, the general form is tried.
  std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf) - 1, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof(buf) - 1, value, std::chars_format::general);
  *(r.ec == std::errc() ? r.ptr : buf) = 0;
  CopyString8(dst, dstSize, buf);
}
}  // namespace Steinberg
