/*
 * Checks typed text for the Cocoa entry field against three optional limits: an accepted character
 * set, a maximum length and a maximum integer value. Text is walked one UTF-8 code point at a time
 * so that multi-byte characters are tested as whole characters. The character set is retained
 * while held and released when replaced or on destruction.
 */
#include "graphics/mac/CocoaFormatter_vDravoltOrvandel_rtas.h"

namespace
{
// Next code point of a UTF-8 text; a stray byte counts as itself.
char32_t NextCodePoint(const std::string& s, size_t* i)
{
  const unsigned char c = (unsigned char) s[*i];
  // The lead byte gives the count of continuation bytes; a byte of 0x80–0xBF is neither a lead nor
  // ASCII and so stands alone with its own value.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  ++*i;
  // Continuation bytes are added six bits each; for example, C3 A9 starts with 0x03 and yields
  // 0x03 << 6 | 0x29 = 0xE9. A sequence cut short ends the loop and returns the bits gathered so
  // far, with i left on the byte that stopped it.
  while (extra-- > 0 && *i < s.size() && ((unsigned char) s[*i] & 0xC0) == 0x80)
    cp = cp << 6 | ((unsigned char) s[(*i)++] & 0x3F);
  return cp;
}
} // namespace

CocoaFormatter_vDravoltOrvandel_rtas::~CocoaFormatter_vDravoltOrvandel_rtas()
{
  if (filterCharacterSet) filterCharacterSet->release();
}

bool CocoaFormatter_vDravoltOrvandel_rtas::isPartialStringValid(NSString* partial, NSString**, NSString**)
{
  // A null partial string is accepted.
  if (!partial) return true;
  if (filterCharacterSet)
  {
    const std::string& s = partial->str();
    // i is advanced inside NextCodePoint, so the loop header has no increment.
    for (size_t i = 0; i < s.size();)
      if (!filterCharacterSet->characterIsMember(NextCodePoint(s, &i))) return false;
  }
  // A limit of 0 turns that check off; both limits are compared with greater-than, so a length
  // equal to the maximum still passes.
  if (maxLength && partial->length() > maxLength) return false;
  if (maxValue && partial->intValue() > maxValue) return false;
  return true;
}

void CocoaFormatter_vDravoltOrvandel_rtas::setAcceptableCharacterSet(NSCharacterSet* set)
{
  // Retaining before releasing keeps the set alive when the same set is passed again.
  if (set) set->retain();
  if (filterCharacterSet) filterCharacterSet->release();
  filterCharacterSet = set;
}

NSString* CocoaFormatter_vDravoltOrvandel_rtas::stringForObjectValue(NSObject* object)
{
  // Objects that are not strings give null.
  return dynamic_cast<NSString*>(object);
}

bool CocoaFormatter_vDravoltOrvandel_rtas::getObjectValue(NSObject** object, NSString* string, NSString**)
{
  // A new autoreleased copy of the string is returned; the call reports success even when nothing
  // is written.
  if (object && string) *object = (new NSString(string->str()))->autorelease();
  return true;
}
