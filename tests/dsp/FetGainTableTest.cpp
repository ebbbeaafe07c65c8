#include "dsp/FetGainTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

long double ExactGain(long double x)
{
  return 2.0L / (std::exp(4.0L * x * x) + 1.0L);
}

} // namespace

// The FET loop evaluates a node's polynomial out to one step on either side
// (the node of the previous frame): every node, at |r| up to 1, against the
// law in long double. Relative accuracy matters down to the lowest floor a
// model uses (-30 dB); below it only the absolute error counts.
TEST(FetGainTable, EveryNodeFollowsTheLawOutToOneStep)
{
  const double* table = FetGainTable::Coefficients();
  constexpr int K = FetGainTable::kCoefficients;
  double worstAbsolute = 0.0, worstRelative = 0.0;
  for (int j = 0; j < FetGainTable::kNodes; ++j) {
    for (int s = -64; s <= 64; ++s) {
      const double r = s / 64.0;
      if (j + r < 0.0)
        continue;
      long double p = 0.0L;
      for (int k = K - 1; k >= 0; --k)
        p = p * r + table[j * K + k];
      const long double exact = ExactGain((j + r) / static_cast<long double>(FetGainTable::kStepsPerUnit));
      const double error = static_cast<double>(std::fabs(p - exact));
      worstAbsolute = std::max(worstAbsolute, error);
      if (exact > 0.01L)
        worstRelative = std::max(worstRelative, error / static_cast<double>(exact));
    }
  }
  EXPECT_LT(worstAbsolute, 2e-16);
  EXPECT_LT(worstRelative, 4e-15);
}

TEST(FetGainTable, GainFollowsTheLawAndStopsAtTheTablesEnd)
{
  EXPECT_EQ(FetGainTable::Gain(0.0), 1.0);
  for (double x : {0.001, 0.1, 0.5, 0.62, 0.7, 1.0, 1.7, 2.49}) {
    const double exact = static_cast<double>(ExactGain(x));
    EXPECT_NEAR(FetGainTable::Gain(x), exact, 2e-16 + 4e-15 * exact) << x;
  }
  const double atEnd = FetGainTable::Gain(FetGainTable::kEnd);
  EXPECT_NEAR(atEnd, static_cast<double>(ExactGain(FetGainTable::kEnd)), 1e-24);
  EXPECT_LT(atEnd, 3e-11);
  for (double x : {2.6, 10.0, 1e6})
    EXPECT_EQ(FetGainTable::Gain(x), atEnd) << x;
}
