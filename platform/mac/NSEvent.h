#pragma once
// One mouse, key or wheel event, with the Carbon event behind it; the modifier bits of Cocoa.
#include <string>
#include "platform/mac/Carbon.h"
#include "platform/mac/NSGeometry.h"
#include "platform/mac/NSString.h"

enum : unsigned long
{
  NSShiftKeyMask = 1ul << 17,
  NSControlKeyMask = 1ul << 18,
  NSAlternateKeyMask = 1ul << 19,
  NSCommandKeyMask = 1ul << 20,
};

class NSEvent : public NSObject
{
public:
  NSPoint locationInWindow() const { return mLocation; }
  unsigned long modifierFlags() const { return mModifierFlags; }
  int clickCount() const { return mClickCount; }
  NSString* charactersIgnoringModifiers() const { return NSString::stringWithUTF8String(mCharacters.c_str()); }
  unsigned short keyCode() const { return mKeyCode; }
  double deltaY() const { return mDeltaY; }
  // The Carbon event this event was made from.
  const void* eventRef() const { return mEventRef; }
  // Mouse position on the screen, origin at the bottom left.
  static NSPoint mouseLocation();
  // An application-defined (or other) event; autoreleased.
  static NSEvent* otherEventWithType(int type, NSPoint location, unsigned long flags, double time,
                                     long windowNumber, void* context, short subtype, long data1, long data2);

  NSPoint mLocation {};
  unsigned long mModifierFlags = 0;
  int mClickCount = 1;
  std::string mCharacters;
  unsigned short mKeyCode = 0;
  double mDeltaY = 0;
  EventRef mEventRef = nullptr;
  int mType = 0;
};
