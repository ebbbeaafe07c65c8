/*
 * Encodes bytes as Base64 in 4-character groups; null data or a size of 0 or less gives an empty
 * string.
 */
#include "extras/Base64.h"

std::string Base64Encode(const unsigned char* data, int size)
{
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  if (!data || size <= 0) return out;
  out.reserve(((size_t) size + 2) / 3 * 4);
  int i = 0;
  // Each full 3-byte group becomes four 6-bit letters.
  for (; i + 2 < size; i += 3)
  {
    const unsigned v = (unsigned) data[i] << 16 | (unsigned) data[i + 1] << 8 | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte gives two letters and "=="; two leftover bytes give three letters and "=".
  // For example, 4 bytes become 8 characters ending in "==".
  if (i < size)
  {
    const bool two = i + 1 < size;
    const unsigned v = (unsigned) data[i] << 16 | (two ? (unsigned) data[i + 1] << 8 : 0u);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += two ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}
