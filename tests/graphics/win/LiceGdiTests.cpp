// LICE's Windows back end: the back buffer as a DIB section with a device
// context, and text drawn through GDI fonts.
#include <gtest/gtest.h>

#include <string>

#include "platform/lice/lice.h"

TEST(LiceGdi, SysBitmapIsADibSharedWithItsDeviceContext)
{
  LICE_SysBitmap bm(40, 30);
  ASSERT_NE(bm.getDC(), nullptr);
  ASSERT_NE(bm.getBits(), nullptr);
  EXPECT_EQ(bm.getWidth(), 40);
  EXPECT_EQ(bm.getHeight(), 30);
  EXPECT_EQ(bm.getRowSpan(), 40);

  // Pixels written by LICE are what GDI reads, top row first, 0xAARRGGBB.
  bm.getBits()[3 * 40 + 5] = LICE_RGBA(0x12, 0x34, 0x56, 255);
  EXPECT_EQ(GetPixel(bm.getDC(), 5, 3), RGB(0x12, 0x34, 0x56));
  // And what GDI draws, LICE sees.
  SetPixel(bm.getDC(), 7, 20, RGB(0xab, 0xcd, 0xef));
  GdiFlush();
  EXPECT_EQ(bm.getBits()[20 * 40 + 7] & 0xffffff, 0xabcdefu);

  // A copy from its device context, as the window's paint does.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 40, 30);
  HGDIOBJ old = SelectObject(dc, target);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 40, 30, bm.getDC(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc, 5, 3), RGB(0x12, 0x34, 0x56));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(LiceGdi, SysBitmapResizes)
{
  struct Case { int w, h; bool ok; int gotW, gotH; } cases[] = {
    { 8, 4, true, 8, 4 }, { 800, 600, true, 800, 600 }, { 0, 10, true, 0, 0 }, { -1, 5, false, 0, 0 },
    { 40000, 2, false, 0, 0 },
  };
  for (const Case& c : cases)
  {
    LICE_SysBitmap bm;
    EXPECT_EQ(bm.resize(c.w, c.h), c.ok) << c.w << "x" << c.h;
    EXPECT_EQ(bm.getWidth(), c.gotW);
    EXPECT_EQ(bm.getHeight(), c.gotH);
    EXPECT_EQ(bm.getBits() != nullptr, c.gotW > 0);
  }
  LICE_SysBitmap bm(10, 10);
  ASSERT_TRUE(bm.resize(20, 5));
  bm.getBits()[20 * 5 - 1] = LICE_RGBA(1, 2, 3, 255);  // the last pixel is writable
  EXPECT_EQ(GetPixel(bm.getDC(), 19, 4), RGB(1, 2, 3));
}

// Columns and rows holding ink (any pixel other than white).
static void InkExtent(const LICE_IBitmap& bm, int* l, int* r, int* t, int* b)
{
  *l = *t = 1 << 20;
  *r = *b = -1;
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x)
      if ((bm.getBits()[y * bm.getRowSpan() + x] & 0xffffff) != 0xffffff)
      {
        if (x < *l) *l = x;
        if (x > *r) *r = x;
        if (y < *t) *t = y;
        if (y > *b) *b = y;
      }
}

TEST(LiceGdi, ArialMeasuresConsistently)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 12, false, false, 0));
  EXPECT_STRNE(font.GetFilePath(), "") << "no face resolved";
  LICE_RECT one, two, part;
  font.DrawText(nullptr, "abc", -1, &one, LICE_DT_CALCRECT);
  font.DrawText(nullptr, "abcabc", -1, &two, LICE_DT_CALCRECT);
  font.DrawText(nullptr, "abcabc", 3, &part, LICE_DT_CALCRECT);
  EXPECT_GT(one.right, 10);
  EXPECT_NEAR(two.right, 2 * one.right, 1);
  EXPECT_EQ(part.right, one.right);
  EXPECT_EQ(one.bottom, 12);  // the cell height asked for
  LICE_RECT empty;
  EXPECT_EQ(font.DrawText(nullptr, "", -1, &empty, LICE_DT_CALCRECT), 12);
  EXPECT_EQ(empty.right, 0);

  // Bold is wider; a refused size keeps no font.
  LICE_CachedFont bold;
  ASSERT_TRUE(bold.SetFromFace("Arial", 12, true, false, 0));
  LICE_RECT wide;
  bold.DrawText(nullptr, "abcabc", -1, &wide, LICE_DT_CALCRECT);
  EXPECT_GT(wide.right, two.right);
  LICE_CachedFont none;
  EXPECT_FALSE(none.SetFromFace("Arial", 0, false, false, 0));
  LICE_RECT r;
  EXPECT_EQ(none.DrawText(nullptr, "abc", -1, &r, LICE_DT_CALCRECT), 0);
}

