// The control base: flags, values from the plug-in, values to the plug-in.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

struct ControlFixture : ::testing::Test
{
  RecordingPlug plug;
  CountingControl ctl { &plug, IRECT(10, 20, 50, 60), 2 };
};

} // namespace

TEST_F(ControlFixture, NewControlIsDirtyWithUnknownDefault)
{
  EXPECT_TRUE(ctl.IsDirty());
  EXPECT_EQ(ctl.mValue, 0.0);
  EXPECT_EQ(ctl.mDefaultValue, -1.0);
  EXPECT_EQ(ctl.mHitRect, ctl.mRect);
  EXPECT_TRUE(ctl.mPromptDisabled);
  EXPECT_STREQ(ctl.mText.mFaceName, "Arial");
  EXPECT_EQ(ctl.mText.mAlignment, IText::kAlignCenter);
  // Without a known default a double click changes nothing.
  ctl.OnMouseDblClick(15, 25, nullptr);
  EXPECT_TRUE(plug.mCalls.empty());
}

TEST_F(ControlFixture, FirstValueBecomesDefaultAndLaterChangesDrawTwice)
{
  ctl.SetClean();
  ctl.SetValueFromPlug(0.3);
  EXPECT_EQ(ctl.mValue, 0.3);
  EXPECT_EQ(ctl.mDefaultValue, 0.3);
  EXPECT_FALSE(ctl.IsDirty());
  ctl.SetValueFromPlug(0.3);
  EXPECT_FALSE(ctl.IsDirty());

  // A change after the default marks the control dirty through one extra clean, so it is drawn
  // twice, and the default stays at the first value, 0.3.
  ctl.SetValueFromPlug(0.5);
  EXPECT_TRUE(ctl.IsDirty());
  ctl.SetClean();
  EXPECT_TRUE(ctl.IsDirty());  // redraw pending
  ctl.SetClean();
  EXPECT_FALSE(ctl.IsDirty());
  EXPECT_EQ(ctl.mDefaultValue, 0.3);

  // A NaN from the plug-in is ignored: the value stays 0.5 and no redraw is asked.
  ctl.SetValueFromPlug(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(ctl.mValue, 0.5);
  EXPECT_FALSE(ctl.IsDirty());

  // Double click restores the default and pushes it.
  ctl.OnMouseDblClick(15, 25, nullptr);
  EXPECT_EQ(ctl.mValue, 0.3);
  ASSERT_FALSE(plug.mCalls.empty());
  // Only front() is checked, since the push may record more calls after the "gui" one.
  EXPECT_EQ(plug.mCalls.front(), "gui 2 0.3");
}

TEST_F(ControlFixture, SetDirtyClampsAndPushesToThePlug)
{
  struct Case { double value; double stored; };
  // SetDirty(true) clamps to [0, 1] before pushing, and NaN stores 0, so 1.2 stores 1.0 and -0.5
  // stores 0.0.
  const Case cases[] = { { 1.2, 1.0 }, { -0.5, 0.0 }, { 0.25, 0.25 }, { std::nan(""), 0.0 } };
  for (const Case& c : cases)
  {
    plug.mCalls.clear();
    ctl.mValue = c.value;
    ctl.SetDirty(true);
    EXPECT_EQ(ctl.mValue, c.stored);
    // A push records exactly two calls, "gui" then "inform", both with the clamped value, and the
    // parameter's normalized value ends up equal to it.
    ASSERT_EQ(plug.mCalls.size(), 2u);
    char want[64];
    // %g builds the expected text, so a stored 1.0 is expected as "gui 2 1".
    std::snprintf(want, sizeof(want), "gui 2 %g", c.stored);
    EXPECT_EQ(plug.mCalls[0], want);
    std::snprintf(want, sizeof(want), "inform 2 %g", c.stored);
    EXPECT_EQ(plug.mCalls[1], want);
    EXPECT_DOUBLE_EQ(plug.GetParam(2)->GetNormalized(), c.stored);
  }
  // Not pushed: only marked.
  plug.mCalls.clear();
  ctl.SetClean();
  ctl.SetDirty(false);
  EXPECT_TRUE(ctl.IsDirty());
  EXPECT_TRUE(plug.mCalls.empty());

  // A control built without a parameter index is marked by SetDirty(true) but pushes nothing.
  CountingControl noParam(&plug, IRECT(0, 0, 5, 5));
  noParam.SetClean();
  noParam.SetDirty(true);
  EXPECT_TRUE(noParam.IsDirty());
  EXPECT_TRUE(plug.mCalls.empty());
}

TEST_F(ControlFixture, HitRectangleIsHalfOpenAndEmptyIsTransparent)
{
  struct Case { int x, y; bool hit; };
  // The hit rectangle is half open: (10, 20) and (49, 59) hit, while x 50, y 60 and x 9 miss.
  const Case cases[] = { { 10, 20, true }, { 49, 59, true }, { 50, 30, false }, { 30, 60, false }, { 9, 30, false } };
  for (const Case& c : cases) EXPECT_EQ(ctl.IsHit(c.x, c.y), c.hit) << c.x << "," << c.y;
  ctl.mHitRect = IRECT();
  EXPECT_FALSE(ctl.IsHit(0, 0));
}

TEST_F(ControlFixture, HideAndGrayOutSetTheOpacityOutright)
{
  // Hide, GrayOut and ungreying set the opacity outright to 0, 0.25 and 1, and ungreying leaves
  // the control hidden.
  ctl.Hide(true);
  EXPECT_TRUE(ctl.IsHidden());
  EXPECT_EQ((float) ctl.mBlend.mOpacity, 0.0f);
  ctl.GrayOut(true);
  EXPECT_EQ((float) ctl.mBlend.mOpacity, 0.25f);
  ctl.GrayOut(false);
  EXPECT_EQ((float) ctl.mBlend.mOpacity, 1.0f);
  EXPECT_TRUE(ctl.IsHidden());
  ctl.Hide(false);
  EXPECT_FALSE(ctl.IsHidden());
  // Hiding asks for one more redraw after the next clean.
  ctl.SetClean();
  ctl.SetClean();
  // The two cleans above leave the control clean, so the check below sees only the redraw
  // Hide(true) asks for.
  ctl.Hide(true);
  ctl.SetClean();
  EXPECT_TRUE(ctl.IsDirty());
}

TEST_F(ControlFixture, SetPositionMovesAndResetsTheHitRectangle)
{
  // The hit rectangle is set apart first to show that SetPosition replaces it with the moved
  // rectangle.
  ctl.mHitRect = IRECT(0, 0, 1, 1);
  ctl.SetPosition(100, 200);
  // The size is kept: 40 x 40 from (100, 200) gives (140, 240).
  EXPECT_EQ(ctl.mRect, IRECT(100, 200, 140, 240));
  EXPECT_EQ(ctl.mHitRect, ctl.mRect);
}

TEST_F(ControlFixture, AuxParametersTakeValuesAndPush)
{
  // Aux slots follow binding order (slot 0 is parameter 3, slot 1 is parameter 1), and
  // GetAuxParamIdx looks up by parameter, giving -1 for an unbound one.
  ctl.BindAuxParam(3);
  ctl.BindAuxParam(1);
  EXPECT_EQ(ctl.GetAuxParamIdx(1), 1);
  EXPECT_EQ(ctl.GetAuxParamIdx(2), -1);
  ctl.SetClean();
  ctl.SetAuxParamValueFromPlug(1, 0.75);
  EXPECT_EQ(ctl.GetAuxParam(1)->mValue, 0.75);
  EXPECT_TRUE(ctl.IsDirty());
  ctl.SetClean();
  ctl.SetClean();
  // After the change is cleaned twice, the same value again asks for no redraw.
  ctl.SetAuxParamValueFromPlug(1, 0.75);
  EXPECT_FALSE(ctl.IsDirty());
  ctl.PushAuxParamsToPlug();
  // Each aux parameter pushes two calls, so entries 0 and 2 are the "gui" calls for parameters 3
  // and 1 in binding order; parameter 3 still holds 0.
  ASSERT_GE(plug.mCalls.size(), 4u);
  EXPECT_EQ(plug.mCalls[0], "gui 3 0");
  EXPECT_EQ(plug.mCalls[2], "gui 1 0.75");
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
TEST_F(ControlFixture, AuxIndexOutsideTheListAsserts)
{
  ctl.BindAuxParam(3);
  // With one aux parameter bound, both -1 and 1 are out of range; these checks run only where
  // assertions are compiled in.
  EXPECT_DEATH(ctl.SetAuxParamValueFromPlug(-1, 0.5), "idx > -1 && idx < mAuxParams.GetSize\\(\\)");
  EXPECT_DEATH(ctl.SetAuxParamValueFromPlug(1, 0.5), "idx > -1");
}
#endif
