#include "dsp/ScopedFlushToZero.h"

#include <gtest/gtest.h>

#if DSP_HAVE_SSE2
// Each starting mode: the scope sets both flush bits, nested scopes keep them,
// and the starting mode comes back when the outer scope ends.
TEST(ScopedFlushToZero, SetsBothBitsAndRestoresTheStartingMode)
{
  constexpr unsigned kFtz = 0x8000, kDaz = 0x0040;
  const unsigned original = _mm_getcsr();
  for (unsigned start : {0u, kFtz, kDaz, kFtz | kDaz}) {
    const unsigned mode = (original & ~(kFtz | kDaz)) | start;
    _mm_setcsr(mode);
    {
      ScopedFlushToZero outer;
      EXPECT_EQ(_mm_getcsr() & (kFtz | kDaz), kFtz | kDaz) << start;
      {
        ScopedFlushToZero inner;
        EXPECT_EQ(_mm_getcsr() & (kFtz | kDaz), kFtz | kDaz) << start;
      }
      EXPECT_EQ(_mm_getcsr() & (kFtz | kDaz), kFtz | kDaz) << start;
      volatile double tiny = 1e-310;  // a denormal input reads as zero
      EXPECT_EQ(tiny * 1.0, 0.0) << start;
    }
    EXPECT_EQ(_mm_getcsr() & 0xffc0, mode & 0xffc0) << start;
  }
  _mm_setcsr(original);
}
#else
TEST(ScopedFlushToZero, SetsBothBitsAndRestoresTheStartingMode)
{
  GTEST_SKIP() << "no SSE2 on this target";
}
#endif
