// the description and the parameter table.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// One expected parameter: its index, name, type, default (which is also its starting value),
// range, step, unit label, shape and display texts. An empty texts list means the parameter has
// none.
struct Row
{
  int idx;
  const char* name;
  ParamType type;
  double def, min, max, step;
  const char* label;
  double shape;
  std::vector<const char*> texts;
};

// The table as constructed (before the first reset re-ranges
// Attack and Release for the default model).
const std::vector<Row> kTable = {
  { kThreshold, "Threshold", kParamTypeDouble, 0, -60, 0, 0.1, "dB", 1, {} },
  { kRatio, "Ratio", kParamTypeInt, 1, 1, 20, 1, ": 1", 1, {} },
  { kAttack, "Attack", kParamTypeDouble, 1, 1, 100, 1, "ms", 2, {} },
  { kRelease, "Release", kParamTypeDouble, 1, 1, 100, 1, "ms", 2, {} },
  { kModel, "Model", kParamTypeEnum, 0, 0, 3, 1, "", 1, { "VCA", "FET", "OPTO", "EXP." } },
  { kSidechain, "Sidechain", kParamTypeEnum, 0, 0, 1, 1, "", 1, { "INT.", "EXT." } },
  { kSidechainHP, "Sidechain HP", kParamTypeInt, 20, 20, 20000, 1, "Hz", 2, {} },
  { kSidechainLP, "Sidechain LP", kParamTypeInt, 20000, 20, 20000, 1, "Hz", 2, {} },
  { kAnalogSat, "Analog Sat.", kParamTypeInt, 100, 1, 200, 1, "%", 1, {} },
  { kHiss, "Hiss", kParamTypeBool, 1, 0, 1, 1, "", 1, { "off", "on" } },
  { kInput, "Input", kParamTypeDouble, 0, -30, 15, 0.1, "dB", 2, {} },
  { kAutoInput, "Auto Input", kParamTypeBool, 0, 0, 1, 1, "", 1, { "off", "on" } },
  { kOutput, "Output", kParamTypeDouble, 0, -30, 15, 0.1, "dB", 2, {} },
  { kAutoOutput, "Auto Output", kParamTypeBool, 0, 0, 1, 1, "", 1, { "off", "on" } },
  { kOversampling, "Oversampling", kParamTypeEnum, 0, 0, 2, 1, "", 1, { "0", "2", "4" } },
  { kBypass, "Bypass", kParamTypeBool, 0, 0, 1, 1, "", 1, { "off", "on" } },
  { kDryWet, "Dry/Wet", kParamTypeDouble, 100, 0, 100, 1, "%", 1, {} },
  { kZoomIn, "Zoom In", kParamTypeBool, 0, 0, 1, 1, "", 1, { "off", "on" } },
  { kZoomOut, "Zoom Out", kParamTypeBool, 0, 0, 1, 1, "", 1, { "off", "on" } },
  { kWaveOff, "Wave off", kParamTypeBool, 0, 0, 1, 1, "", 1, { "off", "on" } },
};
}  // namespace

TEST(EffectDescription, MatchesThePart)
{
  DravoltOrvandel plug;
  // Twenty parameters, one for each row of kTable.
  EXPECT_EQ(plug.NParams(), 20);
  EXPECT_STREQ(plug.GetEffectName(), "DravoltOrvandel");
  EXPECT_STREQ(plug.GetProductName(), "");
  EXPECT_STREQ(plug.GetMfrName(), "Dravolt");
  EXPECT_EQ(plug.GetEffectVersion(), 0x10200);
  EXPECT_EQ(plug.GetUniqueID(), 0x44764F72);  // 'DvOr'
  EXPECT_EQ(plug.GetMfrID(), 0x44764C74);     // 'DvLt'
  EXPECT_EQ(plug.GetLatency(), 0);
  EXPECT_EQ(plug.NSidechainChannels(), 2);
  // Six accepted input and output channel counts, in this order, from one in and one out up to
  // four in and two out.
  const int pairs[][2] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 2, 2 }, { 3, 2 }, { 4, 2 } };
  ASSERT_EQ(plug.NChannelIO(), 6);
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_EQ(plug.GetChannelIO(i)->mIn, pairs[i][0]);
    EXPECT_EQ(plug.GetChannelIO(i)->mOut, pairs[i][1]);
  }
  // A single preset, named "-".
  EXPECT_EQ(plug.NPresets(), 1);
  EXPECT_STREQ(plug.GetPresetName(0), "-");
  EXPECT_STREQ(plug.GetInputBusLabel(0), "main input");
  EXPECT_STREQ(plug.GetInputBusLabel(1), "sidechain input");
  EXPECT_STREQ(plug.GetOutputBusLabel(0), "output");
}

