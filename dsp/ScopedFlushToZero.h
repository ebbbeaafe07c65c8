#pragma once
// Sets flush-to-zero and denormals-are-zero for the lifetime of the object and
// restores the previous mode afterwards. No effect on targets without SSE.
#include "platform/dspfilters/StereoVector.h"

class ScopedFlushToZero
{
public:
#if DSP_HAVE_SSE2
  // The register is written only when the mode changes: a write stalls, and
  // scopes nest (the effect's block around each model's call).
  ScopedFlushToZero() : mSaved(_mm_getcsr())
  {
    if ((mSaved & kFlushBits) != kFlushBits) _mm_setcsr(mSaved | kFlushBits);
  }
  ~ScopedFlushToZero()
  {
    if ((mSaved & kFlushBits) != kFlushBits) _mm_setcsr(mSaved);
  }
#else
  ScopedFlushToZero() = default;
#endif
  ScopedFlushToZero(const ScopedFlushToZero&) = delete;
  ScopedFlushToZero& operator=(const ScopedFlushToZero&) = delete;

private:
#if DSP_HAVE_SSE2
  static constexpr unsigned kFlushBits = 0x8040; // FTZ | DAZ
  unsigned mSaved = 0;
#endif
};
