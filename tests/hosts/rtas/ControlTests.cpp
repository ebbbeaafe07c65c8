// Controls: the published table, automation from the host, and what the
// plug-in tells the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/rtas/CPluginControl_Linear.h"
#include "platform/rtas/CPluginControl_List.h"
#include "platform/rtas/CPluginControl_OnOff.h"
#include "tests/hosts/rtas/HostFixture.h"

namespace
{
// Reads parameter paramIdx as the chunk stores it: a native double, eight bytes per parameter
// after the header, in parameter order.
double ParamOfChunk(const std::vector<unsigned char>& record, int paramIdx)
{
  double v = 0.0;
  std::memcpy(&v, record.data() + kSFicPlugInChunkHeaderSize + 8 * paramIdx, 8);
  return v;
}

// Which control class a parameter must publish: kList a CPluginControl_List, kDiscrete a discrete
// control that is no list, kLinear a CPluginControl_Linear.
enum Kind
{
  kList,
  kDiscrete,
  kLinear
};

// Expected control for one parameter; min, max and def are compared as ints for the discrete
// kinds, and texts only for lists.
struct ControlCase
{
  const char* name;
  Kind kind;
  double min, max, def;
  std::vector<std::string> texts;
};

// Ranges as the parameters have them when the controls are made, before the
// first reset gives Attack and Release the model's ranges.
const ControlCase kControls[kNumTestParams] = {
  { "Threshold", kLinear, -60, 0, 0, {} },
  { "Ratio", kDiscrete, 1, 20, 1, {} },
  { "Attack", kLinear, 1, 100, 1, {} },
  { "Release", kLinear, 1, 100, 1, {} },
  { "Model", kList, 0, 3, 0, { "VCA", "FET", "OPTO", "EXP." } },
  { "Sidechain", kList, 0, 1, 0, { "INT.", "EXT." } },
  { "Sidechain HP", kDiscrete, 20, 20000, 20, {} },
  { "Sidechain LP", kDiscrete, 20, 20000, 20000, {} },
  { "Analog Sat.", kDiscrete, 1, 200, 100, {} },
  { "Hiss", kList, 0, 1, 1, { "off", "on" } },
  { "Input", kLinear, -30, 15, 0, {} },
  { "Auto Input", kList, 0, 1, 0, { "off", "on" } },
  { "Output", kLinear, -30, 15, 0, {} },
  { "Auto Output", kList, 0, 1, 0, { "off", "on" } },
  { "Oversampling", kList, 0, 2, 0, { "0", "2", "4" } },
  { "Bypass", kList, 0, 1, 0, { "off", "on" } },
  { "Dry/Wet", kLinear, 0, 100, 100, {} },
  { "Zoom In", kList, 0, 1, 0, { "off", "on" } },
  { "Zoom Out", kList, 0, 1, 0, { "off", "on" } },
  { "Wave off", kList, 0, 1, 0, { "off", "on" } },
};
}  // namespace

TEST_F(RTASHostTest, ControlsPublishTheMasterBypassAndEveryParameter)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN5"));
  ASSERT_NE(p, nullptr);
  // Control 1 is the master bypass and parameter i is control i + 2, so 20 parameters give
  // controls 1 to 21.
  ASSERT_EQ(p->GetNumControls(), 1 + kNumTestParams);

  EXPECT_EQ(p->GetMasterBypassControlIndex(), 1);
  auto* bypass = dynamic_cast<CPluginControl_OnOff*>(p->GetControl(1));
  ASSERT_NE(bypass, nullptr);
  EXPECT_EQ(bypass->GetID(), FourCC("bypa"));
  EXPECT_STREQ(bypass->GetName(), "Master Bypass\nMastrByp\nMByp\nByp");
  EXPECT_STREQ(bypass->GetText(0), "Off");
  EXPECT_STREQ(bypass->GetText(1), "On");
  EXPECT_EQ(bypass->GetDefault(), 0);
  EXPECT_TRUE(bypass->IsAutomatable());

  for (int i = 0; i < kNumTestParams; ++i)
  {
    const ControlCase& c = kControls[i];
    SCOPED_TRACE(c.name);
    CPluginControl* control = p->GetControl(i + 2);
    ASSERT_NE(control, nullptr);
    // Parameter IDs run consecutively from 0x206C6420, one per parameter index.
    EXPECT_EQ(control->GetID(), 0x206C6420u + (OSType) i);
    EXPECT_STREQ(control->GetName(), c.name);
    EXPECT_TRUE(control->IsAutomatable());
    if (c.kind == kLinear)
    {
      auto* l = dynamic_cast<CPluginControl_Linear*>(control);
      ASSERT_NE(l, nullptr);
      EXPECT_DOUBLE_EQ(l->GetMin(), c.min);
      EXPECT_DOUBLE_EQ(l->GetMax(), c.max);
      EXPECT_DOUBLE_EQ(l->GetDefault(), c.def);
      // Each linear control carries six unit prefixes; only the second's text and the sixth's
      // scale are checked here.
      ASSERT_EQ(l->GetPrefixes().size(), 6u);
      EXPECT_STREQ(l->GetPrefixes()[1].mPrefix, "k");
      EXPECT_EQ(l->GetPrefixes()[5].mScale, 1e15);
    }
    else
    {
      auto* d = dynamic_cast<CPluginControl_Discrete*>(control);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->GetMin(), (int) c.min);
      EXPECT_EQ(d->GetMax(), (int) c.max);
      EXPECT_EQ(d->GetDefault(), (int) c.def);
      auto* list = dynamic_cast<CPluginControl_List*>(control);
      // A discrete control must be a list exactly when the table says kList, so a list in place of
      // a plain discrete control fails too.
      EXPECT_EQ(list != nullptr, c.kind == kList);
      if (list)
      {
        ASSERT_EQ(list->GetNumEntries(), (int) c.texts.size());
        for (int k = 0; k < list->GetNumEntries(); ++k) EXPECT_EQ(list->GetText(k), c.texts[(size_t) k]);
      }
    }
  }
  // 0x206C6433 − 0x206C6420 = 19, the last parameter index, so it sits at control 19 + 2 = 21 and
  // control 22 is past the end.
  EXPECT_EQ(p->GetControl(0x206C6433 - 0x206C6420 + 2)->GetID(), 0x206C6433u) << "the last parameter at 21";
  EXPECT_EQ(p->GetControl(22), nullptr);
}

