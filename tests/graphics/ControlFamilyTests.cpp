// The ready-made controls: switches, contacts, button rows, knobs, the knob
// with its value text, static text.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "graphics/IContactControl.h"
#include "graphics/IKnobMultiControlText.h"
#include "graphics/ISwitchFramesControl.h"
#include "graphics/ITextControl.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

// An image record without pixels: enough for geometry and value logic.
IBitmap Frames(int w, int h, int n, bool horizontal = false)
{
  return IBitmap(nullptr, w, h, n, horizontal);
}

struct FamilyFixture : ::testing::Test
{
  RecordingPlug plug { 8 };
  IMouseState none;
  IMouseState shift { true, false, true, false, false };
  IMouseState ctrl { true, false, false, true, false };

  // The values pushed to the plug-in since the last call.
  std::vector<std::string> Pushes()
  {
    std::vector<std::string> out;
    for (const std::string& c : plug.mCalls)
      if (c.compare(0, 4, "gui ") == 0) out.push_back(c.substr(4));
    plug.mCalls.clear();
    return out;
  }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(FamilyFixture, SwitchStepsThroughItsFramesAndWraps)
{
  struct Case { int frames; std::vector<double> values; };
  const Case cases[] = {
    { 2, { 1.0, 0.0, 1.0 } },
    { 3, { 0.5, 1.0, 0.0, 0.5 } },
    { 5, { 0.25, 0.5, 0.75, 1.0, 0.0 } },
    { 1, { 1.0, 0.0, 1.0 } },   // one frame: a full step, no division by zero
  };
  for (const Case& k : cases)
  {
    IBitmap b = Frames(10, 10 * k.frames, k.frames);
    ISwitchControl sw(&plug, 0, 0, 1, &b);
    for (size_t i = 0; i < k.values.size(); ++i)
    {
      // Every other step is a double click, which counts as one more click.
      if (i % 2) sw.OnMouseDblClick(1, 1, &none);
      else sw.OnMouseDown(1, 1, &none);
      EXPECT_DOUBLE_EQ(sw.mValue, k.values[i]) << k.frames << " frames, step " << i;
    }
    EXPECT_EQ(Pushes().size(), k.values.size());
  }
  // The right button asks for a prompt, which is off by default: nothing happens.
  IBitmap b = Frames(10, 20, 2);
  ISwitchControl sw(&plug, 0, 0, 1, &b);
  IMouseState right(false, true, false, false, false);
  sw.OnMouseDown(1, 1, &right);
  EXPECT_EQ(sw.mValue, 0.0);
  EXPECT_TRUE(Pushes().empty());
}

TEST_F(FamilyFixture, ContactPushesOneOnPressAndZeroOnReleaseThroughTheEditor)
{
  IGraphicsHeadless g(&plug, 100, 100);
  IBitmap b = Frames(16, 32, 2);
  g.AttachControl(new IContactControl(&plug, 10, 10, 5, &b));
  g.OnMouseDown(12, 12, &none);
  g.OnMouseUp(50, 50, &none);
  EXPECT_EQ(plug.mCalls, (Strings { "begin 5", "gui 5 1", "inform 5 1", "gui 5 0", "inform 5 0", "end 5" }));
}

TEST_F(FamilyFixture, ButtonRowSlicesSelectTheirIndex)
{
  IBitmap across = Frames(100, 40, 4);  // frames stacked, slices laid across
  ISwitchFramesControl row(&plug, 0, 0, 2, &across, true);
  EXPECT_EQ(row.mRect, IRECT(0, 0, 100, 10));
  EXPECT_FALSE(row.mPromptDisabled);
  ASSERT_EQ(row.NSlices(), 4);
  EXPECT_EQ(row.GetSlice(1), IRECT(25, 0, 50, 10));

  struct Case { int x, y; double value; };
  const Case cases[] = {
    { 60, 5, 2.0 / 3.0 }, { 99, 5, 1.0 }, { 0, 0, 0.0 }, { 25, 9, 1.0 / 3.0 },
    { 100, 5, 1.0 / 3.0 },  // outside every slice: unchanged, still pushed
    { 30, 10, 1.0 / 3.0 },
  };
  for (const Case& k : cases)
  {
    row.OnMouseDown(k.x, k.y, &none);
    EXPECT_DOUBLE_EQ(row.mValue, k.value) << k.x << "," << k.y;
    EXPECT_EQ(Pushes().size(), 1u);
  }

  // Stacked slices, cut by integer division; moving re-cuts them.
  IBitmap stacked = Frames(33, 99, 3);
  ISwitchFramesControl column(&plug, 5, 5, 2, &stacked, false);
  EXPECT_EQ(column.GetSlice(2), IRECT(5, 27, 38, 38));
  column.SetPosition(100, 200);
  EXPECT_EQ(column.GetSlice(0), IRECT(100, 200, 133, 211));
  EXPECT_EQ(column.mHitRect, IRECT(100, 200, 133, 233));
  column.OnMouseDown(110, 225, &none);
  EXPECT_DOUBLE_EQ(column.mValue, 1.0);

  // One button selects 0; a row too narrow for its slices hits nothing.
  IBitmap one = Frames(20, 10, 1);
  ISwitchFramesControl single(&plug, 0, 0, 2, &one, true);
  single.mValue = 0.7;
  single.OnMouseDown(5, 5, &none);
  EXPECT_EQ(single.mValue, 0.0);
  IBitmap narrow = Frames(3, 40, 4);
  ISwitchFramesControl tiny(&plug, 0, 0, 2, &narrow, true);
  tiny.OnMouseDown(0, 0, &none);
  EXPECT_EQ(tiny.mValue, 0.0);
}

TEST_F(FamilyFixture, KnobDragAndWheelGearing)
{
  IBitmap b = Frames(60, 7200, 120);
  IKnobMultiControl knob(&plug, 10, 20, 1, &b);
  EXPECT_EQ(knob.mRect, IRECT(10, 20, 70, 80));
  IKnobMultiControl wide(&plug, 0, 0, 1, &b, kKnobHorizontal, 2.0);

  struct Case { IKnobControl* k; int dX, dY; IMouseState* m; double from, to; };
  const Case cases[] = {
    { &knob, 0, -30, &none, 0.5, 0.625 },     // half the height up, gearing 4
    { &knob, 0, -30, &shift, 0.5, 0.5125 },
    { &knob, 0, -30, &ctrl, 0.5, 0.5125 },
    { &knob, 0, 60, &none, 0.5, 0.25 },
    { &knob, 50, 0, &none, 0.5, 0.5 },         // across: no effect on a vertical knob
    { &knob, 0, -600, &none, 0.5, 1.0 },       // clamped
    { &knob, 0, 600, &none, 0.5, 0.0 },
    { &wide, 30, 0, &none, 0.5, 0.75 },
    { &wide, 0, -30, &none, 0.5, 0.5 },
    { &wide, -30, 0, &shift, 0.5, 0.475 },
  };
  for (const Case& k : cases)
  {
    k.k->mValue = k.from;
    k.k->OnMouseDrag(0, 0, k.dX, k.dY, k.m);
    EXPECT_NEAR(k.k->mValue, k.to, 1e-12) << k.dX << "," << k.dY;
  }
  EXPECT_EQ(Pushes().size(), sizeof(cases) / sizeof(cases[0]));

  struct Wheel { int notches; IMouseState* m; double to; };
  const Wheel wheels[] = { { 3, &none, 0.53 }, { 3, &ctrl, 0.503 }, { -2, &shift, 0.498 }, { 0, &none, 0.5 },
                           { 80, &none, 1.0 } };
  for (const Wheel& w : wheels)
  {
    wide.mValue = 0.5;
    wide.OnMouseWheel(0, 0, w.m, w.notches);
    EXPECT_NEAR(wide.mValue, w.to, 1e-12) << w.notches;
  }

  // A flat rectangle has no travel: the value stays and is still pushed.
  IBitmap flat = Frames(10, 0, 1);
  IKnobMultiControl zero(&plug, 0, 0, 1, &flat);
  zero.mValue = 0.4;
  Pushes();
  zero.OnMouseDrag(0, 0, 5, 5, &none);
  EXPECT_EQ(zero.mValue, 0.4);
  EXPECT_EQ(Pushes(), (Strings { "1 0.4" }));
}

TEST_F(FamilyFixture, KnobDrawsTheFrameOfItsValue)
{
  RegisterCoordinatePNG(9301, 60, 7200);
  IGraphicsHeadless g(&plug, 100, 100);
  g.CreateDrawBitmaps();
  IBitmap b = g.LoadBitmap(9301, "knob.png", 120);
  IKnobMultiControl knob(&plug, 10, 20, 1, &b);
  g.mDrawArea = IRECT(0, 0, 100, 100);
  // Source row of the frame shown, seen through the pixel at the rectangle's corner.
  struct Case { double value; int srcY; };
  const Case cases[] = { { 0.0, 0 }, { 1.0, 7140 }, { 0.5, 3600 }, { 1.7, 7140 }, { -0.2, 0 } };
  for (const Case& k : cases)
  {
    knob.mValue = k.value;
    EXPECT_TRUE(knob.Draw(&g));
    EXPECT_EQ(PixelAt(g.GetDrawBitmap(), 10, 20), LICE_RGBA(0, k.srcY & 255, 0, 255)) << k.value;
    EXPECT_EQ(PixelAt(g.GetDrawBitmap(), 69, 79), LICE_RGBA(59, (k.srcY + 59) & 255, 0, 255)) << k.value;
  }
}

TEST_F(FamilyFixture, KnobTextRectanglesByPlacement)
{
  IBitmap b = Frames(48, 480, 10);
  IText text(12);
  struct Case { TextPlacement placement; IRECT textRect, hitRect; };
  const Case cases[] = {
    { kTextBelow, IRECT(100, 152, 148, 168), IRECT(100, 100, 148, 168) },
    { kTextAbove, IRECT(100, 80, 148, 100), IRECT(100, 80, 148, 148) },
    { kTextCentred, IRECT(100, 118, 148, 134), IRECT(100, 100, 148, 148) },
    { kTextLeft, IRECT(52, 122, 100, 138), IRECT(52, 100, 148, 148) },
    { kTextRight, IRECT(148, 122, 196, 138), IRECT(100, 100, 196, 148) },
    { (TextPlacement) 9, IRECT(), IRECT(100, 100, 148, 148) },
  };
  for (const Case& k : cases)
  {
    IKnobMultiControlText knob(&plug, 100, 100, 1, &b, &text, true, k.placement);
    EXPECT_EQ(knob.mRect, IRECT(100, 100, 148, 148)) << k.placement;
    EXPECT_EQ(knob.mKnobRect, knob.mRect);
    EXPECT_EQ(knob.mTextRect, k.textRect) << k.placement;
    EXPECT_EQ(knob.mHitRect, k.hitRect) << k.placement;
    EXPECT_EQ(knob.GetRedrawRect(), knob.mRect.Union(k.textRect)) << k.placement;
    EXPECT_EQ(knob.mGearing, 4.0);
    EXPECT_FALSE(knob.mPromptDisabled);
  }
}

namespace {

struct KnobTextFixture : FamilyFixture
{
  std::unique_ptr<IGraphicsHeadless> g { new IGraphicsHeadless(&plug, 300, 200) };
  FakeFont font { 30, 14 };
  IKnobMultiControlText* knob = nullptr;

