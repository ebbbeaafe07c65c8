// The headless editor form: embedded images, the frame pump, PNG output,
// scripted platform answers and a golden-image scene.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include "graphics/IBitmapControl.h"
#include "graphics/headless/EmbeddedResources.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "platform/lice/lice.h"
#include "tests/graphics/GoldenImage.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

// Embedded at build time from data/rgb-frames.png: three 6 x 4 frames, red,
// green, blue, each with a half-transparent last row.
constexpr int kFramesResource = 7001;

// Draws a frame of lines and a caption, as a meter or scope would.
class SceneControl : public IControl
{
public:
  // No parameter; the half-strength alpha blend is the one Draw hands to each line.
  SceneControl(IPlugBase* plug, IRECT r) : IControl(plug, r, -1, IChannelBlend(kBlendAlpha, 0.5f)) {}
  bool Draw(IGraphics* g) override
  {
    // IColor takes alpha first, so the first colour is opaque yellow.
    const IColor yellow(255, 255, 255, 0), white(255, 255, 255, 255);
    g->DrawRect(&white, &mRect);
    // Eight antialiased lines, each 9 pixels wide and starting 10 pixels apart, whose upper ends
    // drop 3 pixels per line.
    for (int i = 0; i < 8; ++i)
      g->DrawLine(&yellow, (float) mRect.L + i * 10, (float) mRect.B - 2, (float) mRect.L + i * 10 + 9,
                  (float) mRect.T + 4 + i * 3, &mBlend, true);
    IText text(12, &white, "Arial");
    // A 16-pixel band just below the control: for bottom 50 it spans 52 to 68, inside the masked
    // rows of the golden test.
    IRECT caption(mRect.L, mRect.B + 2, mRect.R, mRect.B + 18);
    return g->DrawIText(&text, "Gain 3.0 dB", &caption);
  }
};

} // namespace

TEST(Headless, EmbeddedImageDecodesByResourceId)
{
  RecordingPlug plug;
  IGraphicsHeadless g(&plug, 10, 10);
  std::unique_ptr<LICE_IBitmap> img(g.LoadBitmapResource(kFramesResource, "whatever.png"));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->getWidth(), 6);
  // The three 6 x 4 frames are stacked vertically, so row 4 starts the green frame and (5, 11) is
  // the blue frame's half-transparent last row.
  EXPECT_EQ(img->getHeight(), 12);
  EXPECT_EQ(PixelAt(img.get(), 0, 4), LICE_RGBA(0, 255, 0, 255));
  EXPECT_EQ(PixelAt(img.get(), 5, 11), LICE_RGBA(0, 0, 255, 128));
  EXPECT_EQ(g.LoadBitmapResource(7999, "none.png"), nullptr);

  const unsigned char junk[] = "not a png, just bytes";
  EmbeddedResources::Add(7998, junk, sizeof(junk));
  // Bytes registered under an id but not decodable as PNG also give null.
  EXPECT_EQ(g.LoadBitmapResource(7998, "junk.png"), nullptr);
}

TEST(Headless, NeutralAndScriptedPlatformAnswers)
{
  RecordingPlug plug;
  IGraphicsHeadless g(&plug, 10, 10);
  int parent = 0;
  EXPECT_EQ(g.GetWindow(), nullptr);
  EXPECT_NE(g.OpenWindow(&parent), nullptr);
  EXPECT_TRUE(g.IsWindowOpen());
  g.CloseWindow();
  EXPECT_FALSE(g.IsWindowOpen());
  // Only the call with a parent is recorded.
  EXPECT_EQ(g.OpenWindow(nullptr, nullptr, 1, 2), nullptr);
  ASSERT_EQ(g.mOpenParents.size(), 1u);

  IPopupMenu menu;
  menu.AddItem("one");
  menu.AddItem("two", IPopupMenuItem::kItemChecked);
  IRECT area(1, 2, 3, 4);
  // An empty choice queue returns null; a valid queued index selects that item and returns the
  // menu; the out-of-range index 5 returns null again.
  EXPECT_EQ(g.CreateIPopupMenu(&menu, &area), nullptr);  // nothing scripted: nothing chosen
  g.QueueMenuChoice(1);
  g.QueueMenuChoice(5);  // not an item
  EXPECT_EQ(g.CreateIPopupMenu(&menu, &area), &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 1);
  EXPECT_EQ(g.CreateIPopupMenu(&menu, &area), nullptr);
  // Every menu request is recorded, chosen or not.
  ASSERT_EQ(g.mMenuCalls.size(), 3u);
  EXPECT_EQ(g.mMenuCalls[0].items, (std::vector<std::string> { "one", "two" }));
  EXPECT_EQ(g.mMenuCalls[0].flags[1], (int) IPopupMenuItem::kItemChecked);
  EXPECT_EQ(g.mMenuCalls[0].area, area);

  g.SetMessageReply(6);
  EXPECT_EQ(g.ShowMessage("text", "caption", 4), 6);
  ASSERT_EQ(g.mMessageCalls.size(), 1u);
  EXPECT_EQ(g.mMessageCalls[0].caption, "caption");

  CountingControl ctl(&plug, IRECT(0, 0, 5, 5), 1);
  g.CreateTextEntry(&ctl, &ctl.mText, &area, "3.14", plug.GetParam(1));
  ASSERT_EQ(g.mTextEntryCalls.size(), 1u);
  EXPECT_EQ(g.mTextEntryCalls[0].control, &ctl);
  EXPECT_EQ(g.mTextEntryCalls[0].initialText, "3.14");

  WDL_String s("x");
  g.GetPluginFolder(&s);
  // Platform queries answer neutrally: an emptied folder string and failure for clipboard, URL and
  // colour requests.
  EXPECT_STREQ(s.Get(), "");
  EXPECT_FALSE(g.GetClipboardText(&s));
  EXPECT_FALSE(g.OpenURL("http://example.invalid", "t", "c", "e"));
  IColor c;
  EXPECT_FALSE(g.AskForColor(&c, "colour"));
}

