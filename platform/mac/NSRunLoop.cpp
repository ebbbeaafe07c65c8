/*
 * One global run loop keeps a list of retained timers. addTimer ignores a timer already scheduled,
 * and RemoveTimer drops the timer and releases it.
 */
#include "platform/mac/NSRunLoop.h"
#include <algorithm>
#include <vector>
#include "platform/mac/MacStandIn.h"

namespace
{
std::vector<NSTimer*> gTimers;
NSRunLoop gRunLoop;
} // namespace

const char* const NSRunLoopCommonModes = "NSRunLoopCommonModes";

NSRunLoop* NSRunLoop::currentRunLoop() { return &gRunLoop; }

void NSRunLoop::addTimer(NSTimer* timer, const char* mode)
{
  MacStandIn::Logf("NSRunLoop addTimer %s", mode);
  if (timer->mInRunLoop) return;
  timer->retain();
  timer->mInRunLoop = true;
  gTimers.push_back(timer);
}

void NSRunLoop::RemoveTimer(NSTimer* timer)
{
  if (!timer->mInRunLoop) return;
  timer->mInRunLoop = false;
  gTimers.erase(std::remove(gTimers.begin(), gTimers.end(), timer), gTimers.end());
  timer->release();
}

void NSRunLoop::FireAll()
{
  // Iterates a copy and rechecks membership, so a timer invalidated earlier in the same round is
  // skipped and removal cannot disturb the iteration.
  const std::vector<NSTimer*> ts = gTimers;
  for (NSTimer* t : ts)
    if (std::find(gTimers.begin(), gTimers.end(), t) != gTimers.end()) t->fire();
}

int NSRunLoop::NTimers() { return (int) gTimers.size(); }
