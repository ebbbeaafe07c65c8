#pragma once
// The run loop holding scheduled timers; tests fire them.
#include "platform/mac/NSTimer.h"

class NSRunLoop
{
public:
  static NSRunLoop* currentRunLoop();
  // The run loop retains the timer until it is invalidated.
  void addTimer(NSTimer* timer, const char* mode);
  // Fires every scheduled timer once.
  static void FireAll();
  static int NTimers();
  // Lets go of an invalidated timer.
  static void RemoveTimer(NSTimer* timer);
};
extern const char* const NSRunLoopCommonModes;
