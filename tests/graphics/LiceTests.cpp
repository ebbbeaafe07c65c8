// The LICE layer: blend arithmetic, blit clipping, lines, PNG files, fonts.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/lice/LICE_PNGBitmap.h"
#include "platform/lice/lice.h"
#include "tests/graphics/TestSupport.h"

namespace {

void ExpectNear(LICE_pixel got, LICE_pixel want, int tol, const char* what)
{
  EXPECT_NEAR(LICE_GETR(got), LICE_GETR(want), tol) << what;
  EXPECT_NEAR(LICE_GETG(got), LICE_GETG(want), tol) << what;
  EXPECT_NEAR(LICE_GETB(got), LICE_GETB(want), tol) << what;
}

} // namespace

TEST(LiceBlend, ModesAndOpacityWithinOne)
{
  const int alpha = LICE_BLIT_USE_ALPHA;
  struct Case
  {
    const char* what;
    LICE_pixel dest, src;
    float opacity;
    int mode;
    LICE_pixel want;  // R, G, B checked within 1
  };
  const Case cases[] = {
    // copy ignores the source alpha; half opacity averages
    { "copy", LICE_RGBA(16, 32, 48, 255), LICE_RGBA(192, 160, 112, 128), 1.0f, 0, LICE_RGBA(192, 160, 112, 128) },
    { "copy 0.5", LICE_RGBA(16, 32, 48, 255), LICE_RGBA(192, 160, 112, 128), 0.5f, 0, LICE_RGBA(104, 96, 80, 0) },
    // alpha: 128/255 of (255, 100, 50) over black
    { "alpha a128", LICE_RGBA(0, 0, 0, 255), LICE_RGBA(255, 100, 50, 128), 1.0f, alpha, LICE_RGBA(128, 50, 25, 0) },
    { "alpha op 0.5", LICE_RGBA(200, 200, 200, 255), LICE_RGBA(0, 0, 0, 255), 0.5f, alpha, LICE_RGBA(100, 100, 100, 0) },
    { "alpha a0", LICE_RGBA(1, 2, 3, 255), LICE_RGBA(255, 255, 255, 0), 1.0f, alpha, LICE_RGBA(1, 2, 3, 0) },
    // add clamps at 255; weighted by the source alpha
    { "add", LICE_RGBA(100, 200, 50, 255), LICE_RGBA(100, 100, 100, 255), 1.0f, 1 | alpha, LICE_RGBA(200, 255, 150, 0) },
    { "add a128", LICE_RGBA(100, 200, 50, 255), LICE_RGBA(100, 100, 100, 128), 1.0f, 1 | alpha, LICE_RGBA(150, 250, 100, 0) },
    // dodge: d * 255 / (255 - s); s 255 saturates; d 0 stays 0
    { "dodge", LICE_RGBA(100, 100, 0, 255), LICE_RGBA(128, 255, 200, 255), 1.0f, 2 | alpha, LICE_RGBA(201, 255, 0, 0) },
    { "dodge a128", LICE_RGBA(100, 100, 0, 255), LICE_RGBA(128, 255, 200, 128), 1.0f, 2 | alpha, LICE_RGBA(151, 178, 0, 0) },
    { "opacity 0", LICE_RGBA(9, 8, 7, 255), LICE_RGBA(255, 255, 255, 255), 0.0f, alpha, LICE_RGBA(9, 8, 7, 0) },
  };
  for (const Case& c : cases) ExpectNear(LICE_BlendPixel(c.dest, c.src, c.opacity, c.mode), c.want, 1, c.what);
  // A full-opacity copy is exact, alpha channel included.
  EXPECT_EQ(LICE_BlendPixel(cases[0].dest, cases[0].src, 1.0f, 0), cases[0].src);
}

