/*
 * A set of characters built from a string, kept as one 32-bit unit per byte.
 */
#pragma once
// A set of characters.
#include <string>
#include "platform/mac/NSString.h"

class NSCharacterSet : public NSObject
{
public:
  static NSCharacterSet* characterSetWithCharactersInString(NSString* chars);
  bool characterIsMember(char32_t c) const;

private:
  std::u32string mChars;
};
