// The editor's further drawing, pixel access, made images and dispatch helpers.
#include <algorithm>
#include <cmath>
#include <functional>

#include "extras/IFaderControl.h"
#include "graphics/BitmapCache.h"
#include "tests/extras/EditorFixture.h"

using Strings = std::vector<std::string>;

namespace
{
// Opaque black is what Clear paints, so Painted counts every pixel that differs from it; kRed is
// the ink for every shape drawn here.
const IColor kBlack(255, 0, 0, 0);
const IColor kRed(255, 255, 0, 0);

// Pixels of the back buffer that are not black.
int Painted(IGraphics* g, IRECT area = IRECT(0, 0, 200, 150))
{
  // Counts over the half-open box L..R by T..B; the default box is the whole 200 x 150 buffer the
  // fixture makes.
  int n = 0;
  for (int y = area.T; y < area.B; ++y)
    for (int x = area.L; x < area.R; ++x) n += g->ReadPixel(x, y) != kBlack;
  return n;
}

// Raises the caller's flag in its destructor, so a test can tell exactly when the editor deletes a
// control it was handed.
class DeleteFlagControl : public IControl
{
public:
  DeleteFlagControl(IPlugBase* plug, bool* deleted) : IControl(plug, IRECT(0, 0, 1, 1)), mDeleted(deleted) {}
  ~DeleteFlagControl() override { *mDeleted = true; }
  bool Draw(IGraphics*) override { return true; }
  bool* mDeleted;
};
}  // namespace

TEST_F(EditorFixture, PixelAccessStaysInsideTheBackBuffer)
{
  Clear();
  EXPECT_TRUE(g->PokePixel(&kRed, 3, 4));
  EXPECT_EQ(g->ReadPixel(3, 4), kRed);
  // 200 and 150 are one past the last column and row; the last pair lies far off the buffer.
  const int outside[][2] = { { -1, 0 }, { 0, -1 }, { 200, 0 }, { 0, 150 }, { 1 << 30, 1 << 30 } };
  for (const auto& p : outside)
  {
    // Writes off the buffer still report success but change nothing, and reading there gives a
    // default IColor.
    EXPECT_TRUE(g->PokePixel(&kRed, p[0], p[1]));
    EXPECT_TRUE(g->PlotPixel(&kRed, (float) p[0], (float) p[1]));
    EXPECT_EQ(g->ReadPixel(p[0], p[1]), IColor());
  }
  // A NaN coordinate is accepted and paints nothing, so only the pixel at (3, 4) is counted.
  EXPECT_TRUE(g->PlotPixel(&kRed, NAN, 3.f));
  EXPECT_EQ(Painted(g), 1);

  // PlotPixel rounds to the nearest pixel; add keeps adding, alpha becomes a copy.
  g->PlotPixel(&kRed, 9.6f, 9.4f);
  // 9.6 rounds up to 10 and 9.4 down to 9.
  EXPECT_EQ(g->ReadPixel(10, 9), kRed);
  const IColor dim(255, 100, 0, 0), half(128, 0, 200, 0);
  const IChannelBlend add(kBlendAdd), alpha(kBlendAlpha);
  g->PlotPixel(&dim, 20.f, 20.f, &add);
  g->PlotPixel(&dim, 20.f, 20.f, &add);
  // Additive blending sums the channels: 100 + 100 = 200 in red.
  EXPECT_EQ(g->ReadPixel(20, 20).R, 200);
  g->PlotPixel(&half, 30.f, 30.f, &alpha);
  // Alpha mode stores the source as given, alpha 128 included, rather than mixing it with the
  // black beneath.
  EXPECT_EQ(g->ReadPixel(30, 30), half);

  // Pokes on it fail and reads give the default colour.
  IGraphicsHeadless bare(&plug, 10, 10);  // no back buffer yet
  EXPECT_FALSE(bare.PokePixel(&kRed, 1, 1));
  EXPECT_EQ(bare.ReadPixel(1, 1), IColor());
}