TEST_F(RTASHostTest, AutomatableAnswersOnlyForHeldControls)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN1"));
  ASSERT_NE(p, nullptr);
  // Controls 1 to 21 answer 1; 0, 22 and negative indices answer 0, and the call returns 0 in
  // every case.
  const struct
  {
    int index, expected;
  } cases[] = { { 1, 1 }, { 2, 1 }, { 21, 1 }, { 0, 0 }, { 22, 0 }, { -3, 0 } };
  for (const auto& c : cases)
  {
    // 7 is a sentinel: the flag must be written even for an index the process does not hold.
    int16_t flag = 7;
    EXPECT_EQ(p->IsControlAutomatable(c.index, &flag), 0);
    EXPECT_EQ(flag, c.expected) << c.index;
  }
}

TEST_F(RTASHostTest, HostControlChangesSetTheParameters)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN4"));
  ASSERT_NE(p, nullptr);
  // Continuous values pass through the control's mapping, so Threshold is checked with a tolerance
  // while the discrete values are exact.
  SetContinuous(p, kThresholdParam + 2, -20.0);
  SetDiscrete(p, kRatioParam + 2, 4);
  SetDiscrete(p, kModelParam + 2, 2);
  SetDiscrete(p, kHissParam + 2, 0);
  SetDiscrete(p, 1, 1);  // the master bypass is no parameter
  const std::vector<unsigned char> record = GetChunk(p);
  EXPECT_NEAR(ParamOfChunk(record, kThresholdParam), -20.0, 1e-6);
  EXPECT_EQ(ParamOfChunk(record, kRatioParam), 4.0);
  EXPECT_EQ(ParamOfChunk(record, kModelParam), 2.0);
  EXPECT_EQ(ParamOfChunk(record, kHissParam), 0.0);
  // Setting the master bypass to 1 leaves the Bypass parameter at 0 in the chunk.
  EXPECT_EQ(ParamOfChunk(record, kBypassParam), 0.0);
  // A value for an index the process does not hold changes nothing.
  EXPECT_NE(p->HostSetControlValue(40, 0), 0);
  EXPECT_EQ(GetChunk(p), record);
}

TEST_F(RTASHostTest, ControlRangesStayAsCreatedWhileTheModelReRangesItsParameters)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN4"));
  ASSERT_NE(p, nullptr);
  auto* attack = dynamic_cast<CPluginControl_Linear*>(p->GetControl(kAttackParam + 2));
  ASSERT_NE(attack, nullptr);
  SetDiscrete(p, kModelParam + 2, 1);  // FET: Attack 0.02 to 0.8 ms
  // The linear control keeps the 1 to 100 range it was made with, though FET narrows Attack's
  // range.
  EXPECT_DOUBLE_EQ(attack->GetMax(), 100.0);
  SetContinuous(p, kAttackParam + 2, 50.0);
  EXPECT_DOUBLE_EQ(ParamOfChunk(GetChunk(p), kAttackParam), 0.8) << "clamped to the parameter's range";
  SetContinuous(p, kAttackParam + 2, 1.0);
  // 1.0 is the control's minimum, yet it still lies above FET's 0.8 maximum, so the parameter
  // stays clamped at 0.8.
  EXPECT_DOUBLE_EQ(ParamOfChunk(GetChunk(p), kAttackParam), 0.8) << "the control's lowest value is above it";
}
