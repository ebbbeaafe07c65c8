// Partial redraws: the damage map's rectangles, and a timer redraw that
// renews only what the dirty controls changed yet leaves the back buffer
// as a full redraw would.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include "graphics/IBitmapControl.h"
#include "graphics/IDamageMap.h"
#include "graphics/IKnobMultiControlText.h"
#include "graphics/ISwitchControl.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

bool Covered(const std::vector<IRECT>& rects, int x, int y)
{
  for (const IRECT& r : rects)
    if (x >= r.L && x < r.R && y >= r.T && y < r.B) return true;
  return false;
}

} // namespace

TEST(DamageMap, RectanglesCoverWhatWasAddedInsideTheClip)
{
  struct Span { int x, top, bottom; };
  struct Case
  {
    const char* what;
    std::vector<Span> spans;
    IRECT clip;
    int rectCost;
    size_t rects;  // how many rectangles come out
  };
  const Case cases[] = {
    { "nothing", {}, IRECT(0, 0, 100, 50), 128, 0 },
    { "one column", { { 10, 5, 9 } }, IRECT(0, 0, 100, 50), 128, 1 },
    { "a flat run shares one rectangle", { { 10, 20, 22 }, { 11, 20, 23 }, { 12, 19, 22 } }, IRECT(0, 0, 100, 50), 128, 1 },
    { "a gap splits", { { 10, 20, 22 }, { 12, 20, 22 } }, IRECT(0, 0, 100, 50), 128, 2 },
    { "a tall column next to a flat one stays apart", { { 10, 0, 50 }, { 11, 24, 26 } }, IRECT(0, 0, 100, 50), 16, 2 },
    { "a cheap rectangle merges them", { { 10, 0, 50 }, { 11, 24, 26 } }, IRECT(0, 0, 100, 50), 100, 1 },
    { "clipped away", { { 10, 5, 9 } }, IRECT(20, 0, 100, 50), 128, 0 },
    { "clipped rows", { { 30, 0, 50 } }, IRECT(0, 10, 100, 20), 128, 1 },
    { "outside the editor", { { -3, 5, 9 }, { 100, 5, 9 }, { 5, -10, -2 } }, IRECT(0, 0, 100, 50), 128, 0 },
  };
  for (const Case& c : cases)
  {
    IDamageMap map;
    map.Reset(100, 50);
    for (const Span& s : c.spans) map.AddColumn(s.x, s.top, s.bottom);
    std::vector<IRECT> rects;
    map.BuildRects(c.clip, c.rectCost, &rects);
    EXPECT_EQ(rects.size(), c.rects) << c.what;
    for (const IRECT& r : rects) EXPECT_TRUE(c.clip.Contains(r)) << c.what;
    for (const Span& s : c.spans)
      for (int y = s.top; y < s.bottom; ++y)
      {
        if (!(s.x >= 0 && s.x < 100 && y >= 0 && y < 50 && c.clip.Contains(s.x, y))) continue;
        EXPECT_TRUE(Covered(rects, s.x, y)) << c.what << " at " << s.x << "," << y;
      }
  }
  // Rectangles add up; Clear empties.
  IDamageMap map;
  map.Reset(100, 50);
  map.AddRect(IRECT(10, 10, 20, 20));
  map.AddRect(IRECT(15, 30, 25, 40));
  std::vector<IRECT> rects;
  map.BuildRects(IRECT(0, 0, 100, 50), 0, &rects);
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 25; ++x)
    {
      if (!((x < 20 && y < 20) || (x >= 15 && y >= 30))) continue;
      EXPECT_TRUE(Covered(rects, x, y)) << x << "," << y;
    }
  map.Clear();
  EXPECT_TRUE(map.IsEmpty());
  map.BuildRects(IRECT(0, 0, 100, 50), 0, &rects);
  EXPECT_TRUE(rects.empty());
}

