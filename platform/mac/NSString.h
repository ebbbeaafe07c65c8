#pragma once
// A UTF-8 text with the path operations of NSString.
#include <string>
#include <vector>
#include "platform/mac/NSObject.h"

class NSString : public NSObject
{
public:
  explicit NSString(const std::string& utf8 = std::string()) : mText(utf8) {}
  // Autoreleased; nil for a null text.
  static NSString* stringWithUTF8String(const char* text);
  const char* UTF8String() const { return mText.c_str(); }
  // Length in characters.
  int length() const;
  int intValue() const;
  NSString* lastPathComponent() const;
  NSString* stringByDeletingLastPathComponent() const;
  NSString* stringByDeletingPathExtension() const;
  NSString* pathExtension() const;
  NSString* stringByExpandingTildeInPath() const;
  // Splits at every occurrence of separator.
  std::vector<NSString*> componentsSeparatedByString(const char* separator) const;
  bool isEqualToString(const char* text) const { return mText == text; }
  void insertStringAtIndex(const char* text, int index) { mText.insert((size_t) index, text); }
  const std::string& str() const { return mText; }

private:
  std::string mText;
};