TEST_F(EditorFixture, FilledShapes)
{
  struct Case
  {
    const char* what;
    std::function<void()> draw;
    int painted;
    std::vector<std::pair<int, int>> inside, outside;
  };
  // painted is the exact count of non-black pixels, or -1 where only the sample points are
  // checked; inside points must come out red and outside points black.
  const Case kCases[] = {
    { "rectangle", [&] { IRECT r(10, 10, 20, 15); g->FillRectangle(&kRed, &r); }, 50, { { 10, 10 }, { 19, 14 } },
      { { 20, 10 }, { 10, 15 } } },
    { "triangle", [&] { g->FillTri(&kRed, 0, 0, 10, 0, 0, 10); }, 55, { { 0, 0 }, { 9, 0 }, { 0, 9 } },
      { { 9, 9 }, { 5, 6 } } },
    { "square polygon", [&] { int x[] = { 10, 20, 20, 10 }, y[] = { 10, 10, 20, 20 }; g->FillPolygon(&kRed, x, y, 4); },
      100, { { 10, 10 }, { 19, 19 } }, { { 20, 20 }, { 9, 10 } } },
    { "two points", [&] { int x[] = { 0, 5 }, y[] = { 0, 5 }; g->FillPolygon(&kRed, x, y, 2); }, 0, {}, {} },
    { "disc", [&] { g->FillDisc(&kRed, 50, 50, 10.f); }, -1, { { 50, 50 }, { 41, 50 }, { 50, 58 } },
      { { 42, 42 }, { 61, 50 } } },
    { "no radius", [&] { g->FillDisc(&kRed, 50, 50, 0.f); }, 0, {}, {} },
    { "rounded", [&] { IRECT r(10, 10, 40, 30); g->FillRoundedRect(&kRed, &r, nullptr, 5, true); }, -1,
      { { 12, 12 }, { 25, 10 }, { 10, 20 }, { 39, 29 - 3 } }, { { 10, 10 }, { 39, 29 }, { 40, 20 } } },
    { "off the buffer", [&] { IRECT r(-50, -50, 500, 500); g->FillRectangle(&kRed, &r); }, 200 * 150, {}, {} },
  };
  // Each case starts from a cleared buffer. Far edges are exclusive: the rectangle 10..20 by
  // 10..15 gives 10 * 5 = 50, the square polygon 10 * 10 = 100, and the right triangle has 10 - y
  // pixels in row y, 10 + 9 + ... + 1 = 55.
  for (const Case& c : kCases)
  {
    Clear();
    c.draw();
    if (c.painted >= 0)
    {
      EXPECT_EQ(Painted(g), c.painted) << c.what;
    }
    // For the disc, (41, 50) is 9 from the centre and inside, while (42, 42) is about 11.3 away
    // diagonally and outside; the rounded rectangle loses both corners (10, 10) and (39, 29).
    for (const auto& p : c.inside) EXPECT_EQ(g->ReadPixel(p.first, p.second), kRed) << c.what << " " << p.first << "," << p.second;
    for (const auto& p : c.outside) EXPECT_EQ(g->ReadPixel(p.first, p.second), kBlack) << c.what << " " << p.first << "," << p.second;
  }
  // A disc of radius 10 covers about pi * 100 pixels.
  Clear();
  g->FillDisc(&kRed, 50, 50, 10.f);
  EXPECT_NEAR(Painted(g), 314, 12);
}