TEST(LiceBlit, ClipsToSourceAndDestination)
{
  LICE_MemBitmap src(8, 8), dest(6, 6);
  FillWithCoordinates(&src, 7);
  struct Case
  {
    LICE_RECT srcRect;
    int dx, dy;
    int firstDestX, firstDestY;  // first touched destination pixel
    int firstSrcX, firstSrcY;    // the source pixel found there
    int w, h;                    // touched area
  };
  const Case cases[] = {
    { { 1, 2, 4, 5 }, 1, 1, 1, 1, 1, 2, 3, 3 },
    { { 1, 1, 3, 3 }, -1, 0, 0, 0, 2, 1, 1, 2 },    // left part falls off the destination
    { { -2, 0, 2, 2 }, 0, 0, 2, 0, 0, 0, 2, 2 },    // left part outside the source moves the destination
    { { 6, 6, 10, 10 }, 4, 4, 4, 4, 6, 6, 2, 2 },   // clipped by both right edges
    { { 0, 0, 3, 3 }, 7, 0, 0, 0, 0, 0, 0, 0 },     // entirely outside the destination
  };
  for (const Case& c : cases)
  {
    for (int i = 0; i < 36; ++i) dest.getBits()[i] = 0;
    LICE_Blit(&dest, &src, c.dx, c.dy, &c.srcRect, 1.0f, LICE_BLIT_MODE_COPY);
    int touched = 0;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
      {
        const LICE_pixel p = PixelAt(&dest, x, y);
        if (!p) continue;
        ++touched;
        EXPECT_EQ(p, PixelAt(&src, c.firstSrcX + x - c.firstDestX, c.firstSrcY + y - c.firstDestY));
      }
    EXPECT_EQ(touched, c.w * c.h) << "srcrect left " << c.srcRect.left << " dx " << c.dx;
    if (c.w)
    {
      EXPECT_NE(PixelAt(&dest, c.firstDestX, c.firstDestY), 0u);
    }
  }
}

TEST(LiceLine, PlainLinesIncludeBothEndsAndClip)
{
  LICE_MemBitmap bm(10, 10);
  const LICE_pixel white = LICE_RGBA(255, 255, 255, 255);
  LICE_Line(&bm, 1, 1, 8, 4, white, 1.0f, 0, false);
  EXPECT_EQ(PixelAt(&bm, 1, 1), white);
  EXPECT_EQ(PixelAt(&bm, 8, 4), white);
  int n = 0;
  for (int i = 0; i < 100; ++i) n += bm.getBits()[i] == white;
  EXPECT_EQ(n, 8);  // one pixel per column of the major axis

  // Far-away end points cost nothing and draw only the visible part.
  LICE_MemBitmap bm2(10, 10);
  LICE_Line(&bm2, -1000000000, 5, 1000000000, 5, white, 1.0f, 0, false);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(PixelAt(&bm2, x, 5), white);
  LICE_Line(&bm2, 3, -50, 3, 50, white, 1.0f, 0, false);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(PixelAt(&bm2, 3, y), white);
}

TEST(LiceLine, AntialiasedCoverageSumsToOnePerColumn)
{
  LICE_MemBitmap bm(20, 10);
  // Slope 1/4: every column splits one unit of coverage over two rows.
  LICE_Line(&bm, 0, 0, 16, 4, LICE_RGBA(255, 255, 255, 255), 1.0f, 0, true);
  for (int x = 0; x <= 16; ++x)
  {
    int sum = 0;
    for (int y = 0; y < 10; ++y) sum += LICE_GETR(PixelAt(&bm, x, y));
    EXPECT_NEAR(sum, 255, 2) << "column " << x;
  }
  EXPECT_EQ(LICE_GETR(PixelAt(&bm, 2, 0)), 128);  // y is 0.5 at x 2: half on row 0, half on row 1
  EXPECT_EQ(LICE_GETR(PixelAt(&bm, 16, 4)), 255);
}

