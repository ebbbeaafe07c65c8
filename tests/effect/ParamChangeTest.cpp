// the parameter-change handler; model ranges, greying, zoom,
// hiss, oversampling, Auto Output's maximum.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// One model's expected Attack and Release ranges. The a fields are for Attack and the r fields for
// Release, each given as default, minimum, maximum and step in ms.
struct Ranges
{
  int model;
  double aDef, aMin, aMax, aStep, rDef, rMin, rMax, rStep;
};
// On a Model change.
const Ranges kRanges[] = {
  { kModelVCA, 1, 1, 30, 0.1, 100, 50, 4000, 0.1 },
  { kModelFET, 0.02, 0.02, 0.8, 0.01, 50, 50, 1200, 0.1 },
  { kModelExpander, 1, 1, 30, 0.1, 100, 100, 4000, 0.1 },
};

// Checks one row against the plug's Attack and Release. The shape of 2, the name and the ms label
// are the same for every model, so only the row's numbers differ.
void ExpectRanges(const DravoltOrvandel& plug, const Ranges& r)
{
  const IParam* a = plug.GetParam(kAttack);
  const IParam* rel = plug.GetParam(kRelease);
  EXPECT_DOUBLE_EQ(a->GetDefault(), r.aDef);
  EXPECT_DOUBLE_EQ(a->GetMin(), r.aMin);
  EXPECT_DOUBLE_EQ(a->GetMax(), r.aMax);
  EXPECT_DOUBLE_EQ(a->GetStep(), r.aStep);
  EXPECT_DOUBLE_EQ(a->GetShape(), 2.0);
  EXPECT_DOUBLE_EQ(rel->GetDefault(), r.rDef);
  EXPECT_DOUBLE_EQ(rel->GetMin(), r.rMin);
  EXPECT_DOUBLE_EQ(rel->GetMax(), r.rMax);
  EXPECT_DOUBLE_EQ(rel->GetStep(), r.rStep);
  EXPECT_DOUBLE_EQ(rel->GetShape(), 2.0);
  EXPECT_STREQ(a->GetName(), "Attack");
  EXPECT_STREQ(rel->mLabel, "ms");
}
}  // namespace

TEST(EffectModelChange, RangesFollowEveryModel)
{
  for (const Ranges& r : kRanges)
  {
    // Each row gets a fresh host, so every model is checked straight after the first reset and not
    // after another model's change.
    EffectHost host;
    host.Set(kModel, r.model);
    SCOPED_TRACE(r.model);
    ExpectRanges(*host.plug, r);
  }
}

TEST(EffectModelChange, FirstResetGivesTheVcaRanges)
{
  EffectHost host;
  ExpectRanges(*host.plug, kRanges[0]);
  EXPECT_DOUBLE_EQ(host.Value(kAttack), 1.0);  // normalized 0 of the table range
}

TEST(EffectModelChange, KnobPositionStaysAndTheModelGetsTheSamePosition)
{
  EffectHost host;
  host.Set(kAttack, 1.0);  // normalized 0
  host.Set(kModel, kModelFET);
  // Normalized 0 lands on the FET minimum of 0.02 ms. The smoother target holds the normalized
  // position, so it stays 0.
  EXPECT_DOUBLE_EQ(host.Value(kAttack), 0.02);
  EXPECT_DOUBLE_EQ(host.plug->GetSmoother(kAttack).mTarget, 0.0);

  // A mid position stays mid: displayed ms change with the range.
  host.Set(kModel, kModelVCA);
  // Set the normalized position to mid, then write the resulting plain value back through Set.
  // This runs the change handler the way a host edit does.
  host.plug->GetParam(kRelease)->SetNormalized(0.5);
  host.Set(kRelease, host.Value(kRelease));
  host.Set(kModel, kModelFET);
  EXPECT_NEAR(host.plug->GetParam(kRelease)->GetNormalized(), 0.5, 1e-12);
  // With shape 2 the plain value is min + range × position², so the FET range gives 50 + 1150 ×
  // 0.5² = 337.5 ms.
  EXPECT_NEAR(host.Value(kRelease), 50.0 + 1150.0 * 0.25, 1e-9);
}

