// The waveform control: points through the ring into the history, filling
// then scrolling, and where the trace lands on the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "effect/IOscilloscopeControl.h"
#include "graphics/IDamageMap.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "platform/lice/lice.h"
#include "tests/effect/EffectTestSupport.h"

namespace
{
// A 10 x 20 trace at (10, 5) in a 40 x 40 editor.
struct ScopeFixture : ::testing::Test
{
  EffectHost host;
  IGraphicsHeadless g { host.plug.get(), 40, 40 };
  IColor white { 255, 255, 255, 255 };
  IOscilloscopeControl* scope = new IOscilloscopeControl(host.plug.get(), IRECT(10, 5, 20, 25), &white);

  ScopeFixture()
  {
    g.AttachControl(scope);
    g.CreateDrawBitmaps();
  }
  std::vector<double> History()
  {
    scope->TakePoints();
    std::vector<double> h;
    for (int i = 0; i < scope->NPoints(); ++i) h.push_back(scope->GetPoint(i));
    return h;
  }
  void Push(std::initializer_list<double> values)
  {
    for (double v : values) scope->SetValueFromPlug(v);
  }
  // Rows of column x that the trace lit.
  std::vector<int> LitRows(int x)
  {
    std::vector<int> rows;
    for (int y = 0; y < 40; ++y)
      if (LICE_GETR(g.GetDrawBitmap()->getBits()[y * g.GetDrawBitmap()->getRowSpan() + x]) > 40) rows.push_back(y);
    return rows;
  }
  void Redraw()
  {
    LICE_FillRect(g.GetDrawBitmap(), 0, 0, 40, 40, LICE_RGBA(0, 0, 0, 255), 1.0f, LICE_BLIT_MODE_COPY);
    IRECT all(0, 0, 40, 40);
    g.Draw(&all);
  }
};

using Points = std::vector<double>;
}  // namespace

TEST_F(ScopeFixture, ANewTraceIsEmptyAndMouseTransparent)
{
  EXPECT_EQ(scope->mParamIdx, -1);
  EXPECT_TRUE(scope->mHitRect.Empty());
  EXPECT_EQ(scope->NPoints(), 0);
  EXPECT_FALSE(scope->IsTraceHidden());
  EXPECT_EQ(scope->Capacity(), 10);
  EXPECT_EQ(g.GetControlIdxAt(15, 15), -1);
}

TEST_F(ScopeFixture, FillsLeftToRightThenScrollsRight)
{
  Push({ 0.0, 0.1, 0.2, 0.3, 0.4 });
  EXPECT_EQ(History(), (Points { 0.0, 0.1, 0.2, 0.3, 0.4 }));
  Push({ 0.5, 0.6, 0.7, 0.8, 0.9 });
  EXPECT_EQ(History(), (Points { 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9 }));
  // Full: the newest enters at the left edge, the oldest leaves at the right.
  Push({ 1.0 });
  EXPECT_EQ(History(), (Points { 1.0, 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8 }));
  Push({ 0.25, 0.75 });
  EXPECT_EQ(History(), (Points { 0.75, 0.25, 1.0, 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6 }));
}

TEST_F(ScopeFixture, PointsWaitingForTheEditorKeepTheNewestRingFull)
{
  for (int k = 0; k < 3000; ++k) scope->SetValueFromPlug(k);
  const Points h = History();
  ASSERT_EQ(h.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h[i], 2999.0 - i) << i;
  // Only what arrived since is added next time.
  Push({ -1.0 });
  EXPECT_EQ(History()[0], -1.0);
  EXPECT_EQ(History()[1], 2999.0);
}

TEST_F(ScopeFixture, EachPointRequestsARedraw)
{
  IRECT area;
  while (g.PumpFrame()) {}
  Push({ 0.5 });
  ASSERT_TRUE(g.PumpFrame(&area));
  EXPECT_EQ(area, IRECT(10, 5, 20, 26));  // and the row below: value 0 lies on the bottom edge
  EXPECT_TRUE(g.PumpFrame());  // drawn twice, as any pushed value
  EXPECT_FALSE(g.PumpFrame());
  Push({ 0.5 });  // the same value still moves the trace
  EXPECT_TRUE(g.PumpFrame());
}

TEST_F(ScopeFixture, ValuesMapFromBottomToTopOfTheRectangle)
{
  // Constant runs draw flat lines: column 10 + i lights row 25 - 20 v.
  struct Case { double value; int row; };
  const Case cases[] = {
    { 0.0, 25 }, { 1.0, 5 }, { 0.5, 15 }, { 0.25, 20 }, { 1.7, 5 }, { -0.3, 25 },
    { std::numeric_limits<double>::quiet_NaN(), 25 },
  };
  for (const Case& k : cases)
  {
    IGraphicsHeadless ed(host.plug.get(), 40, 40);
    auto* s = new IOscilloscopeControl(host.plug.get(), IRECT(10, 5, 20, 25), &white);
    ed.AttachControl(s);
    ed.CreateDrawBitmaps();
    for (int i = 0; i < 4; ++i) s->SetValueFromPlug(k.value);
    IRECT all(0, 0, 40, 40);
    ed.Draw(&all);
    for (int x = 10; x < 14; ++x)
    {
      std::vector<int> rows;
      for (int y = 0; y < 40; ++y)
        if (LICE_GETR(ed.GetDrawBitmap()->getBits()[y * 40 + x]) > 40) rows.push_back(y);
      EXPECT_EQ(rows, (std::vector<int> { k.row })) << k.value << " column " << x;
    }
    for (int y = 0; y < 40; ++y) EXPECT_EQ(ed.GetDrawBitmap()->getBits()[y * 40 + 14], 0u) << k.value;
  }
}