namespace {

// Source-alpha blend of one pixel at weight w (0..256), channel by channel:
// (s * w' + d * (256 - w') + 128) >> 8 with w' = (source alpha * w + 127) / 255,
// the alpha channel mixed toward 255.
LICE_pixel AlphaMix(LICE_pixel d, LICE_pixel s, int w)
{
  const int wa = (LICE_GETA(s) * w + 127) / 255;
  if (wa <= 0) return d;
  auto mix = [wa](int dc, int sc) { return (sc * wa + dc * (256 - wa) + 128) >> 8; };
  return LICE_RGBA(mix(LICE_GETR(d), LICE_GETR(s)), mix(LICE_GETG(d), LICE_GETG(s)),
                   mix(LICE_GETB(d), LICE_GETB(s)), mix(LICE_GETA(d), 255));
}

long long FloorDiv(long long n, long long d)
{
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

} // namespace

// Every pixel of an antialiased line against its exact coverage: along the
// major axis a the minor coordinate b = b1 + (a - a1) * db / da splits the
// weight w into floor(w * (1 - frac(b)) + 1/2) on floor(b) and the rest on
// the pixel after it. A clip rectangle keeps exactly the pixels inside it.
TEST(LiceLine, AntialiasedPixelsMatchTheExactCoverage)
{
  struct Case
  {
    int x1, y1, x2, y2;
  };
  std::vector<Case> cases = {
    { 2, 20, 60, 20 },     // flat
    { 0, 5, 63, 17 },      // shallow, down
    { 63, 17, 0, 5 },      // the same from the other end
    { 10, 0, 13, 39 },     // steep, down
    { 13, 39, 10, 0 },     // steep, up
    { 30, 30, 31, 2 },     // one column over most of the height
    { 7, 7, 7, 7 },        // a single point
    { 5, 9, 25, 29 },      // diagonal
    { -20, 35, 80, -7 },   // both ends outside, crossing
    { 40, -300, 42, 300 }, // steep, far beyond both edges
    { 3, 38, 70, 41 },     // minor axis leaving at the bottom
    { 62, 1, 90, -3 },     // minor axis leaving at the top and right
    { 50, 39, 20, 0 },     // steep, leaning left, rows in blocks and a remainder
    { 1, 0, 35, 39 },      // steep, near the diagonal
    { 33, 2, 32, 37 },     // steep, one column to the left
  };
  // Steep segments a few columns wide, as a trace draws them, both ways:
  // lengths around the eight-row blocks, so the near column and the near
  // weight step over block edges at every phase.
  for (int dx : { -3, -2, -1, 1, 2, 3 })
    for (int dy : { 8, 9, 13, 16, 17, 24, 31, 39 })
    {
      cases.push_back({ 30, 0, 30 + dx, dy });
      cases.push_back({ 30 + dx, dy, 30, 0 });
    }
  const LICE_pixel colours[] = { LICE_RGBA(220, 220, 220, 255), LICE_RGBA(255, 255, 0, 100) };
  const float opacities[] = { 1.0f, 0.5f, 0.3f };
  const LICE_pixel ground = LICE_RGBA(40, 60, 80, 255);
  const int W = 64, H = 40;
  for (const Case& c : cases)
    for (LICE_pixel colour : colours)
      for (float opacity : opacities)
      {
        LICE_MemBitmap got(W, H), want(W, H);
        for (int i = 0; i < W * H; ++i) got.getBits()[i] = want.getBits()[i] = ground;
        LICE_Line(&got, c.x1, c.y1, c.x2, c.y2, colour, opacity, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA, true);

        const int w = (int) (opacity * 256.0f + 0.5f) > 256 ? 256 : (int) (opacity * 256.0f + 0.5f);
        const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
        const long long a1 = steep ? c.y1 : c.x1, a2 = steep ? c.y2 : c.x2, b1 = steep ? c.x1 : c.y1;
        long long da = steep ? c.y2 - c.y1 : c.x2 - c.x1, db = steep ? c.x2 - c.x1 : c.y2 - c.y1;
        if (da < 0) { da = -da; db = -db; }
        if (da == 0) da = 1;
        auto plot = [&](long long a, long long b, int weight) {
          const long long x = steep ? b : a, y = steep ? a : b;
          if (x < 0 || y < 0 || x >= W || y >= H) return;
          LICE_pixel& p = want.getBits()[y * W + x];
          p = AlphaMix(p, colour, weight);
        };
        for (long long a = std::min(a1, a2); a <= std::max(a1, a2); ++a)
        {
          const long long n = (a - a1) * db;
          const long long fb = b1 + FloorDiv(n, da), r = n - FloorDiv(n, da) * da;
          const int wNear = (int) ((2 * w * (da - r) + da) / (2 * da));
          plot(a, fb, wNear);
          if (w - wNear > 0) plot(a, fb + 1, w - wNear);
        }
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x)
            ASSERT_EQ(PixelAt(&got, x, y), PixelAt(&want, x, y))
              << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " colour " << std::hex
              << colour << std::dec << " opacity " << opacity << " at " << x << "," << y;

        // With a clip rectangle: the same pixels inside it, none outside.
        LICE_RECT clip;
        clip.left = 9;
        clip.top = 4;
        clip.right = 41;
        clip.bottom = 31;
        for (bool aa : { true, false })
        {
          LICE_MemBitmap whole(W, H), clipped(W, H);
          for (int i = 0; i < W * H; ++i) whole.getBits()[i] = clipped.getBits()[i] = ground;
          const int mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;
          LICE_Line(&whole, c.x1, c.y1, c.x2, c.y2, colour, opacity, mode, aa);
          LICE_Line(&clipped, c.x1, c.y1, c.x2, c.y2, colour, opacity, mode, aa, &clip);
          for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
              const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
              ASSERT_EQ(PixelAt(&clipped, x, y), inside ? PixelAt(&whole, x, y) : ground)
                << "clipped line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " aa " << aa << " at "
                << x << "," << y;
            }
        }
      }
}