TEST_F(EditorFixture, LinesAtFractionsAndRadii)
{
  IRECT r(10, 10, 30, 20);
  // Fractions run from r.L at 0 to r.R at 1; -3 and 9 are clamped to the ends and NaN falls to the
  // left edge.
  const struct { float fraction; int x; } kV[] = { { 0.f, 10 }, { 0.5f, 20 }, { 1.f, 30 }, { -3.f, 10 }, { 9.f, 30 }, { NAN, 10 } };
  for (const auto& c : kV)
  {
    Clear();
    g->StrokeVLineAt(&kRed, &r, c.fraction);
    EXPECT_EQ(g->ReadPixel(c.x, 15), kRed) << c.fraction;
    // The vertical line covers y = 10 to 20 inclusive, 11 pixels, so it reaches r.B.
    EXPECT_EQ(Painted(g), 11) << c.fraction;
  }
  Clear();
  g->StrokeHLineAt(&kRed, &r, 0.5f);
  EXPECT_EQ(g->ReadPixel(20, 15), kRed);
  // Likewise x = 10 to 30 inclusive, 21 pixels.
  EXPECT_EQ(Painted(g), 21);

  Clear();
  g->StrokeRectLines(&kRed, &r);
  // The outline keeps to the last pixels inside r: rows 10 and 19 of 20 pixels each (x 10 to 29)
  // and columns 10 and 29 with 8 pixels between them, 56 in all.
  EXPECT_EQ(Painted(g), 2 * 20 + 2 * 8);
  EXPECT_EQ(g->ReadPixel(29, 19), kRed);
  EXPECT_EQ(g->ReadPixel(15, 15), kBlack);

  Clear();
  // Angle 0 points up and pi / 2 right, so the spoke runs right from radius 5 to 20: x = 60 lies
  // on it, x = 52 is within the inner radius.
  g->StrokeRadius(&kRed, 50.f, 50.f, (float) (M_PI / 2), 5.f, 20.f);
  EXPECT_EQ(g->ReadPixel(60, 50), kRed);
  EXPECT_EQ(g->ReadPixel(52, 50), kBlack);

  // A circle passes through its four compass points and not its centre.
  Clear();
  g->StrokeCircle(&kRed, 50.f, 50.f, 20.f);
  // Each compass point is tested with a 3 x 3 box around it, so a pixel of rounding either way
  // still passes.
  for (const auto& p : { std::make_pair(50, 30), std::make_pair(70, 50), std::make_pair(50, 70), std::make_pair(30, 50) })
    EXPECT_NE(Painted(g, IRECT(p.first - 1, p.second - 1, p.first + 2, p.second + 2)), 0) << p.first << "," << p.second;
  EXPECT_EQ(g->ReadPixel(50, 50), kBlack);
  // A quarter arc, from up to right, stays in its quadrant.
  Clear();
  g->StrokeArc(&kRed, 50.f, 50.f, 20.f, 0.f, (float) (M_PI / 2));
  // Nothing may appear left of x = 49 or below y = 52; a quarter of the circumference is about 31
  // pixels, hence the floor of 25.
  EXPECT_EQ(Painted(g, IRECT(0, 0, 49, 150)) + Painted(g, IRECT(0, 52, 200, 150)), 0);
  EXPECT_GT(Painted(g), 25);
  // A NaN centre is accepted and the call still returns true.
  EXPECT_TRUE(g->StrokeArc(&kRed, NAN, 0.f, 5.f, 0.f, 1.f));

  Clear();
  IRECT rr(10, 10, 40, 30);
  g->StrokeRoundedRect(&kRed, &rr, nullptr, 5, false);
  // Points halfway along the top and left sides lie on the outline.
  EXPECT_EQ(g->ReadPixel(25, 10), kRed);
  EXPECT_EQ(g->ReadPixel(10, 20), kRed);
  EXPECT_EQ(g->ReadPixel(10, 10), kBlack);  // the corner is rounded off
}

TEST_F(EditorFixture, FramesScaledAndCroppedImages)
{
  // Three 10 x 10 frames stacked into a 10 x 30 image; frame numbers are 1-based as in FrameColor.
  IBitmap frames = Frames(10, 10, 3);
  Clear();
  IRECT dest(0, 0, 10, 10);
  g->DrawBitmapFrame(&frames, &dest, 3);
  EXPECT_EQ(g->ReadPixel(5, 5), FrameColor(3));

  const int before = BitmapCache::NEntries();
  // Scaling to 20 x 60 keeps three frames, now 20 x 20 each, and adds one cache entry.
  IBitmap scaled = g->MakeScaledBitmap(&frames, 20, 60);
  ASSERT_NE(scaled.mImage, nullptr);
  EXPECT_EQ(scaled.mWidth, 20);
  EXPECT_EQ(scaled.mHeight, 60);
  EXPECT_EQ(scaled.mFrames, 3);
  EXPECT_EQ(BitmapCache::NEntries(), before + 1);
  IRECT big(0, 0, 20, 20);
  Clear();
  g->DrawBitmapFrame(&scaled, &big, 2);
  EXPECT_EQ(g->ReadPixel(10, 10), FrameColor(2));
  // Filtered: rows next to a frame edge mix the two frames.
  EXPECT_EQ(g->ReadPixel(0, 2), FrameColor(2));
  // Two rows in, at y = 2, the colour is already pure frame 2.
  EXPECT_NE(g->ReadPixel(0, 0), FrameColor(2));

  // Rows 12 to 17 lie inside frame 2 (rows 10 to 19), giving a 10 x 6 image of one colour.
  IRECT part(0, 12, 10, 18);
  IBitmap cropped = g->MakeCroppedBitmap(&frames, &part);
  ASSERT_NE(cropped.mImage, nullptr);
  EXPECT_EQ(cropped.mWidth, 10);
  EXPECT_EQ(cropped.mHeight, 6);
  Clear();
  IRECT d(0, 0, 10, 6);
  g->DrawBitmap(&cropped, &d, 0, 0);
  EXPECT_EQ(g->ReadPixel(9, 5), FrameColor(2));

  IRECT outside(100, 100, 120, 120);
  // A crop wholly outside the image, a zero width and a null source all return no image.
  EXPECT_EQ(g->MakeCroppedBitmap(&frames, &outside).mImage, nullptr);
  EXPECT_EQ(g->MakeScaledBitmap(&frames, 0, 10).mImage, nullptr);
  EXPECT_EQ(g->MakeScaledBitmap(nullptr, 10, 10).mImage, nullptr);
  // Only the successful scale and crop added cache entries; the three failures added none.
  EXPECT_EQ(BitmapCache::NEntries(), before + 2);
}

