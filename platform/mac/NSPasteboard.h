#pragma once
// The general pasteboard, answering the scripted text.
#include "platform/mac/NSString.h"

extern const char* const NSStringPboardType;
class NSPasteboard
{
public:
  static NSPasteboard* generalPasteboard();
  NSString* stringForType(const char* type);
};
