/*
 * Keeps each byte of the given string as a member, so a multi-byte UTF-8 character is stored as
 * its separate bytes, not as itself.
 */
#include "platform/mac/NSCharacterSet.h"

NSCharacterSet* NSCharacterSet::characterSetWithCharactersInString(NSString* chars)
{
  NSCharacterSet* set = new NSCharacterSet;
  if (chars)
    for (unsigned char c : chars->str()) set->mChars.push_back(c);
  return (NSCharacterSet*) set->autorelease();
}

bool NSCharacterSet::characterIsMember(char32_t c) const { return mChars.find(c) != std::u32string::npos; }