TEST(Headless, PumpDrawsTheDirtyAreaAndWritesThePicture)
{
  RecordingPlug plug;
  IGraphicsHeadless g(&plug, 40, 30);
  // The draw bitmaps must exist before anything is pumped into them.
  g.CreateDrawBitmaps();
  RegisterCoordinatePNG(7002, 40, 30, 9);
  g.AttachBackground(7002, "bkg.png");
  IBitmap frames = g.LoadBitmap(kFramesResource, "rgb-frames.png", 3);
  // Three frames on parameter 1: value 0 shows red, 0.5 green, 1 blue.
  auto* sw = new IBitmapControl(&plug, 20, 10, 1, &frames, kBlendAlpha);
  g.AttachControl(sw);

  IRECT drawn;
  // The first pump redraws the whole 40 x 30 editor; a second one finds nothing dirty and returns
  // false.
  ASSERT_TRUE(g.PumpFrame(&drawn));
  EXPECT_EQ(drawn, IRECT(0, 0, 40, 30));
  EXPECT_FALSE(g.PumpFrame());
  EXPECT_EQ(PixelAt(g.GetDrawBitmap(), 20, 10), LICE_RGBA(255, 0, 0, 255));

  g.SetParameterFromPlug(1, 1.0, true);  // first push: the default
  g.SetParameterFromPlug(1, 0.5, true);
  ASSERT_TRUE(g.PumpFrame(&drawn));
  // Only the control's 6 x 4 frame area is dirty after the value change.
  EXPECT_EQ(drawn, IRECT(20, 10, 26, 14));
  EXPECT_EQ(PixelAt(g.GetDrawBitmap(), 20, 10), LICE_RGBA(0, 255, 0, 255));
  // Half-transparent row over the background pixel (20, 13, 9).
  {
    const LICE_pixel p = PixelAt(g.GetDrawBitmap(), 20, 13);
    EXPECT_NEAR(LICE_GETR(p), 10, 1);
    EXPECT_NEAR(LICE_GETG(p), 134, 1);
    EXPECT_NEAR(LICE_GETB(p), 4, 1);
  }
  // The last copy to the window covers exactly the redrawn area.
  EXPECT_EQ(g.mCopies.back(), drawn);

  const std::string path = TempPath("headless.png");
  ASSERT_TRUE(g.WritePNG(path.c_str()));
  std::unique_ptr<LICE_IBitmap> back(LICE_LoadPNG(path.c_str()));
  ASSERT_TRUE(back);
  GoldenOptions exact;
  exact.channelTolerance = 0;
  // With tolerance 0 the PNG round trip must be pixel exact.
  const GoldenStats st = CompareImages(back.get(), g.GetDrawBitmap(), exact);
  EXPECT_TRUE(st.sizeMatches);
  EXPECT_EQ(st.differing, 0);
  std::remove(path.c_str());
}