namespace {

// Records the area of every draw, then draws the frame of its value.
class RecordingBitmapControl : public IBitmapControl
{
public:
  using IBitmapControl::IBitmapControl;
  bool Draw(IGraphics* g) override
  {
    mAreas.push_back(g->mDrawArea);
    return IBitmapControl::Draw(g);
  }
  std::vector<IRECT> mAreas;
};

// A line across the editor, from the top-left to the bottom-right, drawn
// straight into the drawing bitmap, so nothing clips it to the draw area: a
// partial redraw draws it for every damaged rectangle, and each time it
// reaches far beyond that rectangle.
class SpillingControl : public IControl
{
public:
  using IControl::IControl;
  bool Draw(IGraphics* g) override
  {
    LICE_Line(g->GetDrawBitmap(), 0, 0, 63, 47, LICE_RGBA(40 + (int) (200 * mValue), 255, 0, 255), 0.5f,
              LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA, true);
    return true;
  }
};

// A 64 x 48 editor: an opaque background, a translucent panel, a line that
// spills, and a three-frame meter whose frames differ in one small box.
struct PartialFixture : ::testing::Test
{
  RecordingPlug plug;
  IGraphicsHeadless g { &plug, 64, 48 };
  LICE_MemBitmap bkgImage { 64, 48 }, panelImage { 30, 20 }, meterImage { 16, 48 };
  RecordingBitmapControl* bkg = nullptr;
  IBitmapControl* meter = nullptr;
  SpillingControl* line = nullptr;

  PartialFixture()
  {
    FillWithCoordinates(&bkgImage, 9);
    for (int i = 0; i < 30 * 20; ++i) panelImage.getBits()[i] = LICE_RGBA(10, 20, 200, 40 + i % 150);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 16; ++x)
      {
        const int frame = y / 16, fy = y % 16;
        const bool lit = x >= 4 && x < 8 && fy >= 6 && fy < 6 + 3 * frame;  // grows with the frame
        meterImage.getBits()[y * 16 + x] = lit ? LICE_RGBA(255, 128, 0, 200) : LICE_RGBA(0, 0, 0, x < 2 ? 90 : 0);
      }
    AttachControls(&g, &bkg, &meter, &line);
    // The first value pushed into a control is its default; later ones redraw.
    meter->SetValueFromPlug(0.0);
    line->SetValueFromPlug(0.0);
    g.CreateDrawBitmaps();
    g.SetAllControlsDirty();
    while (g.PumpFrame()) {}
  }
  void AttachControls(IGraphics* e, RecordingBitmapControl** b, IBitmapControl** m, SpillingControl** l)
  {
    IBitmap bb(&bkgImage, 64, 48), pb(&panelImage, 30, 20), mb(&meterImage, 16, 48, 3);
    *b = new RecordingBitmapControl(&plug, 0, 0, -1, &bb, kBlendCopy);
    e->AttachControl(*b);
    *l = new SpillingControl(&plug, IRECT(0, 0, 64, 48));
    e->AttachControl(*l);
    e->AttachControl(new IBitmapControl(&plug, 5, 5, -1, &pb, kBlendAlpha));
    *m = new IBitmapControl(&plug, 20, 10, -1, &mb, kBlendAlpha);
    e->AttachControl(*m);
  }
  // The first picture of a new editor showing the meter and the line as they are now.
  std::vector<LICE_pixel> FreshPicture()
  {
    IGraphicsHeadless fresh(&plug, 64, 48);
    RecordingBitmapControl* b;
    IBitmapControl* m;
    SpillingControl* l;
    AttachControls(&fresh, &b, &m, &l);
    m->mValue = (double) meter->mValue;
    m->Hide(meter->IsHidden());
    l->mValue = (double) line->mValue;
    fresh.CreateDrawBitmaps();
    IRECT all(0, 0, 64, 48);
    fresh.Draw(&all);
    const LICE_IBitmap* bm = fresh.GetDrawBitmap();
    return std::vector<LICE_pixel>(bm->getBits(), bm->getBits() + bm->getRowSpan() * bm->getHeight());
  }
  std::vector<LICE_pixel> Pixels()
  {
    const LICE_IBitmap* bm = g.GetDrawBitmap();
    return std::vector<LICE_pixel>(bm->getBits(), bm->getBits() + bm->getRowSpan() * bm->getHeight());
  }
  // The back buffer after pumping, then after a full redraw of that state.
  void ExpectSameAsFullRedraw(const char* what)
  {
    while (g.PumpFrame()) {}
    const std::vector<LICE_pixel> partial = Pixels();
    g.SetAllControlsDirty();
    while (g.PumpFrame()) {}
    const std::vector<LICE_pixel> full = Pixels();
    int differing = 0;
    for (size_t i = 0; i < full.size(); ++i) differing += partial[i] != full[i];
    EXPECT_EQ(differing, 0) << what;
  }
};

} // namespace

