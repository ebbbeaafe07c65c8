/*
 * Measures the time since a start mark on a replaceable millisecond clock, steady_clock by
 * default.
 */
#include "extras/IntervalTimer.h"

#include <chrono>

IntervalTimer::IntervalTimer(Clock clock) : mClock(clock ? clock : &MonotonicMilliseconds)
{
  mStartTicks = mClock();
}

bool IntervalTimer::Elapsed(double seconds)
{
  const int64_t now = mClock();
  // Strictly more: Elapsed(0.5) first returns true at 501 ms.
  if (!((double) (now - mStartTicks) > seconds * 1000.0)) return false;
  mStartTicks = mClock();
  return true;
}

int64_t IntervalTimer::MonotonicMilliseconds()
{
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