TEST(Headless, EditorSceneMatchesTheGoldenImage)
{
  RecordingPlug plug;
  IGraphicsHeadless g(&plug, 120, 80);
  g.CreateDrawBitmaps();
  RegisterCoordinatePNG(7003, 120, 80, 40);
  g.AttachBackground(7003, "bkg.png");
  IBitmap frames = g.LoadBitmap(kFramesResource, "rgb-frames.png", 3);
  auto* sw = new IBitmapControl(&plug, 100, 6, 0, &frames, kBlendAlpha);
  g.AttachControl(sw);
  // Set directly, bypassing the parameter, to show the last (blue) frame.
  sw->mValue = 1.0;
  g.AttachControl(new SceneControl(&plug, IRECT(10, 10, 90, 50)));
  ASSERT_TRUE(g.PumpFrame());

  GoldenOptions opts;
  opts.masks.push_back(IRECT(0, 51, 120, 80));  // the caption's text
  opts.maxDifferingShare = 0.001;  // an x87 build may round a line pixel the other way
  // In update mode this rewrites the golden file and passes.
  const GoldenResult r = CompareWithGolden(g.GetDrawBitmap(), ORV_GRAPHICS_TEST_DIR "/golden/editor-scene.png", opts);
  EXPECT_TRUE(r.passed) << r.message;
}

TEST(GoldenImage, ToleranceShareAndMasks)
{
  LICE_MemBitmap a(10, 10), b(10, 10);
  for (int i = 0; i < 100; ++i) a.getBits()[i] = b.getBits()[i] = LICE_RGBA(100, 100, 100, 255);
  b.getBits()[0] = LICE_RGBA(102, 100, 100, 255);  // within 2
  // Pixel 55, at (5, 5), differs by 60 in green.
  b.getBits()[55] = LICE_RGBA(100, 160, 100, 255);

  struct Case { int tol; std::vector<IRECT> masks; long compared, differing; };
  // Tolerance 2 counts only pixel 55; tolerance 1 also pixel 0; tolerance 60 neither. Masking (5,
  // 5) removes pixel 55; masking rows 0 to 4 removes 50 pixels including pixel 0 but leaves pixel
  // 55.
  const Case cases[] = {
    { 2, {}, 100, 1 },
    { 1, {}, 100, 2 },
    { 60, {}, 100, 0 },
    { 2, { IRECT(5, 5, 6, 6) }, 99, 0 },          // masks (5, 5)
    { 2, { IRECT(0, 0, 10, 5) }, 50, 1 },
  };
  for (const Case& c : cases)
  {
    GoldenOptions o;
    o.channelTolerance = c.tol;
    o.masks = c.masks;
    LICE_MemBitmap diff;
    const GoldenStats s = CompareImages(&a, &b, o, &diff);
    EXPECT_EQ(s.compared, c.compared);
    EXPECT_EQ(s.differing, c.differing);
    // The default-sized diff is resized to the compared images.
    EXPECT_EQ(diff.getWidth(), 10);
  }
  LICE_MemBitmap small(5, 5);
  // A size mismatch returns at once with nothing compared.
  EXPECT_FALSE(CompareImages(&a, &small, GoldenOptions()).sizeMatches);
}

#ifndef _WIN32
// Uses the POSIX setenv and unsetenv.
TEST(GoldenImage, FailureWritesTheDifferenceAndAShareMayDiffer)
{
  LICE_MemBitmap a(10, 10), b(10, 10);
  for (int i = 0; i < 100; ++i) a.getBits()[i] = b.getBits()[i] = LICE_RGBA(0, 0, 0, 255);
  // One white pixel at (9, 0), so 1 of 100 differs.
  b.getBits()[9] = LICE_RGBA(255, 255, 255, 255);
  const std::string dir = ::testing::TempDir();
  const std::string golden = TempPath("golden-test.png");
  ASSERT_TRUE(LICE_WritePNG(golden.c_str(), &a));
  const char* update = std::getenv("ORV_UPDATE_GOLDEN");
  // In update mode the comparison would overwrite the golden file and pass.
  if (update && *update && std::string(update) != "0") GTEST_SKIP() << "golden files are being written";

  // Failure output goes to the temporary directory.
  setenv("ORV_GOLDEN_OUT_DIR", dir.c_str(), 1);
  GoldenResult r = CompareWithGolden(&b, golden);
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("1 of 100"), std::string::npos) << r.message;
  std::unique_ptr<LICE_IBitmap> diff(LICE_LoadPNG(TempPath("golden-test.diff.png").c_str()));
  ASSERT_TRUE(diff);
  // The differing pixel is painted red in the diff.
  EXPECT_EQ(PixelAt(diff.get(), 9, 0), LICE_RGBA(255, 0, 0, 255));

  GoldenOptions lenient;
  lenient.maxDifferingShare = 0.01;
  // 1 of 100 is 0.01, within the 0.01 limit.
  EXPECT_TRUE(CompareWithGolden(&b, golden, lenient).passed);
  // A missing golden file fails with a message.
  EXPECT_FALSE(CompareWithGolden(&b, TempPath("no-such-golden.png")).passed);
  unsetenv("ORV_GOLDEN_OUT_DIR");
  for (const char* f : { "golden-test.png", "golden-test.diff.png", "golden-test.actual.png" })
    std::remove(TempPath(f).c_str());
}
#endif