TEST_F(PartialFixture, ANewFrameRedrawsOnlyTheBoxWhereTheFramesDiffer)
{
  bkg->mAreas.clear();
  meter->SetValueFromPlug(0.5);  // frame 2: three more lit rows, 4 columns
  IRECT drawn;
  ASSERT_TRUE(g.PumpFrame(&drawn));
  EXPECT_EQ(drawn, meter->GetRECT());  // the screen still gets the whole dirty area
  ASSERT_EQ(bkg->mAreas.size(), 1u);
  EXPECT_EQ(bkg->mAreas[0], IRECT(24, 16, 28, 19));
  ExpectSameAsFullRedraw("frame 2");

  bkg->mAreas.clear();
  meter->SetValueFromPlug(0.5);  // the same frame: nothing to redraw
  while (g.PumpFrame()) {}
  EXPECT_TRUE(bkg->mAreas.empty());
}

TEST_F(PartialFixture, SequencesOfChangesEndAsAFullRedraw)
{
  struct Step
  {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
    { "meter up", [&] { meter->SetValueFromPlug(1.0); } },
    { "meter hidden", [&] { meter->Hide(true); } },
    { "meter moved while hidden", [&] { meter->SetValueFromPlug(0.5); } },
    { "meter shown", [&] { meter->Hide(false); } },
    { "spilling line changed", [&] { line->SetValueFromPlug(0.7); } },
    { "line and meter together", [&] { line->SetValueFromPlug(0.2); meter->SetValueFromPlug(0.0); } },
    { "everything dirty in between", [&] { meter->SetValueFromPlug(1.0); g.SetAllControlsDirty(); } },
    { "an exposed window in between", [&] { meter->SetValueFromPlug(0.5); IRECT all(0, 0, 64, 48); g.Draw(&all); } },
    { "meter down after it", [&] { meter->SetValueFromPlug(0.0); } },
  };
  for (const Step& s : steps)
  {
    s.change();
    ExpectSameAsFullRedraw(s.what);
  }
}

// A window uncovered or a system's draw request repaints a rectangle that
// is not the damage; the line is not clipped to it. Whatever was changed
// or marked before, the picture after the timer's frames is the first
// picture of a new editor in that state.
TEST_F(PartialFixture, RepaintsOfAnyRectangleEndAsAFreshEditor)
{
  struct Step
  {
    const char* what;
    std::function<void()> change;
    IRECT repaint;
  };
  const Step steps[] = {
    { "no change, through the line", [] {}, IRECT(10, 5, 30, 20) },
    { "meter moved, beside it", [&] { meter->SetValueFromPlug(1.0); }, IRECT(0, 0, 16, 16) },
    { "meter marked once, beside it", [&] { meter->mValue = 0.5; meter->SetDirty(false); }, IRECT(40, 30, 64, 48) },
    { "meter marked once, cutting it", [&] { meter->mValue = 0.0; meter->SetDirty(false); }, IRECT(22, 12, 30, 40) },
    { "line changed, cutting the meter", [&] { line->SetValueFromPlug(0.6); }, IRECT(22, 12, 30, 40) },
    { "meter hidden, reaching outside the editor", [&] { meter->Hide(true); }, IRECT(-10, -10, 20, 100) },
    { "meter shown, the whole editor", [&] { meter->Hide(false); }, IRECT(0, 0, 64, 48) },
  };
  for (const Step& s : steps)
  {
    s.change();
    IRECT r = s.repaint;
    g.Draw(&r);
    while (g.PumpFrame()) {}
    const std::vector<LICE_pixel> now = Pixels(), fresh = FreshPicture();
    int differing = 0;
    for (size_t i = 0; i < fresh.size(); ++i) differing += now[i] != fresh[i];
    EXPECT_EQ(differing, 0) << s.what;
  }
}

TEST_F(PartialFixture, HiddenWhileAFullRedrawRanThenShownRedrawsTheWholeControl)
{
  meter->SetValueFromPlug(1.0);
  while (g.PumpFrame()) {}
  meter->Hide(true);
  IRECT all(0, 0, 64, 48);
  g.Draw(&all);  // an exposed window: a full redraw, which leaves the meter out
  bkg->mAreas.clear();
  meter->Hide(false);
  while (g.PumpFrame()) {}
  ASSERT_FALSE(bkg->mAreas.empty());
  EXPECT_EQ(bkg->mAreas[0], meter->GetRECT());
  ExpectSameAsFullRedraw("shown again");
}