TEST_F(EditorFixture, RotatedBlits)
{
  // A 10 x 20 image: top half frame 1, bottom half frame 2.
  IBitmap b = Frames(10, 10, 2);
  // Centred on (50, 50), the 10 x 20 image spans y 40 to 60, so y 44 is in its top half and y 56
  // in its bottom half.
  const struct { double angle; int topX, topY, bottomX, bottomY; } kCases[] = {
    { 0.0, 50, 44, 50, 56 },          // upright about (50, 50)
    { M_PI, 50, 56, 50, 44 },         // upside down
    { M_PI / 2, 56, 50, 44, 50 },     // a quarter turn clockwise: the top points right
  };
  for (const auto& c : kCases)
  {
    Clear();
    ASSERT_TRUE(g->BlitRotated(&b, 50, 50, c.angle));
    EXPECT_EQ(g->ReadPixel(c.topX, c.topY), FrameColor(1)) << c.angle;
    EXPECT_EQ(g->ReadPixel(c.bottomX, c.bottomY), FrameColor(2)) << c.angle;
  }
  // Turned about a point 10 below the centre: half a turn puts the image below.
  Clear();
  // The pivot is (50, 60); half a turn about it carries the centre to (50, 70), leaving (50, 45)
  // empty.
  g->BlitRotated(&b, 50, 50, M_PI, 10);
  EXPECT_EQ(g->ReadPixel(50, 70), FrameColor(1));
  EXPECT_EQ(g->ReadPixel(50, 45), kBlack);
  // A NaN angle is accepted and still returns true.
  EXPECT_TRUE(g->BlitRotated(&b, 50, 50, NAN));

  // Base, mask added, top over it.
  IBitmap base = Frames(20, 20, 1), mask = Frames(20, 20, 1), top = Frames(4, 4, 2);
  Clear();
  ASSERT_TRUE(g->BlitRotatedWithMask(&base, &mask, &top, 100, 100, 0.0));
  const IColor c1 = FrameColor(1);
  // Adding the mask doubles each channel of frame 1's colour, capped at 255.
  const IColor doubled(255, std::min(255, 2 * c1.R), std::min(255, 2 * c1.G), std::min(255, 2 * c1.B));
  EXPECT_EQ(g->ReadPixel(101, 101), doubled);
  EXPECT_EQ(g->ReadPixel(110, 108), FrameColor(1));  // top image, upper half
  EXPECT_EQ(g->ReadPixel(110, 111), FrameColor(2));  // lower half
  Clear();
  // The test expects 180.0 here to swap the top image's halves.
  g->BlitRotatedWithMask(&base, &mask, &top, 100, 100, 180.0);
  EXPECT_EQ(g->ReadPixel(110, 108), FrameColor(2));
  // Clipped to the area being drawn.
  Clear();
  g->mDrawArea = IRECT(0, 0, 105, 150);
  g->BlitRotatedWithMask(&base, &mask, &top, 100, 100, 0.0);
  // With the draw area ending at x = 105, only columns 100 to 104 of the base's 20 rows remain: 5
  // * 20 = 100.
  EXPECT_EQ(Painted(g), 5 * 20);
}

