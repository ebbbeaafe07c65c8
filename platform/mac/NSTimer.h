#pragma once
// A repeating timer that sends a selector to its target (retained).
#include "platform/mac/NSObject.h"

class NSTimer : public NSObject
{
public:
  // A timer sending selector to target (retained) every interval seconds.
  static NSTimer* timerWithTimeInterval(double interval, NSObject* target, SEL selector, bool repeats);
  // Stops the timer and lets go of its target and of the run loop's reference.
  void invalidate();
  bool isValid() const { return mValid; }
  double timeInterval() const { return mInterval; }
  // One tick, as the run loop would send it.
  void fire();
  ~NSTimer() override;

private:
  NSObject* mTarget = nullptr;
  SEL mSelector = nullptr;
  double mInterval = 0;
  bool mValid = false;
  bool mInRunLoop = false;
  friend class NSRunLoop;
};