// A partial redraw skips copying the back buffer into its scratch copy only
// where the first control drawn sets every pixel of the rectangle itself.
TEST(DrawCovers, OnlyAPlainOpaqueCopyOverTheWholeArea)
{
  RecordingPlug plug;
  LICE_MemBitmap image(16, 32);
  FillWithCoordinates(&image);
  IBitmap two(&image, 16, 32, 2), missing(nullptr, 16, 32, 2);
  struct Case
  {
    const char* what;
    IRECT area;
    BlendMode mode;
    double value;  // the frame shown: 0 the first, 1 the second
    bool subclass, hidden, noImage;
    bool covers;
  };
  const Case cases[] = {
    { "whole control, first frame", IRECT(10, 20, 26, 36), kBlendCopy, 0.0, false, false, false, true },
    { "inner box, second frame", IRECT(12, 22, 20, 30), kBlendCopy, 1.0, false, false, false, true },
    { "reaching past the right edge", IRECT(12, 22, 27, 30), kBlendCopy, 0.0, false, false, false, false },
    { "reaching above", IRECT(12, 19, 20, 30), kBlendCopy, 0.0, false, false, false, false },
    { "source alpha", IRECT(12, 22, 20, 30), kBlendAlpha, 0.0, false, false, false, false },
    { "a class that draws on its own", IRECT(12, 22, 20, 30), kBlendCopy, 0.0, true, false, false, false },
    { "hidden", IRECT(12, 22, 20, 30), kBlendCopy, 0.0, false, true, false, false },
    { "no image", IRECT(12, 22, 20, 30), kBlendCopy, 0.0, false, false, true, false },
  };
  for (const Case& c : cases)
  {
    IBitmap* bitmap = c.noImage ? &missing : &two;
    std::unique_ptr<IBitmapControl> control(
      c.subclass ? new RecordingBitmapControl(&plug, 10, 20, -1, bitmap, c.mode)
                 : new IBitmapControl(&plug, 10, 20, -1, bitmap, c.mode));
    control->SetValueFromPlug(c.value);
    control->Hide(c.hidden);
    EXPECT_EQ(control->DrawCovers(c.area), c.covers) << c.what;
  }
}

// Every control here keeps its drawing inside the draw area, so a partial
// redraw draws straight into the back buffer. The meter's changing box cuts
// through the knob's text: the text is drawn again only inside the box (a
// second blend of its edge pixels anywhere else would show).
TEST(PartialRedraw, TextCutByTheDamageIsRedrawnOnlyInsideIt)
{
  RecordingPlug plug;
  plug.GetParam(1)->InitDouble("Gain", -12.5, -60.0, 10.0, 0.1, "dB");
  IGraphicsHeadless g(&plug, 96, 64);
  LICE_MemBitmap bkgImage(96, 64), knobImage(48, 96), meterImage(20, 64);
  FillWithCoordinates(&bkgImage, 3);
  for (int i = 0; i < 48 * 96; ++i) knobImage.getBits()[i] = LICE_RGBA(90, 90, 90, (i % 48) < 24 ? 255 : 120);
  // Two frames of 20 x 32; the second darkens a box across the text's middle.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 20; ++x)
      meterImage.getBits()[y * 20 + x] = (y >= 32 && y - 32 >= 10 && y - 32 < 22 && x >= 6 && x < 14)
                                           ? LICE_RGBA(0, 0, 0, 160)
                                           : LICE_RGBA(255, 255, 255, 0);
  IBitmap bkg(&bkgImage, 96, 64), knob(&knobImage, 48, 96, 2), meter(&meterImage, 20, 64, 2);
  const IColor white(255, 255, 255, 255);
  IText text(12, &white, "Arial", IText::kStyleNormal, IText::kAlignCenter, 0, IText::kQualityDefault);
  ASSERT_NE(g.GetCachedFont(&text), nullptr) << "no font for \"Arial\"";
  g.AttachControl(new IBitmapControl(&plug, 0, 0, -1, &bkg, kBlendCopy));
  auto* k = new IKnobMultiControlText(&plug, 24, 8, 1, &knob, &text, true, kTextCentred);
  g.AttachControl(k);
  auto* m = new IBitmapControl(&plug, 38, 8, -1, &meter, kBlendAlpha);
  g.AttachControl(m);
  plug.SetEditorGraphics(&g);
  g.CreateDrawBitmaps();
  m->SetValueFromPlug(0.0);
  k->SetValueFromPlug(plug.GetParam(1)->GetNormalized());
  g.SetAllControlsDirty();
  while (g.PumpFrame()) {}
  const IRECT textRect = k->mTextRect;
  ASSERT_TRUE(textRect.Intersects(m->GetRECT())) << "the text must reach under the meter";

  const LICE_IBitmap* bm = g.GetDrawBitmap();
  auto pixels = [bm] { return std::vector<LICE_pixel>(bm->getBits(), bm->getBits() + bm->getRowSpan() * bm->getHeight()); };
  for (double value : { 1.0, 0.0, 1.0 })
  {
    m->SetValueFromPlug(value);
    IRECT drawn;
    ASSERT_TRUE(g.PumpFrame(&drawn));
    EXPECT_LT(drawn.W() * drawn.H(), 96 * 64) << "a partial redraw";
    const std::vector<LICE_pixel> partial = pixels();
    g.SetAllControlsDirty();
    while (g.PumpFrame()) {}
    const std::vector<LICE_pixel> full = pixels();
    int differing = 0;
    for (size_t i = 0; i < full.size(); ++i) differing += partial[i] != full[i];
    EXPECT_EQ(differing, 0) << "meter value " << value;
  }
  plug.mGraphics = nullptr;
}

