#pragma once
// CoreFoundation as the Mac editor calls it: strings and the user-notification alert.
#include <cstdint>
#include <string>

typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef uint32_t CFStringEncoding;
typedef uint32_t CFOptionFlags;
typedef double CFTimeInterval;
typedef long CFIndex;
typedef const void* CFTypeRef;

// A CoreFoundation object with a reference count; here every one is a string.
struct __CFString
{
  std::string utf8;
  int refs = 1;
};
typedef const __CFString* CFStringRef;
typedef const void* CFAllocatorRef;
typedef const void* CFURLRef;

enum : CFStringEncoding
{
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingUTF8 = 0x08000100,
};

// The "no allocator" that makes a NoCopy string borrow its bytes.
extern const CFAllocatorRef kCFAllocatorNull;
extern const CFAllocatorRef kCFAllocatorDefault;

enum
{
  kCFUserNotificationNoteAlertLevel = 1,
  kCFUserNotificationDefaultResponse = 0,
  kCFUserNotificationAlternateResponse = 1,
  kCFUserNotificationOtherResponse = 2,
  kCFUserNotificationCancelResponse = 3,
};

// A new string from a zero-terminated text in the given encoding (null for null text).
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* text, CFStringEncoding enc);
// The same, borrowing the bytes when the deallocator is kCFAllocatorNull.
CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef alloc, const char* text, CFStringEncoding enc,
                                            CFAllocatorRef deallocator);
// Copies the text, zero-terminated, into buf; false when it does not fit.
bool CFStringGetCString(CFStringRef str, char* buf, CFIndex size, CFStringEncoding enc);
void CFRelease(CFTypeRef obj);
CFTypeRef CFRetain(CFTypeRef obj);

// Shows a modal alert and waits; *response gets the button pressed. Null
// button titles: the default button gets the system's title, the others are absent.
SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef iconURL,
                                      CFURLRef soundURL, CFURLRef localizationURL, CFStringRef header,
                                      CFStringRef message, CFStringRef defaultButton,
                                      CFStringRef alternateButton, CFStringRef otherButton,
                                      CFOptionFlags* response);