TEST(EffectDescription, Vst2KindLabelsChannels)
{
  IPlugInstanceInfo info;
  // Under the VST2 API the bus labels are empty and each channel carries its bus name with an L or
  // R suffix. Index 3 being the sidechain's right channel shows the order main L, main R,
  // sidechain L, sidechain R.
  info.mAPI = kAPIVST2;
  DravoltOrvandel plug(info);
  EXPECT_STREQ(plug.GetInputBusLabel(0), "");
  EXPECT_EQ(plug.mInChannels.Get(0)->mLabel.Get(), std::string("main input L"));
  EXPECT_EQ(plug.mInChannels.Get(3)->mLabel.Get(), std::string("sidechain input R"));
  EXPECT_EQ(plug.mOutChannels.Get(1)->mLabel.Get(), std::string("output R"));
}

TEST(EffectParams, TableAsConstructed)
{
  DravoltOrvandel plug;
  // ASSERT stops the test before the rows are compared if the parameter count differs from the
  // table's.
  ASSERT_EQ((int) kTable.size(), plug.NParams());
  for (const Row& r : kTable)
  {
    SCOPED_TRACE(r.name);
    const IParam* p = plug.GetParam(r.idx);
    EXPECT_STREQ(p->GetName(), r.name);
    EXPECT_EQ(p->Type(), r.type);
    EXPECT_DOUBLE_EQ(p->GetDefault(), r.def);
    // The current value equals the default because a newly built instance has had no value set.
    EXPECT_DOUBLE_EQ(p->Value(), r.def);
    EXPECT_DOUBLE_EQ(p->GetMin(), r.min);
    EXPECT_DOUBLE_EQ(p->GetMax(), r.max);
    EXPECT_DOUBLE_EQ(p->GetStep(), r.step);
    EXPECT_STREQ(p->mLabel, r.label);
    EXPECT_STREQ(p->GetGroup(), "");
    EXPECT_DOUBLE_EQ(p->GetShape(), r.shape);
    // ASSERT keeps the loop below from asking for texts that the parameter does not have.
    ASSERT_EQ(p->GetNDisplayTexts(), (int) r.texts.size());
    for (int v = 0; v < (int) r.texts.size(); ++v) EXPECT_STREQ(p->GetDisplayText(v), r.texts[(size_t) v]);
  }
}

TEST(EffectParams, StepRounding)
{
  DravoltOrvandel plug;
  struct Case
  {
    int idx;
    double normalized, plain;
  } cases[] = {
    { kRatio, 0.5, 11 },              // 1 + 19 * 0.5 = 10.5 -> 11
    { kRatio, 0.49, 10 },             // 10.31 -> 10
    { kModel, 0.5, 2 },               // 1.5 -> 2
    { kModel, 0.16, 0 },              // 0.48 -> 0
    { kOversampling, 0.74, 1 },       // 1.48 -> 1
    { kSidechainHP, 0.5, 5015 },      // 20 + 19980 * 0.25 = 5015
    { kSidechainHP, 0.1, 220 },       // 20 + 199.8 = 219.8 -> 220
    { kAnalogSat, 0.5, 101 },         // 1 + 199 * 0.5 = 100.5 -> 101
    { kDryWet, 0.555, 56 },           // double with step 1: 55.5 -> 56
    { kThreshold, 0.5, -30 },         // double with step 0.1: not rounded
    { kThreshold, 0.123, -52.62 },
    { kHiss, 0.49, 0 },
    { kHiss, 0.5, 1 },
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(plug.GetParam(c.idx)->GetName());
    // SetNormalized applies the shape, then rounds to the step. Int, enum, bool and the step-1
    // double land on whole numbers, with halves going up (Hiss 0.5 gives 1). The step-0.1
    // Threshold is left unrounded: -60 + 60 × 0.123 = -52.62.
    plug.GetParam(c.idx)->SetNormalized(c.normalized);
    EXPECT_NEAR(plug.GetParam(c.idx)->Value(), c.plain, 1e-9);
  }
}

TEST(EffectParams, TextsOfValues)
{
  DravoltOrvandel plug;
  char buf[32];
  struct Case
  {
    int idx;
    double plain;
    const char* text;
  } cases[] = {
    { kModel, 2, "OPTO" },       { kModel, 3, "EXP." },   { kSidechain, 1, "EXT." }, { kOversampling, 1, "2" },
    { kOversampling, 2, "4" },   { kHiss, 0, "off" },     { kThreshold, -20, "-20.0" }, { kRatio, 4, "4" },
    { kSidechainLP, 20000, "20000" }, { kInput, -3.25, "-3.2" },
  };
  for (const Case& c : cases)
  {
    // FormatValue turns a plain value into text. Enum and bool values give their display text,
    // ints give whole numbers, and step-0.1 doubles give one decimal, so -3.25 is written as -3.2.
    plug.GetParam(c.idx)->FormatValue(c.plain, false, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << plug.GetParam(c.idx)->GetName();
  }
}
