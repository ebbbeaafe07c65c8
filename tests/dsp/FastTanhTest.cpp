/*
 * Checks FastTanh against std::tanh in four ways: an absolute error bound over a dense sweep of
 * [-25, 25], the points where 2|x| sits on a half-odd multiple of ln 2, a relative bound for small
 * arguments, and exact saturation to ±1 for huge and infinite input. The stereo overload must give
 * each channel the scalar result.
 */
#include "dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The saturator's accuracy promise: within 1e-12 of the exact tanh everywhere.
TEST(FastTanh, WithinOneEMinus12OfTheExactTanh)
{
  double worst = 0.0;
  // The 1e-9 added to the step keeps the roughly 204800 points from all being exact multiples of
  // 1/4096.
  for (double x = -25.0; x <= 25.0; x += 1.0 / 4096.0 + 1e-9) {
    worst = std::max(worst, std::fabs(FastTanh(x) - std::tanh(x)));
  }
  EXPECT_LT(worst, 1e-12);
  // Near the reduction boundaries (2|x| = (n + 1/2) ln 2) and in the far tail.
  for (int n = 0; n < 60; ++n) {
    for (double d : {-1e-12, 0.0, 1e-12}) {
      const double x = (n + 0.5) * std::log(2.0) / 2.0 + d;
      EXPECT_NEAR(FastTanh(x), std::tanh(x), 1e-15) << x;
      EXPECT_NEAR(FastTanh(-x), std::tanh(-x), 1e-15) << x;
    }
  }
}

TEST(FastTanh, SmallArgumentsKeepTheirRelativeAccuracy)
{
  for (double x : {1e-300, 1e-30, 1e-12, 1e-8, 1e-4, 0.01, 0.3}) {
    EXPECT_NEAR(FastTanh(x) / std::tanh(x), 1.0, 1e-14) << x;
    EXPECT_NEAR(FastTanh(-x) / std::tanh(-x), 1.0, 1e-14) << x;
  }
  EXPECT_EQ(FastTanh(0.0), 0.0);
}

TEST(FastTanh, SaturatesAtPlusMinusOne)
{
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FastTanh(30.0), 1.0);
  EXPECT_EQ(FastTanh(1e300), 1.0);
  EXPECT_EQ(FastTanh(inf), 1.0);
  EXPECT_EQ(FastTanh(-inf), -1.0);
  EXPECT_EQ(FastTanh(1.0), FastTanh(Dsp::StereoVector(1.0, -2.0)).Left());
  EXPECT_EQ(FastTanh(-2.0), FastTanh(Dsp::StereoVector(1.0, -2.0)).Right());
}

} // namespace