// The alpha blit's blend of partly transparent pixels, exactly, over a sweep
// of source alphas, colours and opacities.
TEST(LiceBlit, PartialAlphaIsTheChannelMixExactly)
{
  const LICE_pixel grounds[] = { LICE_RGBA(0, 0, 0, 255), LICE_RGBA(255, 255, 255, 0), LICE_RGBA(13, 140, 251, 77) };
  const float opacities[] = { 1.0f, 0.75f, 0.2f };
  for (LICE_pixel d : grounds)
    for (float opacity : opacities)
    {
      LICE_MemBitmap src(256, 4), dest(256, 4);
      for (int y = 0; y < 4; ++y)
        for (int a = 0; a < 256; ++a)
        {
          src.getBits()[y * 256 + a] = LICE_RGBA((a * 7 + y * 60) & 255, 255 - a, (a * 3 + 100 * y) & 255, a);
          dest.getBits()[y * 256 + a] = d;
        }
      LICE_Blit(&dest, &src, 0, 0, nullptr, opacity, LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA);
      const int w = (int) (opacity * 256.0f + 0.5f) > 256 ? 256 : (int) (opacity * 256.0f + 0.5f);
      for (int y = 0; y < 4; ++y)
        for (int a = 0; a < 256; ++a)
        {
          const LICE_pixel s = src.getBits()[y * 256 + a];
          const LICE_pixel want = (a == 255 && w == 256) ? s : AlphaMix(d, s, w);
          ASSERT_EQ(PixelAt(&dest, a, y), want) << "alpha " << a << " row " << y << " opacity " << opacity;
        }
    }
}

TEST(LiceRect, OutlineAndFill)
{
  LICE_MemBitmap bm(8, 8);
  const LICE_pixel c = LICE_RGBA(10, 20, 30, 255);
  LICE_DrawRect(&bm, 1, 2, 4, 3, c, 1.0f, 0);
  int n = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
    {
      const bool edge = x >= 1 && x <= 4 && y >= 2 && y <= 4 && (x == 1 || x == 4 || y == 2 || y == 4);
      EXPECT_EQ(PixelAt(&bm, x, y) == c, edge) << x << "," << y;
      n += PixelAt(&bm, x, y) == c;
    }
  EXPECT_EQ(n, 10);
  LICE_FillRect(&bm, -3, 6, 100, 100, c, 1.0f, 0);
  EXPECT_EQ(PixelAt(&bm, 0, 7), c);
  EXPECT_EQ(PixelAt(&bm, 7, 6), c);
}