// A knob that is not dirty is drawn again wherever other controls' damage
// cuts it. When its value changes while one redraw works through those
// rectangles, every rectangle of that redraw shows the same value and
// text; the next redraws show the new ones.
TEST(PartialRedraw, AKnobShowsOneValueAndTextThroughoutARedraw)
{
  RecordingPlug plug;
  plug.GetParam(1)->InitDouble("Gain", 2.5, -10.0, 10.0, 0.1, "dB");
  IGraphicsHeadless g(&plug, 200, 100);
  LICE_MemBitmap bkgImage(200, 100), knobImage(48, 480), meterImage(12, 96);
  FillWithCoordinates(&bkgImage, 5);
  FillWithCoordinates(&knobImage, 7);
  // Two frames of 12 x 48 that differ in a 4 x 4 box at their top left.
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 12; ++x)
      meterImage.getBits()[y * 12 + x] = (y >= 48 && y < 52 && x < 4) ? LICE_RGBA(0, 0, 0, 200) : LICE_RGBA(0, 0, 0, 0);
  IBitmap bkg(&bkgImage, 200, 100), knobBitmap(&knobImage, 48, 480, 10), meterBitmap(&meterImage, 12, 96, 2);
  FakeFont font(30, 14);
  IText text(12);
  text.mFontHandle = &font;
  g.AttachControl(new IBitmapControl(&plug, 0, 0, -1, &bkg, kBlendCopy));
  auto* knob = new IKnobMultiControlText(&plug, 60, 20, 1, &knobBitmap, &text, true, kTextCentred);
  g.AttachControl(knob);
  // Their boxes cut the knob at its top left and near its bottom right.
  auto* top = new IBitmapControl(&plug, 60, 20, -1, &meterBitmap, kBlendAlpha);
  auto* bottom = new IBitmapControl(&plug, 96, 60, -1, &meterBitmap, kBlendAlpha);
  g.AttachControl(top);
  g.AttachControl(bottom);
  // The audio thread's move, made while the first damaged rectangle is drawn.
  struct MoveOnFirstDraw : IControl
  {
    using IControl::IControl;
    std::function<void()> move;
    bool Draw(IGraphics*) override
    {
      if (move) move();
      move = nullptr;
      return true;
    }
  };
  auto* mover = new MoveOnFirstDraw(&plug, IRECT(0, 0, 200, 100));
  g.AttachControl(mover);
  plug.SetEditorGraphics(&g);
  top->SetValueFromPlug(0.0);
  bottom->SetValueFromPlug(0.0);
  g.SetAllControlsDirty();
  while (g.PumpFrame()) {}
  ASSERT_EQ(font.mTexts.back(), "2.5 dB");

  mover->move = [&] {
    plug.GetParam(1)->Set(-7.5);
    knob->SetValueFromPlug(plug.GetParam(1)->GetNormalized());
  };
  top->SetValueFromPlug(1.0);
  bottom->SetValueFromPlug(1.0);
  font.mTexts.clear();
  IRECT drawn;
  ASSERT_TRUE(g.PumpFrame(&drawn));
  ASSERT_LT(drawn.W() * drawn.H(), 200 * 100) << "a partial redraw";
  // Measured and drawn once per rectangle.
  ASSERT_GE(font.mTexts.size(), 4u) << "the knob is cut by both rectangles";
  for (const std::string& t : font.mTexts) EXPECT_EQ(t, "2.5 dB");
  font.mTexts.clear();
  while (g.PumpFrame()) {}
  ASSERT_FALSE(font.mTexts.empty());
  EXPECT_EQ(font.mTexts.back(), "-7.5 dB");
  EXPECT_EQ(knob->mString.Get(), std::string("-7.5 dB"));
  plug.mGraphics = nullptr;
}