TEST(EffectModelChange, OptoGreysAttackReleaseRatioAndKeepsRanges)
{
  EffectHost host;
  IGraphics* g = host.plug->GetEditor();
  ProbeControl* ratio = new ProbeControl(host.plug.get(), kRatio);
  ProbeControl* attack = new ProbeControl(host.plug.get(), kAttack);
  ProbeControl* release = new ProbeControl(host.plug.get(), kRelease);
  ProbeControl* threshold = new ProbeControl(host.plug.get(), kThreshold);
  for (IControl* c : std::initializer_list<IControl*> { ratio, attack, release, threshold }) g->AttachControl(c);

  host.Set(kModel, kModelFET);
  host.Set(kModel, kModelOpto);
  // OPTO has no row of its own. It keeps the ranges of the model chosen before it, which here is
  // FET.
  ExpectRanges(*host.plug, kRanges[1]);
  EXPECT_TRUE(ratio->IsGrayed());
  EXPECT_TRUE(attack->IsGrayed());
  EXPECT_TRUE(release->IsGrayed());
  EXPECT_FALSE(threshold->IsGrayed());
  host.Set(kModel, kModelExpander);
  EXPECT_FALSE(ratio->IsGrayed());
  EXPECT_FALSE(attack->IsGrayed());
  EXPECT_FALSE(release->IsGrayed());
}

TEST(EffectModelChange, ModelIsARoundedIndexWithinRange)
{
  EffectHost host;
  host.Set(kModel, 0.6);  // a host writing a plain value between steps
  // 0.6 rounds to index 1, which is FET, and the ranges follow the rounded index.
  EXPECT_EQ(host.plug->CurrentModel(), 1);
  ExpectRanges(*host.plug, kRanges[1]);
  // Values past either end clamp: 7 gives the last index, 3, and -2 gives 0.
  host.plug->GetParam(kModel)->Set(7.0);
  EXPECT_EQ(host.plug->CurrentModel(), 3);
  host.plug->GetParam(kModel)->Set(-2.0);
  EXPECT_EQ(host.plug->CurrentModel(), 0);
}

// Each Zoom In or Zoom Out call acts, whatever the value: 50 frames per
// point fewer (never below 1) or more.
TEST(EffectParamChange, ZoomSteps)
{
  struct Step
  {
    int idx, count;
    double zoom;  // after the calls
  } steps[] = {
    { kZoomIn, 1, 950.0 },   { kZoomIn, 1, 900.0 },  { kZoomIn, 17, 50.0 }, { kZoomIn, 1, 1.0 },
    { kZoomIn, 1, 1.0 },     { kZoomOut, 1, 51.0 },  { kZoomIn, 2, 1.0 },   { kZoomOut, 2, 101.0 },
    { kZoomIn, 1, 51.0 },    { kZoomOut, 40, 2051.0 },
  };
  EffectHost host;
  // Zoom counts frames per trace point and starts at 1000.
  EXPECT_DOUBLE_EQ(host.plug->GetScopeZoom(), 1000.0);
  double value = 0.0;
  // Traced from 1000: Zoom In gives 950, then 900, and seventeen more reach 50. The next one stops
  // at 1 instead of 0, and a further one stays at 1. Zoom Out from 1 gives 51, and forty Zoom Outs
  // from 51 reach 2051.
  for (const Step& s : steps)
  {
    for (int i = 0; i < s.count; ++i)
    {
      value = 1.0 - value;  // on, off, on, ...: the value does not matter
      host.Set(s.idx, value);
    }
    EXPECT_DOUBLE_EQ(host.plug->GetScopeZoom(), s.zoom) << (s.idx == kZoomIn ? "in" : "out") << " x" << s.count;
  }
}