TEST(LiceGdi, DrawsInsideTheMeasuredBoxByAlignment)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 16, false, false, 2));
  font.SetTextColor(LICE_RGBA(0, 0, 0, 255));
  LICE_RECT ext;
  font.DrawText(nullptr, "Hello", -1, &ext, LICE_DT_CALCRECT);
  const int w = ext.right;
  struct Case { int flags; int boxLeft; } cases[] = {
    { LICE_DT_LEFT, 10 }, { LICE_DT_CENTER, 10 + (100 - w) / 2 }, { LICE_DT_RIGHT, 110 - w },
  };
  for (const Case& c : cases)
  {
    for (int sys = 0; sys < 2; ++sys)  // memory bitmap and back buffer alike
    {
      LICE_MemBitmap mem(120, 40);
      LICE_SysBitmap dib(120, 40);
      LICE_IBitmap* bm = sys ? (LICE_IBitmap*) &dib : &mem;
      LICE_FillRect(bm, 0, 0, 120, 40, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
      LICE_RECT r { 10, 5, 110, 30 };
      font.DrawText(bm, "Hello", -1, &r, c.flags);
      int l, rr, t, b;
      InkExtent(*bm, &l, &rr, &t, &b);
      ASSERT_GE(rr, 0) << "no ink for flags " << c.flags;
      EXPECT_NEAR(l, c.boxLeft, 2) << c.flags;
      EXPECT_NEAR(rr, c.boxLeft + w - 1, 2) << c.flags;
      EXPECT_GE(t, 5);
      EXPECT_LE(b, 5 + 16);
    }
  }
}

TEST(LiceGdi, ColourAlphaAndClipping)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromFace("Arial", 16, true, false, 1));  // no antialiasing: full ink
  // The most inked pixel: its green shows the weight, its red the colour.
  struct Case { LICE_pixel color; int flags; int green, red; } cases[] = {
    { LICE_RGBA(200, 0, 0, 255), 0, 0, 200 },
    { LICE_RGBA(0, 0, 0, 128), 0, 0, 0 },                       // alpha ignored without the flag
    { LICE_RGBA(0, 0, 0, 128), LICE_DT_USEFGALPHA, 127, 127 },  // half way to white
  };
  for (const Case& c : cases)
  {
    LICE_MemBitmap bm(60, 30);
    LICE_FillRect(&bm, 0, 0, 60, 30, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
    font.SetTextColor(c.color);
    LICE_RECT r { 0, 0, 60, 30 };
    font.DrawText(&bm, "I", -1, &r, c.flags | LICE_DT_CENTER);
    LICE_pixel most = LICE_RGBA(255, 255, 255, 255);
    for (int i = 0; i < 60 * 30; ++i)
      if (LICE_GETG(bm.getBits()[i]) < LICE_GETG(most)) most = bm.getBits()[i];
    EXPECT_NEAR(LICE_GETG(most), c.green, 2) << std::hex << c.color;
    EXPECT_NEAR(LICE_GETR(most), c.red, 2) << std::hex << c.color;
  }
  for (int noclip = 0; noclip < 2; ++noclip)
  {
    LICE_MemBitmap bm(100, 30);
    LICE_FillRect(&bm, 0, 0, 100, 30, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
    font.SetTextColor(LICE_RGBA(0, 0, 0, 255));
    LICE_RECT r { 10, 5, 20, 25 };  // narrower than the text
    font.DrawText(&bm, "WWWW", -1, &r, noclip ? LICE_DT_NOCLIP : 0);
    int l, rr, t, b;
    InkExtent(bm, &l, &rr, &t, &b);
    ASSERT_GE(rr, 0);
    EXPECT_GE(l, 10);
    if (noclip)
      EXPECT_GT(rr, 30);
    else
      EXPECT_LT(rr, 20);
  }
}
