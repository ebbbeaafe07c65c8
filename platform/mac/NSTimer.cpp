/*
 * Timers retain their target until they are invalidated or destroyed. invalidate clears the target
 * before releasing it and then leaves the run loop; fire sends the selector only while the timer
 * is valid.
 */
#include "platform/mac/NSTimer.h"
#include "platform/mac/MacStandIn.h"
#include "platform/mac/NSRunLoop.h"

NSTimer* NSTimer::timerWithTimeInterval(double interval, NSObject* target, SEL selector, bool repeats)
{
  MacStandIn::Logf("NSTimer %g %s %d", interval, selector, repeats ? 1 : 0);
  NSTimer* t = new NSTimer;
  t->mTarget = target ? target->retain() : nullptr;
  t->mSelector = selector;
  t->mInterval = interval;
  t->mValid = true;
  return (NSTimer*) t->autorelease();
}

void NSTimer::invalidate()
{
  if (!mValid) return;
  MacStandIn::Log("NSTimer invalidate");
  mValid = false;
  NSObject* target = mTarget;
  mTarget = nullptr;
  if (target) target->release();
  // Last, because the run loop's release may free this timer.
  if (mInRunLoop) NSRunLoop::RemoveTimer(this);
}

void NSTimer::fire()
{
  if (mValid && mTarget) mTarget->performSelector(mSelector, this);
}

NSTimer::~NSTimer()
{
  if (mTarget) mTarget->release();
}