TEST(LicePng, RoundTripKeepsEveryChannel)
{
  LICE_MemBitmap bm(7, 5);
  for (int i = 0; i < 35; ++i) bm.getBits()[i] = LICE_RGBA(i * 7, 255 - i, i * 3, 255 - i * 5);
  const std::vector<unsigned char> bytes = EncodePNG(bm);
  ASSERT_GT(bytes.size(), 8u);
  std::unique_ptr<LICE_IBitmap> back(LICE_LoadPNGFromMemory(bytes.data(), (int) bytes.size()));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getWidth(), 7);
  ASSERT_EQ(back->getHeight(), 5);
  for (int i = 0; i < 35; ++i) EXPECT_EQ(back->getBits()[i], bm.getBits()[i]) << i;

  // Into a given bitmap, which is resized.
  LICE_MemBitmap target(2, 2);
  EXPECT_EQ(LICE_LoadPNGFromMemory(bytes.data(), (int) bytes.size(), &target), &target);
  EXPECT_EQ(target.getWidth(), 7);

  // Without alpha every pixel is written opaque.
  const std::string path = TempPath("noalpha.png");
  ASSERT_TRUE(LICE_WritePNG(path.c_str(), &bm, false));
  std::unique_ptr<LICE_IBitmap> opaque(LICE_LoadPNG(path.c_str()));
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->getBits()[3], bm.getBits()[3] | 0xff000000u);
  std::remove(path.c_str());
}

TEST(LicePng, BadInputGivesNull)
{
  LICE_MemBitmap bm(4, 4);
  std::vector<unsigned char> bytes = EncodePNG(bm);
  ASSERT_FALSE(bytes.empty());
  const unsigned char junk[] = "this is not a PNG file at all";
  EXPECT_EQ(LICE_LoadPNGFromMemory(junk, sizeof(junk)), nullptr);
  EXPECT_EQ(LICE_LoadPNGFromMemory(bytes.data(), (int) bytes.size() / 2), nullptr);  // truncated
  EXPECT_EQ(LICE_LoadPNGFromMemory(nullptr, 100), nullptr);
  EXPECT_EQ(LICE_LoadPNGFromMemory(bytes.data(), 0), nullptr);
  EXPECT_EQ(LICE_LoadPNG("/nonexistent/orv.png"), nullptr);
  LICE_MemBitmap empty;
  EXPECT_FALSE(LICE_WritePNG(TempPath("empty.png").c_str(), &empty));
}

#ifndef _WIN32
TEST(LiceFont, ArialResolvesAndMeasuresConsistently)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 12, false, false, 0));
  EXPECT_NE(std::string(font.GetFilePath()).find("LiberationSans"), std::string::npos) << font.GetFilePath();

  LICE_RECT one, two;
  font.DrawText(nullptr, "abc", -1, &one, LICE_DT_CALCRECT);
  font.DrawText(nullptr, "abcabc", -1, &two, LICE_DT_CALCRECT);
  EXPECT_GT(one.right, 10);
  EXPECT_EQ(two.right, 2 * one.right);
  EXPECT_NEAR(one.bottom, 12, 1);  // the cell height
  LICE_RECT part;
  font.DrawText(nullptr, "abcabc", 3, &part, LICE_DT_CALCRECT);
  EXPECT_EQ(part.right, one.right);

  LICE_CachedFont bold;
  ASSERT_TRUE(bold.SetFromFace("Arial", 12, true, false, 0));
  EXPECT_NE(std::string(bold.GetFilePath()).find("Bold"), std::string::npos) << bold.GetFilePath();
}

// Columns and rows holding ink (any pixel darker than white).
static void InkExtent(const LICE_IBitmap& bm, int* l, int* r, int* t, int* b)
{
  *l = *t = 1 << 20;
  *r = *b = -1;
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x)
      if ((PixelAt(&bm, x, y) & 0xffffff) != 0xffffff)
      {
        if (x < *l) *l = x;
        if (x > *r) *r = x;
        if (y < *t) *t = y;
        if (y > *b) *b = y;
      }
}