  void SetUp() override
  {
    plug.GetParam(1)->InitDouble("Gain", 2.5, -10.0, 10.0, 0.1, "dB");
    RegisterCoordinatePNG(9302, 48, 480);
    IBitmap b = g->LoadBitmap(9302, "knob.png", 10);
    IText text(12);
    text.mFontHandle = &font;
    knob = new IKnobMultiControlText(&plug, 100, 100, 1, &b, &text, true, kTextBelow);
    g->AttachControl(knob);
    plug.SetEditorGraphics(g.get());
    plug.mCalls.clear();
  }
  void TearDown() override { plug.mGraphics = nullptr; }
};

} // namespace

TEST_F(KnobTextFixture, DrawPrintsValueAndLabelAndRefitsTheText)
{
  EXPECT_TRUE(g->PumpFrame());
  EXPECT_EQ(font.mTexts, (Strings { "2.5 dB", "2.5 dB" }));
  EXPECT_NE(font.mFlags[0] & LICE_DT_CALCRECT, 0);
  EXPECT_EQ(font.mFlags[1] & LICE_DT_CALCRECT, 0);
  // Centred in (100, 152, 148, 168): 30 wide, 14 high.
  EXPECT_EQ(knob->mTextRect, IRECT(109, 152, 139, 166));
  EXPECT_STREQ(knob->mString.Get(), "2.5 dB");

  // Without the label; and a text longer than the knob is still repainted
  // whole next time, as the redraw area keeps the last fitted text.
  knob->mShowLabel = false;
  font.mW = 70;
  knob->SetDirty(false);
  IRECT drawn;
  EXPECT_TRUE(g->PumpFrame(&drawn));
  EXPECT_EQ(font.mTexts.back(), "2.5");
  EXPECT_EQ(knob->mTextRect, IRECT(89, 152, 159, 166));
  knob->SetDirty(false);
  EXPECT_TRUE(g->PumpFrame(&drawn));
  EXPECT_EQ(drawn, IRECT(89, 100, 159, 168));
}

TEST_F(KnobTextFixture, AChangedValueTextIsRedrawnWithTheKnob)
{
  g->PumpFrame();
  while (g->PumpFrame()) {}
  // The parameter changes (as the audio thread's auto gain does) and only
  // this control is marked: its whole text area is drawn and copied.
  plug.GetParam(1)->Set(-7.5);
  knob->SetDirty(false);
  IRECT drawn;
  ASSERT_TRUE(g->PumpFrame(&drawn));
  EXPECT_EQ(font.mTexts.back(), "-7.5 dB");
  EXPECT_TRUE(drawn.Contains(knob->mTextRect));
  EXPECT_EQ(g->mCopies.back(), drawn);
}

// A value the plug-in writes without pushing it (auto gain) marks the knob
// only when its text changes; the knob's frame stays until a value is pushed.
TEST_F(KnobTextFixture, AWrittenValueMarksTheKnobWhenItsTextChanges)
{
  while (g->PumpFrame()) {}
  const double frameValue = knob->mValue;
  struct Case { double plain; bool redraws; const char* text; };
  const Case cases[] = {
    { 2.54, false, "2.5 dB" },
    { -7.5, true, "-7.5 dB" },
    { -7.5, false, "-7.5 dB" },
    { -7.46, false, "-7.5 dB" },
    { 10.0, true, "10.0 dB" },
  };
  for (const Case& c : cases)
  {
    plug.GetParam(1)->Set(c.plain);
    g->ParamValueWritten(1);
    EXPECT_EQ(g->PumpFrame(), c.redraws) << c.plain;
    while (g->PumpFrame()) {}
    EXPECT_STREQ(knob->mString.Get(), c.text) << c.plain;
    EXPECT_EQ(knob->mValue, frameValue) << c.plain;
  }
}

TEST_F(KnobTextFixture, PressOnTheTextPromptsAndOnTheKnobPushesTheValue)
{
  IMouseState left(true, false, false, false, false);
  g->PumpFrame();  // fits the text rectangle
  g->OnMouseDown(120, 155, &left);
  g->OnMouseUp(120, 155, &left);
  ASSERT_EQ(g->mTextEntryCalls.size(), 1u);
  EXPECT_EQ(g->mTextEntryCalls[0].area, knob->mTextRect);
  EXPECT_EQ(g->mTextEntryCalls[0].initialText, "2.5");
  EXPECT_EQ(plug.mCalls, (Strings { "begin 1", "end 1" }));
  plug.mCalls.clear();

  // On the knob, any button: the unchanged value is pushed, no prompt.
  IMouseState right(false, true, false, false, false);
  plug.mAPI = kAPIAAX;
  g->OnMouseDown(110, 110, &right);
  g->OnMouseUp(110, 110, &right);
  EXPECT_EQ(g->mTextEntryCalls.size(), 1u);
  EXPECT_EQ(Pushes(), (Strings { "1 0.625" }));

  // Inside the hit rectangle but beside the fitted text: a drag start.
  g->OnMouseDown(101, 160, &left);
  EXPECT_EQ(g->mTextEntryCalls.size(), 1u);
  g->OnMouseUp(101, 160, &left);
}

TEST_F(FamilyFixture, TextControlDrawsItsStringAndMarksOnChange)
{
  FakeFont font(20, 10);
  IText text(12);
  text.mFontHandle = &font;
  ITextControl label(&plug, IRECT(0, 0, 80, 16), &text, "Threshold");
  EXPECT_EQ(label.mParamIdx, -1);
  EXPECT_EQ(label.mBlend.mMode, kBlendAlpha);
  IGraphicsHeadless g(&plug, 100, 100);
  g.CreateDrawBitmaps();
  EXPECT_TRUE(label.Draw(&g));
  EXPECT_EQ(font.mTexts, (Strings { "Threshold" }));
  EXPECT_EQ(font.mRects[0].right, 80);

  label.SetClean();
  label.SetTextFromPlug("Threshold");
  EXPECT_FALSE(label.IsDirty());
  label.SetTextFromPlug("");
  EXPECT_TRUE(label.IsDirty());
  EXPECT_TRUE(label.Draw(&g));  // empty: nothing drawn
  EXPECT_EQ(font.mTexts.size(), 1u);
}

TEST_F(FamilyFixture, LinkedTextControlsFollowPushedValues)
{
  plug.GetParam(3)->InitDouble("Release", 10.0, 1.0, 100.0, 1.0, "ms");
  IText text(12);
  ITextControl value(&plug, IRECT(0, 0, 40, 16), &text), name(&plug, IRECT(0, 20, 40, 36), &text);
  CountingControl knob(&plug, IRECT(0, 40, 40, 80), 3);
  knob.mValueTextControl = &value;
  knob.mNameTextControl = &name;
  knob.mValue = 1.0;
  knob.SetDirty(true);
  EXPECT_STREQ(value.mString.Get(), "100");
  EXPECT_STREQ(name.mString.Get(), "Release");
}
