/*
 * Checks how IParam converts between plain and normalized values, how it rounds to its step, what
 * repeated Init calls keep, and how it formats values and display texts. Each test builds a fresh
 * IParam and reads it back through its getters. Format wraps FormatValue so that expectations can
 * compare strings. The last test runs under a comma-decimal locale to check that a point is still
 * written.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "framework/IParam.h"
#include "tests/common/CommaLocale.h"

namespace
{
// Formats v into a kTextLen buffer and returns it as a string; normalized says whether v is in
// 0..1 or plain, and texts says whether a display text may replace the number.
std::string Format(const IParam& p, double v, bool normalized, bool texts = true)
{
  char buf[IParam::kTextLen];
  p.FormatValue(v, normalized, buf, sizeof(buf), texts);
  return buf;
}
}  // namespace

// A parameter that was never initialized maps 0 and 1 to themselves and formats 0.5 as "0", which
// is what a step of one with zero decimals produces.
TEST(IParam, FreshParameterIsUnitRangeStepOne)
{
  IParam p;
  EXPECT_EQ(p.Type(), kParamTypeNone);
  EXPECT_EQ(p.GetNormalized(0.0), 0.0);
  EXPECT_EQ(p.GetNormalized(1.0), 1.0);
  EXPECT_EQ(Format(p, 0.5, false), "0");
}

// Normalized -> plain with step rounding, per type.
TEST(IParam, SetNormalizedRoundsByTypeAndStep)
{
  struct Case
  {
    const char* what;
    int type;  // 0 int 1..20, 1 double 1..100 step 1, 2 double 1..100 step 0.1, 3 double -1..1 step 1
    double normalized;
    double expected;
  };
  // Worked numbers: type 0 spans 19, so 0.5 maps to 1 + 9.5 = 10.5 and rounds to 11, while 0.52
  // gives 10.88, also 11; type 3 maps 0.25 to -1 + 0.5 = -0.5, which rounds away from zero to -1.
  const Case cases[] = {
    { "int, 10.5 rounds up", 0, 0.5, 11.0 },
    { "int, above 1 clamps to max", 0, 1.2, 20.0 },
    { "int, below 0 clamps to min", 0, -3.0, 1.0 },
    { "int, 0.52", 0, 0.52, 11.0 },
    { "double step 1, 50.5 away from zero", 1, 0.5, 51.0 },
    { "double step 0.1, not rounded", 2, 0.5, 50.5 },
    { "double step 1, -0.5 away from zero", 3, 0.25, -1.0 },
  };
  for (const Case& c : cases)
  {
    IParam p;
    switch (c.type)
    {
      case 0: p.InitInt("Ratio", 1, 1, 20); break;
      case 1: p.InitDouble("D", 1, 1, 100, 1.0); break;
      case 2: p.InitDouble("D", 1, 1, 100, 0.1); break;
      default: p.InitDouble("D", 0, -1, 1, 1.0); break;
    }
    p.SetNormalized(c.normalized);
    EXPECT_DOUBLE_EQ(p.Value(), c.expected) << c.what;
  }
}

TEST(IParam, SetNormalizedIgnoresNaN)
{
  IParam p;
  p.InitDouble("Gain", -3.0, -24.0, 24.0, 0.1, "dB");
  // A NaN input is dropped, so the default of -3 survives rather than turning Value() into NaN.
  p.SetNormalized(std::nan(""));
  EXPECT_EQ(p.Value(), -3.0);
}

TEST(IParam, InitKeepsFirstTypeAndRaisesMax)
{
  IParam p;
  // A zero-width range of 0..0 is expected to come out with a max of 1.
  p.InitDouble("A", 0, 0, 0, 1.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  EXPECT_EQ(p.Type(), kParamTypeDouble);

  IParam e;
  e.InitEnum("Model", 0, 4);
  // The second Init keeps the enum type from the first, but its max of 5 replaces the enum's.
  e.InitDouble("Model", 1, 0, 5, 1.0);
  EXPECT_EQ(e.Type(), kParamTypeEnum);
  EXPECT_EQ(e.GetMax(), 5.0);
}

TEST(IParam, ShapeZeroIsIgnored)
{
  IParam p;
  // Shape 2 maps linear position x to x^(1/2), so 0.5 gives 0.7071; a shape of 0, whether passed
  // to Init or to SetShape, is ignored.
  p.InitDouble("S", 0, 0, 1, 0.01, "", "", 2.0);
  p.InitDouble("S", 0, 0, 1, 0.01, "", "", 0.0);
  EXPECT_EQ(p.GetShape(), 2.0);
  p.SetShape(0.0);
  EXPECT_EQ(p.GetShape(), 2.0);
  EXPECT_NEAR(p.GetNormalized(0.5), 0.70710678, 1e-6);
  EXPECT_EQ(p.GetNormalized(5.0), 1.0);
  EXPECT_EQ(p.GetNormalized(-5.0), 0.0);
}

// The mapping everyone uses: outside values and NaN count as the nearer end
// (NaN: the minimum), a parameter without a range reads 0.
TEST(IParam, NormalizedOfOutsideValuesAndEmptyRanges)
{
  IParam p;
  // On -10..10, plain 0 maps to (0 + 10) / 20 = 0.5; out-of-range and infinite values clamp to the
  // nearer end, and NaN maps to 0.
  p.InitDouble("P", 0, -10, 10, 0.1);
  const struct { double plain, normalized; } cases[] = {
    { -10, 0.0 }, { 0, 0.5 }, { 10, 1.0 }, { 99, 1.0 }, { -99, 0.0 },
    { std::nan(""), 0.0 }, { INFINITY, 1.0 }, { -INFINITY, 0.0 },
  };
  for (const auto& c : cases) EXPECT_EQ(p.GetNormalized(c.plain), c.normalized) << c.plain;
  IParam flat;
  flat.InitDouble("F", 3, 3, 4, 0.1);
  // mMax is written directly so the range stays empty, which Init would not leave; every value
  // then reads 0.
  flat.mMax = flat.mMin;
  for (double v : { 3.0, 0.0, 9.0 }) EXPECT_EQ(flat.GetNormalized(v), 0.0) << v;
}

TEST(IParam, DisplayPrecisionFollowsStep)
{
  // Decimals are as many as the step needs (0.25 needs 2), and 1/3, which has no short decimal
  // form, gets 6.
  const struct { double step; int decimals; } cases[] = {
    { 1.0, 0 }, { 0.5, 1 }, { 0.1, 1 }, { 0.01, 2 }, { 0.02, 2 }, { 0.05, 2 }, { 0.25, 2 }, { 0.001, 3 },
    { 1.0 / 3.0, 6 },
  };
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("P", 0, 0, 10, c.step);
    EXPECT_EQ(p.GetPrecision(), c.decimals) << c.step;
  }
}

TEST(IParam, FormatsNumbersAndTexts)
{
  IParam ratio;
  // When texts are off, the formatted number is truncated: 0.52 gives 1 + 0.52 * 19 = 10.88, shown
  // as 10, whereas SetNormalized would round the same input to 11.
  ratio.InitInt("Ratio", 1, 1, 20);
  EXPECT_EQ(Format(ratio, 0.52, true, false), "10");  // 10.88 truncated

  IParam model;
  model.InitEnum("Model", 0, 4);
  const char* texts[] = { "VCA", "FET", "OPTO", "EXP." };
  for (int i = 0; i < 4; ++i) model.SetDisplayText(i, texts[i]);
  // 2.7 picks text index 2; with texts off the same value prints as the number 2.
  EXPECT_EQ(Format(model, 2.7, false), "OPTO");
  EXPECT_EQ(Format(model, 2.7, false, false), "2");
  int v = -1;
  // FindDisplayText writes the value on an exact match and is case-sensitive.
  EXPECT_TRUE(model.FindDisplayText("FET", &v));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(model.FindDisplayText("fet", &v));

  // Texts by position follow the order they were set in, not their values.
  IParam order;
  order.InitEnum("Order", 0, 3);
  order.SetDisplayText(2, "two");
  order.SetDisplayText(0, "zero");
  // Positions past the texts that were set, and negative positions, give an empty string and leave
  // the value at -7.
  const struct { int idx; const char* text; int value; } at[] = {
    { 0, "two", 2 }, { 1, "zero", 0 }, { 2, "", -7 }, { -1, "", -7 },
  };
  for (const auto& c : at)
  {
    int value = -7;
    EXPECT_STREQ(order.GetDisplayTextAt(c.idx, &value), c.text) << c.idx;
    EXPECT_EQ(value, c.value) << c.idx;
  }
  EXPECT_STREQ(order.GetDisplayTextAt(1), "zero");

  IParam gain;
  // Step 0.1 gives one decimal, so -12.34 prints as -12.3, also through FormatCurrentValue into 8
  // bytes; mNegateDisplay flips the sign that is shown.
  gain.InitDouble("Input", 0, -24, 24, 0.1, "dB");
  EXPECT_EQ(Format(gain, -12.34, false), "-12.3");
  gain.Set(-12.34);
  char buf[8];
  gain.FormatCurrentValue(buf, sizeof(buf));
  EXPECT_STREQ(buf, "-12.3");
  gain.mNegateDisplay = true;
  EXPECT_EQ(Format(gain, -12.34, false), "12.3");
}

TEST(IParam, FormattingIsBoundedAndSafe)
{
  IParam p;
  p.InitDouble("Big", 0, -1e12, 1e12, 0.001);
  // At step 0.001 the text would be -123456.789; the 6-byte buffer keeps 5 characters and the
  // terminator.
  char small[6];
  p.FormatValue(-123456.789, false, small, sizeof(small));
  EXPECT_STREQ(small, "-1234");  // cut to the buffer

  IParam i;
  i.InitInt("I", 0, 0, 10);
  i.SetDisplayText(0, "zero");
  char buf[IParam::kTextLen];
  // NaN, infinities and 1e300 are expected not to land on the display text of 0.
  for (double bad : { std::nan(""), (double) INFINITY, (double) -INFINITY, 1e300 })
  {
    i.FormatValue(bad, false, buf, sizeof(buf));
    EXPECT_NE(std::string(buf), "zero");
  }
}

TEST(IParam, BoolLabelsAndTexts)
{
  IParam b;
  // The label passed to InitBool is not kept; the bool supplies two texts, off and on, and an
  // index past them gives an empty string.
  b.InitBool("Hiss", true, "x");
  EXPECT_STREQ(b.GetLabel(), "");
  EXPECT_EQ(Format(b, 1, false), "on");
  EXPECT_EQ(Format(b, 0, false), "off");
  EXPECT_STREQ(b.GetDisplayText(5), "");
  EXPECT_EQ(b.GetNDisplayTexts(), 2);

  IParam d;
  d.InitDouble("Threshold", 0, -60, 0, 0.1, "dB");
  EXPECT_STREQ(d.GetLabel(), "dB");
}

TEST(IParam, DBToAmp)
{
  IParam p;
  // DBToAmp converts the current value as 10^(dB/20): 0 dB gives 1, and -6.0206 dB gives about
  // 0.5.
  p.InitDouble("G", 0, -60, 12, 0.01, "dB");
  EXPECT_DOUBLE_EQ(p.DBToAmp(), 1.0);
  p.Set(-6.0206);
  EXPECT_NEAR(p.DBToAmp(), 0.5, 1e-5);
}

TEST(IParam, LongTextsAreCut)
{
  IParam p;
  const std::string longName(100, 'n');
  // Name, group and display text are each cut to 31 characters.
  p.InitDouble(longName.c_str(), 0, 0, 1, 0.1, longName.c_str(), longName.c_str());
  p.SetDisplayText(0, longName.c_str());
  EXPECT_EQ(std::string(p.GetName()), std::string(31, 'n'));
  EXPECT_EQ(std::string(p.GetGroup()).size(), 31u);
  EXPECT_EQ(std::string(p.GetDisplayText(0)).size(), 31u);
}

TEST(IParam, DecimalPointIgnoresTheLocale)
{
  // A host may switch the process to a locale with a decimal comma.
  ScopedCommaLocale comma;
  ORV_REQUIRE_COMMA_LOCALE(comma);
  IParam p;
  // Step 0.01 gives two decimals; the output must contain a point despite the comma locale, and
  // 2.5 keeps its trailing zero as 2.50.
  p.InitDouble("Input", 0, -30, 15, 0.01, "dB");
  EXPECT_EQ(Format(p, -18.755, false), "-18.75");  // binary -18.754999...
  EXPECT_EQ(Format(p, 2.5, false), "2.50");
}