TEST_F(ScopeFixture, ScrolledPointsAreDrawnWhereTheyLie)
{
  Push({ 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0 });  // full, then one at the left edge
  Redraw();
  EXPECT_EQ(LitRows(10).front(), 5);   // the newest, at the top
  EXPECT_EQ(LitRows(11).back(), 25);   // the next, at the bottom
  // The line between them leaves no gap.
  std::vector<bool> covered(40, false);
  for (int x : { 10, 11 })
    for (int y : LitRows(x)) covered[y] = true;
  for (int y = 5; y <= 25; ++y) EXPECT_TRUE(covered[y]) << y;
  EXPECT_EQ(LitRows(19), (std::vector<int> { 25 }));
  EXPECT_TRUE(LitRows(20).empty());
}

TEST_F(ScopeFixture, HidingKeepsTheHistoryAndAsksForARedraw)
{
  Push({ 0.5, 0.5, 0.5 });
  Redraw();
  while (g.PumpFrame()) {}
  scope->GrayOut(true);
  EXPECT_TRUE(scope->IsTraceHidden());
  EXPECT_FALSE(scope->IsGrayed());
  EXPECT_EQ(scope->mBlend.mOpacity, 1.0f);
  EXPECT_TRUE(g.PumpFrame());
  Push({ 0.5, 0.5 });  // points keep arriving
  Redraw();
  EXPECT_TRUE(LitRows(10).empty());
  EXPECT_EQ(scope->NPoints(), 5);
  scope->GrayOut(false);
  EXPECT_TRUE(g.PumpFrame());
  Redraw();
  for (int x = 10; x < 15; ++x) EXPECT_EQ(LitRows(x), (std::vector<int> { 15 })) << x;
}

TEST_F(ScopeFixture, AFlatRectangleHoldsNothing)
{
  IOscilloscopeControl flat(host.plug.get(), IRECT(5, 5, 5, 30), &white);
  for (int i = 0; i < 5; ++i) flat.SetValueFromPlug(0.5);
  flat.TakePoints();
  EXPECT_EQ(flat.NPoints(), 0);
  EXPECT_TRUE(flat.Draw(&g));
  IOscilloscopeControl wide(host.plug.get(), IRECT(0, 0, 3000, 30), &white);
  EXPECT_EQ(wide.Capacity(), IOscilloscopeControl::kMaxPoints);
}

// What a partial redraw relies on: every pixel that changed between two
// redraws lies in the damage the trace reported in between, and every pixel
// the trace draws lies in its redraw rectangle.
TEST_F(ScopeFixture, DamageCoversEveryPixelTheTraceChanged)
{
  struct Step
  {
    const char* what;
    std::function<void()> change;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Step steps[] = {
    { "first points", [&] { Push({ 0.5, 0.0, 1.0 }); } },
    { "filling", [&] { Push({ 0.2, 0.9, 0.9, 0.0, 0.0, 0.6 }); } },
    { "scrolling by one", [&] { Push({ 1.0 }); } },
    { "scrolling by three, edges and NaN", [&] { Push({ 0.0, nan, 1.7 }); } },
    { "hidden", [&] { scope->GrayOut(true); } },
    { "points while hidden", [&] { Push({ 0.3, 0.3 }); } },
    { "shown", [&] { scope->GrayOut(false); } },
    { "flat", [&] { Push({ 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 }); } },
  };
  auto picture = [&] {
    Redraw();
    const LICE_IBitmap* bm = g.GetDrawBitmap();
    return std::vector<LICE_pixel>(bm->getBits(), bm->getBits() + 40 * 40);
  };
  std::vector<LICE_pixel> before = picture();
  for (const Step& s : steps)
  {
    s.change();
    IDamageMap damage;
    damage.Reset(40, 40);
    scope->AddDamage(&damage);
    std::vector<IRECT> rects;
    damage.BuildRects(IRECT(0, 0, 40, 40), 0, &rects);
    const std::vector<LICE_pixel> after = picture();
    const IRECT redraw = scope->GetRedrawRect();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
      {
        const LICE_pixel p = after[(size_t) y * 40 + x];
        if (p != LICE_RGBA(0, 0, 0, 255))
        {
          EXPECT_TRUE(redraw.Contains(x, y)) << s.what << " drew " << x << "," << y;
        }
        if (p == before[(size_t) y * 40 + x]) continue;
        bool covered = false;
        for (const IRECT& r : rects) covered = covered || r.Contains(x, y);
        EXPECT_TRUE(covered) << s.what << ": " << x << "," << y << " changed outside the damage";
      }
    before = after;
  }
}
