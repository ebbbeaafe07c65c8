#pragma once
// Tells when a given time has passed since it started, on a monotonic
// millisecond clock.
#include <cstdint>

class IntervalTimer
{
public:
  using Clock = int64_t (*)();  // milliseconds, never going back

  explicit IntervalTimer(Clock clock = nullptr);

  // True, and a new start, once more than seconds have passed.
  bool Elapsed(double seconds);

  static int64_t MonotonicMilliseconds();

  int64_t mStartTicks = 0;

private:
  Clock mClock;
};