TEST(EffectParamChange, ResetRunsZoomInThenOut)
{
  EffectHost host;
  // The zoom in, then out, that Reset runs gives 950, then 1000 again. After twenty Zoom Ins the
  // zoom sits at 1, so Reset gives 1 (clamped), then 51.
  host.plug->Reset();
  EXPECT_DOUBLE_EQ(host.plug->GetScopeZoom(), 1000.0);
  for (int i = 0; i < 20; ++i) host.Set(kZoomIn, 0);
  host.plug->Reset();
  EXPECT_DOUBLE_EQ(host.plug->GetScopeZoom(), 51.0);
}

TEST(EffectParamChange, HissAndOversamplingReachAllFourModels)
{
  EffectHost host;
  // Hiss is on by default, and every model's saturator carries it.
  for (int m = 0; m < kNumModels; ++m) EXPECT_TRUE(host.plug->GetSaturator(m)->GetHiss());
  host.Set(kHiss, 0);
  for (int m = 0; m < kNumModels; ++m) EXPECT_FALSE(host.plug->GetSaturator(m)->GetHiss());
  // Oversampling indices 0, 1 and 2 give factors 1, 2 and 4. The index is applied to every model
  // alike.
  const int factors[] = { 1, 2, 4 };
  for (int i = 0; i < 3; ++i)
  {
    host.Set(kOversampling, i);
    for (int m = 0; m < kNumModels; ++m) EXPECT_EQ(host.plug->GetModel(m)->GetOversampling(), factors[i]);
  }
  host.Set(kOversampling, 1.6);  // rounded: index 2
  EXPECT_EQ(host.plug->GetModel(kModelExpander)->GetOversampling(), 4);
}

TEST(EffectParamChange, EveryChangeClearsAutoOutputsMaximum)
{
  for (int idx = 0; idx < kNumParams; ++idx)
  {
    EffectHost host;
    // The detector's maximum is -60 dB after the reset; run a loud block.
    host.Set(kAutoOutput, 1);
    host.Run(TestSignal(48000, 512), 2);
    ASSERT_GT(host.plug->GetAutoOutputDetector().GetMaxDb(), -60.0);
    // Writing a parameter's own current value still counts as a change. Every index is tried, Auto
    // Output's included, and each must drop the maximum to -100 dB.
    host.Set(idx, host.Value(idx));
    EXPECT_DOUBLE_EQ(host.plug->GetAutoOutputDetector().GetMaxDb(), -100.0) << idx;
  }
}

TEST(EffectParamChange, AutoInputClearsItsOwnMaximum)
{
  EffectHost host;
  host.Set(kAutoInput, 1);
  host.Run(TestSignal(48000, 512), 2);
  EXPECT_GT(host.plug->GetAutoInputDetector().GetMaxDb(), -60.0);
  // A Threshold change leaves the Auto Input detector's maximum alone. Only setting Auto Input
  // clears it.
  host.Set(kThreshold, -10);
  EXPECT_GT(host.plug->GetAutoInputDetector().GetMaxDb(), -60.0);
  host.Set(kAutoInput, 1);
  EXPECT_DOUBLE_EQ(host.plug->GetAutoInputDetector().GetMaxDb(), -100.0);
}

TEST(EffectParamChange, WaveOffHidesBothTraces)
{
  EffectHost host;
  host.AttachProbes();
  host.Set(kWaveOff, 1);
  EXPECT_TRUE(host.plug->GetWaveOff());
  EXPECT_TRUE(host.inTrace->IsGrayed());
  EXPECT_TRUE(host.outTrace->IsGrayed());
  host.Set(kWaveOff, 0);
  EXPECT_FALSE(host.inTrace->IsGrayed());
  EXPECT_FALSE(host.outTrace->IsGrayed());
}

TEST(EffectParamChange, TargetsAreTheNormalizedValues)
{
  EffectHost host;
  host.Set(kThreshold, -15);
  // For every parameter the smoother target is the normalized position, not the plain value.
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_DOUBLE_EQ(host.plug->GetSmoother(i).mTarget, host.plug->GetParam(i)->GetNormalized()) << i;
}
