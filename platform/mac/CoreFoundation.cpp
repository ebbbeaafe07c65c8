/*
 * Implements the CoreFoundation string calls and the alert over one reference-counted string type,
 * logging to the MacStandIn record. Each created string adds one to the "cf" live count, and the
 * release that brings its count to zero takes it off again.
 */
#include "platform/mac/CoreFoundation.h"
#include <cstring>
#include "platform/mac/MacStandIn.h"

// Its own address gives a non-null value distinct from kCFAllocatorDefault, which is null.
const CFAllocatorRef kCFAllocatorNull = &kCFAllocatorNull;
const CFAllocatorRef kCFAllocatorDefault = nullptr;

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding)
{
  if (!text) return nullptr;
  ++MacStandIn::LiveCounter("cf");
  __CFString* s = new __CFString;
  s->utf8 = text;
  return s;
}

CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef alloc, const char* text, CFStringEncoding enc,
                                            CFAllocatorRef)
{
  // The deallocator is ignored, and the text is copied into the new string exactly as
  // CFStringCreateWithCString does.
  return CFStringCreateWithCString(alloc, text, enc);
}

bool CFStringGetCString(CFStringRef str, char* buf, CFIndex size, CFStringEncoding)
{
  // The buffer must hold the text and its terminator: "abc" needs size 4, so size 3 returns false
  // and leaves buf untouched.
  if (!str || !buf || size <= 0 || (CFIndex) str->utf8.size() + 1 > size) return false;
  std::memcpy(buf, str->utf8.c_str(), str->utf8.size() + 1);
  return true;
}

CFTypeRef CFRetain(CFTypeRef obj)
{
  if (obj) ++((__CFString*) obj)->refs;
  return obj;
}

void CFRelease(CFTypeRef obj)
{
  if (!obj) return;
  __CFString* s = (__CFString*) obj;
  if (--s->refs == 0)
  {
    --MacStandIn::LiveCounter("cf");
    delete s;
  }
}

namespace
{
const char* Text(CFStringRef s) { return s ? s->utf8.c_str() : "(null)"; }
} // namespace

SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef, CFURLRef, CFURLRef,
                                      CFStringRef header, CFStringRef message, CFStringRef defaultButton,
                                      CFStringRef alternateButton, CFStringRef otherButton,
                                      CFOptionFlags* response)
{
  MacStandIn::Logf("CFUserNotificationDisplayAlert %g %u [%s] [%s] [%s] [%s] [%s]", timeout, (unsigned) flags,
                   Text(header), Text(message), Text(defaultButton), Text(alternateButton), Text(otherButton));
  // No alert is shown: the scripted alertResponse is reported as the button pressed, and null
  // titles are logged as "(null)".
  if (response) *response = (CFOptionFlags) MacStandIn::GetScript().alertResponse;
  return 0;
}
