#pragma once
// The sample check at the entry of the models, for any vector type V of
// Width doubles with Load, Store, Min, Max and the masks below.
#include <cmath>
#include <limits>

// Branch-free over whole vectors: max/min turn NaN into -limit, and the
// finiteness mask then zeroes it (and infinities). Returns the index of the
// first sample left for SanitiseTail.
template <class V, int Width>
int RunSanitise(double* samples, int count, double limit)
{
  const V hi(limit), lo(-limit), inf(std::numeric_limits<double>::infinity());
  int i = 0;
  for (; i + Width <= count; i += Width) {
    const V x = V::Load(samples + i);
    KeepWhereLess(Abs(x), inf, Min(Max(x, lo), hi)).Store(samples + i);
  }
  return i;
}

// static: each file keeps its own copy, built for its own instruction set.
static inline void SanitiseTail(double* samples, int first, int count, double limit)
{
  for (int i = first; i < count; ++i) {
    const double x = samples[i];
    if (!(std::fabs(x) <= limit))
      samples[i] = std::isfinite(x) ? std::copysign(limit, x) : 0.0;
  }
}
