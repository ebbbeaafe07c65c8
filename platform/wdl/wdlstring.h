/*
 * Holds a heap-allocated, NUL-terminated char buffer that only ever grows, through Reserve, which
 * every writer calls before copying. A null buffer reads as the empty string with length 0. Set,
 * Append and SetFormatted replace or extend the text, and SetLen only shortens it in place.
 */
#pragma once
// Growable, always terminated text string.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class WDL_String
{
public:
  WDL_String(const char* text = "") { Set(text); }
  WDL_String(const WDL_String& o) { Set(o.Get()); }
  WDL_String& operator=(const WDL_String& o)
  {
    if (this != &o) Set(o.Get());
    return *this;
  }
  ~WDL_String() { std::free(mBuf); }

  const char* Get() const { return mBuf ? mBuf : ""; }
  int GetLength() const { return mBuf ? (int) std::strlen(mBuf) : 0; }

  // Copies text; maxlen > 0 keeps at most that many characters.
  void Set(const char* text, int maxlen = 0)
  {
    if (!text) text = "";
    size_t n = std::strlen(text);
    if (maxlen > 0 && n > (size_t) maxlen) n = (size_t) maxlen;
    // Text may point into this string's own buffer, which Reserve could move with realloc. It is
    // first copied into a temporary, and the copy is then set.
    if (text >= mBuf && mBuf && text < mBuf + mCap)
    {
      WDL_String tmp;
      tmp.Set(text, (int) n);
      Set(tmp.Get());
      return;
    }
    Reserve(n + 1);
    std::memcpy(mBuf, text, n);
    mBuf[n] = 0;
  }

  void Append(const char* text, int maxlen = 0)
  {
    if (!text || !*text) return;
    // Copying through a temporary first keeps text that points into this buffer valid across the
    // realloc in Reserve, and applies maxlen before the sizes are taken.
    WDL_String tmp;
    tmp.Set(text, maxlen);
    const size_t old = (size_t) GetLength(), add = (size_t) tmp.GetLength();
    Reserve(old + add + 1);
    std::memcpy(mBuf + old, tmp.Get(), add + 1);
  }

  // Formats into the string, at most maxlen characters.
  void SetFormatted(int maxlen, const char* fmt, ...)
  {
    if (maxlen < 1) maxlen = 1;
    Reserve((size_t) maxlen + 1);
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf writes at most maxlen characters plus the terminator, so longer output is cut off;
    // maxlen 0 is raised to 1.
    std::vsnprintf(mBuf, (size_t) maxlen + 1, fmt, ap);
    va_end(ap);
  }

  // Keeps the first n characters.
  void SetLen(int n)
  {
    if (n < 0) n = 0;
    // A length at or beyond the current one leaves the text unchanged.
    if (n < GetLength()) mBuf[n] = 0;
  }

private:
  void Reserve(size_t cap)
  {
    if (cap <= mCap) return;
    char* p = (char*) std::realloc(mBuf, cap);
    if (!p) std::abort();
    // A fresh allocation gets a terminator at once, so a later strlen or Append on it sees an
    // empty string.
    if (!mBuf) p[0] = 0;
    mBuf = p;
    mCap = cap;
  }

  char* mBuf = nullptr;
  size_t mCap = 0;
};
