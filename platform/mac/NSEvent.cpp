/*
 * Answers the mouse position from the script and builds autoreleased events that keep only type,
 * location and modifier flags. Every other argument of otherEventWithType is logged and dropped,
 * so click count stays 1.
 */
#include "platform/mac/NSEvent.h"
#include "platform/mac/MacStandIn.h"

NSPoint NSEvent::mouseLocation()
{
  const MacStandIn::Script& s = MacStandIn::GetScript();
  return NSMakePoint(s.mouseX, s.mouseY);
}

NSEvent* NSEvent::otherEventWithType(int type, NSPoint location, unsigned long flags, double time,
                                     long windowNumber, void*, short subtype, long data1, long data2)
{
  MacStandIn::Logf("NSEvent otherEventWithType %d %g %g %lu %g %ld %d %ld %ld", type, location.x, location.y, flags,
                   time, windowNumber, subtype, data1, data2);
  NSEvent* e = new NSEvent;
  e->mType = type;
  e->mLocation = location;
  e->mModifierFlags = flags;
  return (NSEvent*) e->autorelease();
}
