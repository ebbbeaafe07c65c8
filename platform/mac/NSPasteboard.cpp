/*
 * A single static pasteboard whose text comes from the script. The type argument is ignored, and
 * nil is answered when the script has no text.
 */
#include "platform/mac/NSPasteboard.h"
#include "platform/mac/MacStandIn.h"

const char* const NSStringPboardType = "NSStringPboardType";

namespace
{
NSPasteboard gPasteboard;
} // namespace

NSPasteboard* NSPasteboard::generalPasteboard() { return &gPasteboard; }

NSString* NSPasteboard::stringForType(const char*)
{
  const MacStandIn::Script& s = MacStandIn::GetScript();
  return s.pasteboardHasText ? NSString::stringWithUTF8String(s.pasteboardText.c_str()) : nullptr;
}