TEST(LiceFont, DrawsInsideTheMeasuredBoxByAlignment)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 16, false, false, 0));
  font.SetTextColor(LICE_RGBA(0, 0, 0, 255));
  LICE_RECT ext;
  font.DrawText(nullptr, "Hello", -1, &ext, LICE_DT_CALCRECT);
  const int w = ext.right;
  struct Case { int flags; int boxLeft; };
  const Case cases[] = { { LICE_DT_LEFT, 10 }, { LICE_DT_CENTER, 10 + (100 - w) / 2 }, { LICE_DT_RIGHT, 110 - w } };
  for (const Case& c : cases)
  {
    LICE_MemBitmap bm(120, 40);
    LICE_FillRect(&bm, 0, 0, 120, 40, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
    LICE_RECT r { 10, 5, 110, 30 };
    font.DrawText(&bm, "Hello", -1, &r, c.flags);
    int l, rr, t, b;
    InkExtent(bm, &l, &rr, &t, &b);
    ASSERT_GE(rr, 0) << "no ink for flags " << c.flags;
    EXPECT_NEAR(l, c.boxLeft, 2) << c.flags;
    EXPECT_NEAR(rr, c.boxLeft + w - 1, 2) << c.flags;
    EXPECT_GE(t, 5);
    EXPECT_LE(b, 5 + 16);
  }
}

TEST(LiceFont, ClipsToTheRectangleUnlessNoClip)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 16, false, false, 2));
  for (int noclip = 0; noclip < 2; ++noclip)
  {
    LICE_MemBitmap bm(100, 30);
    LICE_FillRect(&bm, 0, 0, 100, 30, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
    LICE_RECT r { 10, 5, 20, 25 };  // narrower than the text
    font.DrawText(&bm, "WWWW", -1, &r, noclip ? LICE_DT_NOCLIP : 0);
    int l, rr, t, b;
    InkExtent(bm, &l, &rr, &t, &b);
    if (noclip)
    {
      EXPECT_GT(rr, 25);
    }
    else
    {
      EXPECT_LE(rr, 19);
    }
  }
}

TEST(LiceFont, ColourAlphaNeedsTheAlphaFlag)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 20, true, false, 1));  // not antialiased: full-coverage pixels
  font.SetTextColor(LICE_RGBA(0, 0, 0, 128));
  int darkest[2];
  for (int flag = 0; flag < 2; ++flag)
  {
    LICE_MemBitmap bm(60, 30);
    LICE_FillRect(&bm, 0, 0, 60, 30, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
    LICE_RECT r { 2, 2, 58, 28 };
    font.DrawText(&bm, "HH", -1, &r, flag ? LICE_DT_USEFGALPHA : 0);
    darkest[flag] = 255;
    for (int i = 0; i < 60 * 30; ++i)
      if (LICE_GETR(bm.getBits()[i]) < darkest[flag]) darkest[flag] = LICE_GETR(bm.getBits()[i]);
  }
  EXPECT_EQ(darkest[0], 0);
  EXPECT_NEAR(darkest[1], 127, 1);
}
#endif