TEST_F(EditorFixture, ClampAndValueFromPlug)
{
  // a and b share parameter 0, while other is bound to parameter 1.
  auto* a = new IFaderControl(&plug, 0, 0, 50, 0, nullptr);
  auto* b = new IFaderControl(&plug, 0, 0, 50, 0, nullptr);
  auto* other = new IFaderControl(&plug, 0, 0, 50, 1, nullptr);
  g->AttachControl(a);
  g->AttachControl(b);
  g->AttachControl(other);
  // With normalized false the bounds are plain parameter values: -30 maps to (-30 + 60) / 60 = 0.5
  // and 0 to 1.0, set on each control of parameter 0 and on none other.
  g->SetControlClampFromPlug(0, -30.0, 0.0, false);  // Threshold -60..0 dB
  for (IControl* c : { (IControl*) a, (IControl*) b })
  {
    EXPECT_DOUBLE_EQ(c->mClampMin, 0.5);
    EXPECT_DOUBLE_EQ(c->mClampMax, 1.0);
  }
  EXPECT_EQ(other->mClampMin, 0.0);
  // With normalized true the bounds pass through unchanged.
  g->SetControlClampFromPlug(0, 0.25, 0.75, true);
  EXPECT_EQ(a->mClampMin, 0.25);
  // A NaN bound leaves the earlier clamp in place.
  g->SetControlClampFromPlug(0, NAN, 0.75, true);
  EXPECT_EQ(a->mClampMin, 0.25);
  a->mValue = 0.0;
  // SetDirty pulls the value back into the clamp, from 0.0 up to 0.25.
  a->SetDirty(false);
  EXPECT_EQ(a->mValue, 0.25);

  // The index is the control's position among attached controls: 2 is other, the third attached,
  // not parameter 2.
  g->SetControlValueFromPlug(2, 0.6);
  EXPECT_DOUBLE_EQ(other->mValue, 0.6);
  // Indexes past either end must be tolerated.
  g->SetControlValueFromPlug(99, 0.6);
  g->SetControlValueFromPlug(-1, 0.6);
}

TEST_F(EditorFixture, WheelDispatch)
{
  IBitmap handle = Frames(10, 20, 1);
  auto* fader = new IFaderControl(&plug, 10, 10, 100, 0, &handle, kKnobHorizontal);
  g->AttachControl(fader);
  fader->mValue = 0.5;
  // (150, 140) misses the fader, so the plug-in hears nothing.
  g->DispatchWheel(150, 140, nullptr, 3);  // no control there
  EXPECT_TRUE(plug.mCalls.empty());
  g->DispatchWheel(50, 20, nullptr, 3);
  // Three wheel steps move the value from 0.5 to 0.53, 0.01 each, bracketed by begin and end for
  // parameter 0.
  EXPECT_EQ(plug.mCalls, (Strings { "begin 0", "change 0 0.53", "end 0" }));
}

TEST_F(EditorFixture, KeyReceiverOwnership)
{
  bool firstGone = false, secondGone = false, listedGone = false;
  auto* first = new DeleteFlagControl(&plug, &firstGone);
  auto* second = new DeleteFlagControl(&plug, &secondGone);
  auto* listed = new DeleteFlagControl(&plug, &listedGone);
  g->AttachControl(listed);

  // A key receiver that is not attached is deleted once another replaces it.
  g->SetKeyReceiver(first);
  g->SetKeyReceiver(first);  // the same one again is kept
  EXPECT_FALSE(firstGone);
  g->SetKeyReceiver(second);
  EXPECT_TRUE(firstGone);
  // Handing over to listed deletes second; listed itself is attached, so clearing with nullptr
  // below leaves it alive.
  g->SetKeyReceiver(listed);
  EXPECT_TRUE(secondGone);
  g->SetKeyReceiver(nullptr);
  EXPECT_FALSE(listedGone);
  EXPECT_EQ(g->mKeyReceiver, nullptr);
  g->SetKeyReceiver(listed);  // freed once, with the editor's controls
}
