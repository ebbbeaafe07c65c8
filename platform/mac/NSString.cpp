/*
 * String operations over UTF-8 text, each result a new autoreleased NSString. Path operations
 * split on the last slash or dot.
 */
#include "platform/mac/NSString.h"
#include <cstdlib>
#include "platform/mac/MacStandIn.h"

namespace
{
NSString* Auto(const std::string& s) { return (NSString*) (new NSString(s))->autorelease(); }

// Parent folder: "a/b/c" gives "a/b", "/x" gives "/", and text with no slash gives an empty
// string.
std::string Folder(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}
} // namespace

NSString* NSString::stringWithUTF8String(const char* text) { return text ? Auto(text) : nullptr; }

int NSString::length() const
{
  int n = 0;
  for (unsigned char c : mText)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int NSString::intValue() const { return std::atoi(mText.c_str()); }

NSString* NSString::lastPathComponent() const
{
  const size_t slash = mText.find_last_of('/');
  return Auto(slash == std::string::npos ? mText : mText.substr(slash + 1));
}

NSString* NSString::stringByDeletingLastPathComponent() const { return Auto(Folder(mText)); }

NSString* NSString::stringByDeletingPathExtension() const
{
  const size_t dot = mText.find_last_of('.'), slash = mText.find_last_of('/');
  // A dot before the last slash belongs to a folder, so "a.b/c" has no extension and keeps all its
  // text.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Auto(mText);
  return Auto(mText.substr(0, dot));
}

NSString* NSString::pathExtension() const
{
  const size_t dot = mText.find_last_of('.'), slash = mText.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Auto("");
  return Auto(mText.substr(dot + 1));
}

NSString* NSString::stringByExpandingTildeInPath() const
{
  // Only a leading ~ is replaced: "~/x" with home folder "/h" gives "/h/x".
  if (!mText.empty() && mText[0] == '~') return Auto(MacStandIn::GetScript().homeFolder + mText.substr(1));
  return Auto(mText);
}

std::vector<NSString*> NSString::componentsSeparatedByString(const char* separator) const
{
  std::vector<NSString*> out;
  const std::string sep(separator);
  size_t start = 0;
  for (;;)
  {
    // An empty separator never matches and gives the whole text as one part. Otherwise n
    // separators give n+1 parts, e.g. "a,,b" split at "," gives "a", "", "b".
    const size_t at = sep.empty() ? std::string::npos : mText.find(sep, start);
    out.push_back(Auto(mText.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + sep.size();
  }
  return out;
}