// The size comes from the header alone; the pixels on first use equal a
// direct decode; broken data behind a good header draws as nothing.
TEST(LicePng, LazyBitmapDecodesOnFirstUse)
{
  LICE_MemBitmap bm(7, 5);
  for (int i = 0; i < 35; ++i) bm.getBits()[i] = LICE_RGBA(i * 7, 255 - i, i * 3, 255 - i * 5);
  std::vector<unsigned char> bytes = EncodePNG(bm);
  ASSERT_GT(bytes.size(), 33u);

  std::unique_ptr<LICE_PNGBitmap> lazy(LICE_PNGBitmap::FromMemory(bytes.data(), (int) bytes.size()));
  ASSERT_TRUE(lazy);
  EXPECT_EQ(lazy->getWidth(), 7);
  EXPECT_EQ(lazy->getHeight(), 5);
  EXPECT_FALSE(lazy->IsDecoded());
  const LICE_IBitmap& constView = *lazy;
  ASSERT_TRUE(constView.getBits());
  EXPECT_TRUE(lazy->IsDecoded());
  for (int i = 0; i < 35; ++i) EXPECT_EQ(lazy->getBits()[i], bm.getBits()[i]) << i;

  // Header intact, image data cut short.
  std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 40);
  std::unique_ptr<LICE_PNGBitmap> broken(LICE_PNGBitmap::FromMemory(cut.data(), (int) cut.size()));
  ASSERT_TRUE(broken);
  ASSERT_TRUE(broken->getBits());
  for (int i = 0; i < 35; ++i) EXPECT_EQ(broken->getBits()[i], 0u) << i;

  struct Bad
  {
    const char* what;
    int offset;
    unsigned char value;
  };
  const Bad bad[] = { { "signature", 1, 'Q' }, { "chunk length", 11, 12 }, { "chunk type", 12, 'X' },
                      { "zero width", 19, 0 },  { "huge height", 20, 0x7f } };
  for (const Bad& b : bad)
  {
    std::vector<unsigned char> copy = bytes;
    if (b.offset == 19) copy[16] = copy[17] = copy[18] = 0;
    copy[b.offset] = b.value;
    EXPECT_EQ(LICE_PNGBitmap::FromMemory(copy.data(), (int) copy.size()), nullptr) << b.what;
  }
  EXPECT_EQ(LICE_PNGBitmap::FromMemory(bytes.data(), 32), nullptr);
  EXPECT_EQ(LICE_PNGBitmap::FromMemory(nullptr, 100), nullptr);
}

// A window onto part of a bitmap: clipped to its parent, its origin the
// window's corner, and a line drawn across it changes only the parent's
// pixels inside the window.
TEST(LiceSubBitmap, WindowIsClippedToItsParent)
{
  struct Case
  {
    int x, y, w, h;
    int wantX, wantY, wantW, wantH;  // the window inside the 40 x 30 parent; 0 x 0 when none
  };
  const Case cases[] = {
    { 5, 4, 10, 8, 5, 4, 10, 8 },      // inside
    { -3, -2, 10, 8, 0, 0, 7, 6 },     // over the top-left corner
    { 35, 25, 10, 10, 35, 25, 5, 5 },  // over the bottom-right corner
    { 40, 0, 5, 5, 0, 0, 0, 0 },       // beside the parent
    { 5, 5, 0, 4, 0, 0, 0, 0 },        // empty
    { 2147483000, 0, 2000, 5, 0, 0, 0, 0 },  // corner beyond the int range
  };
  const LICE_pixel ground = LICE_RGBA(1, 2, 3, 255), ink = LICE_RGBA(250, 0, 0, 255);
  for (const Case& c : cases)
  {
    LICE_MemBitmap parent(40, 30);
    for (int i = 0; i < 40 * 30; ++i) parent.getBits()[i] = ground;
    LICE_SubBitmap window(&parent, c.x, c.y, c.w, c.h);
    EXPECT_EQ(window.getWidth(), c.wantW) << c.x << "," << c.y;
    EXPECT_EQ(window.getHeight(), c.wantH) << c.x << "," << c.y;
    if (!c.wantW)
    {
      EXPECT_EQ(window.getBits(), nullptr);
      continue;
    }
    EXPECT_EQ(window.getRowSpan(), 40);
    EXPECT_EQ(window.getBits(), parent.getBits() + c.wantY * 40 + c.wantX);
    LICE_Line(&window, -100, -90, 100, 110, ink, 1.0f, LICE_BLIT_MODE_COPY, false);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
      {
        const bool inside = x >= c.wantX && x < c.wantX + c.wantW && y >= c.wantY && y < c.wantY + c.wantH;
        // The line through the window's (x, y) with x - y = -10 in window coordinates.
        const bool onLine = inside && (x - c.wantX) - (y - c.wantY) == -10;
        EXPECT_EQ(PixelAt(&parent, x, y), onLine ? ink : ground) << "window " << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
  LICE_SubBitmap orphan(nullptr, 0, 0, 5, 5);
  EXPECT_EQ(orphan.getBits(), nullptr);
  EXPECT_EQ(orphan.getWidth(), 0);
}
