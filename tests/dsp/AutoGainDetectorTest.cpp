#include "dsp/AutoGainDetector.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr int kRate = 48000;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
double GainToDb(double g) { return 20.0 * std::log10(g); }

// A block of whole sine periods with the given RMS level in dBFS.
std::vector<double> SineAtRms(double rmsDb, int n = 4800)
{
  std::vector<double> s(n);
  for (int i = 0; i < n; ++i)
    s[i] = DbToGain(rmsDb) * std::sqrt(2.0) * std::sin(2 * kPi * 100.0 * i / kRate);
  return s;
}

struct Fixture : testing::Test
{
  Fixture() { detector.Reset(kRate, -12.0); }
  AutoGainDetector detector;
};
using AutoGainDetectorTest = Fixture;

// The correction is target minus level, at most +15 dB, so loud material
// is turned down.
TEST_F(AutoGainDetectorTest, GainBringsTheLoudestBlockToTheTarget)
{
  struct Case
  {
    double levelDb, gainDb;
  };
  const Case cases[] = {{-24.0, 12.0}, {-12.0, 0.0}, {-40.0, 15.0}, {-3.0, -9.0}, {3.0, -15.0}, {20.0, -32.0}};
  for (const Case& c : cases) {
    detector.Reset(kRate, -12.0);
    const std::vector<double> block = SineAtRms(c.levelDb);
    detector.Process(static_cast<int>(block.size()), block.data());
    EXPECT_NEAR(GainToDb(detector.GetGain()), c.gainDb, 1e-9) << c.levelDb;
    EXPECT_NEAR(detector.GetMaxDb(), c.levelDb, 1e-9);
  }
}

// The smoothed gain starts at 0 and rises with a one-second time constant.
TEST_F(AutoGainDetectorTest, OutputRisesOverASecondAndFallsFast)
{
  const std::vector<double> block = SineAtRms(-24.0);
  const double g = DbToGain(12.0);
  EXPECT_NEAR(detector.Process(4800, block.data()), g * (1 - std::exp(-4800.0 / kRate)), 1e-12);
  for (int k = 1; k < 100; ++k)
    detector.Process(4800, block.data());
  EXPECT_NEAR(detector.GetOutput(), g * (1 - std::exp(-10.0)), 1e-9);

  // A louder block lowers the target gain; the output falls with a 10 ms
  // time constant: after 100 ms it is within e^-10 of the way.
  const std::vector<double> loud = SineAtRms(-6.0, 4800);
  detector.Process(4800, loud.data());
  const double target = DbToGain(-6.0);
  EXPECT_NEAR(detector.GetOutput(), target + (g * (1 - std::exp(-10.0)) - target) * std::exp(-10.0), 1e-9);
}

TEST_F(AutoGainDetectorTest, QuieterAndSilentBlocksKeepTheGain)
{
  const std::vector<double> loud = SineAtRms(-18.0), quiet = SineAtRms(-30.0), silence(4800, 0.0);
  detector.Process(4800, loud.data());
  for (const std::vector<double>* block : {&quiet, &silence}) {
    detector.Process(4800, block->data());
    EXPECT_NEAR(detector.GetMaxDb(), -18.0, 1e-9);
    EXPECT_NEAR(GainToDb(detector.GetGain()), 6.0, 1e-9);
  }
  // Clearing the maximum lets a quieter block set it again.
  detector.SetMaxDb(-100.0);
  detector.Process(4800, quiet.data());
  EXPECT_NEAR(GainToDb(detector.GetGain()), 15.0, 1e-9);
}

// A fresh detector has found no gain: silence keeps its result at 0 (the
// floor in dB); the first signal sets the gain and the result rises from 0.
TEST(AutoGainDetectorStart, SilenceKeepsTheFloorUntilASignalArrives)
{
  AutoGainDetector d;
  d.Reset(kRate, -12.0);
  const std::vector<double> silence(4800, 0.0);
  for (int k = 0; k < 20; ++k)
    d.Process(4800, silence.data());
  EXPECT_EQ(d.GetGain(), 0.0);
  EXPECT_EQ(d.GetOutput(), 0.0);
  EXPECT_EQ(d.GetOutputDb(), AutoGainDetector::kFloorDb);

  const std::vector<double> block = SineAtRms(-24.0);
  EXPECT_NEAR(d.Process(4800, block.data()), DbToGain(12.0) * (1 - std::exp(-4800.0 / kRate)), 1e-12);
}

TEST_F(AutoGainDetectorTest, PeakModeMeasuresThePeak)
{
  detector.SetMode(0.0);
  std::vector<double> block(480, 0.01);
  block[100] = -DbToGain(-6.0);
  detector.Process(480, block.data());
  EXPECT_NEAR(GainToDb(detector.GetGain()), -6.0, 1e-9);
}

// Whatever the input, the reading in dB is finite; nothing measured yet
// (a fresh detector, silence) reads the floor.
TEST_F(AutoGainDetectorTest, ResultInDbIsAlwaysFinite)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> blocks = {
    std::vector<double>(64, 0.0),  // silence first: no level yet
    {nan, inf, -inf, 0.1},
    std::vector<double>(64, 1e300),
    std::vector<double>(64, DBL_MIN),
  };
  for (double mode : {1.0, 0.0}) {
    AutoGainDetector d;
    d.Reset(kRate, -12.0);
    d.SetMode(mode);
    for (const auto& block : blocks) {
      const double out = d.Process(static_cast<int>(block.size()), block.data());
      EXPECT_FALSE(std::isnan(out));
      EXPECT_TRUE(std::isfinite(d.GetOutputDb())) << out;
    }
  }
}

} // namespace
