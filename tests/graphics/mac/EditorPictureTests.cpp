// The effect's editor drawn through the Mac path (back buffer, CoreGraphics
// image, context) gives the picture the headless editor draws.
#include <gtest/gtest.h>
#include <memory>
#include "effect/DravoltOrvandel.h"
#include "effect/EditorLayout.h"
#include "graphics/mac/IGraphicsCarbon.h"
#include "graphics/mac/IGraphicsCocoa_vDravoltOrvandel_rtas.h"
#include "graphics/mac/IGraphicsMac.h"
#include "platform/lice/LICE_IBitmap.h"
#include "platform/mac/MacStandIn.h"

namespace
{
// Fixture that draws a headless reference picture of the effect, then builds a second editor
// through IGraphicsMac with the same layout and parameter values; each test compares the image the
// Mac path draws with that reference.
class EditorPicture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Reset runs before anything is built, so no calls or settings left by another test reach this
    // one.
    MacStandIn::Reset();
    IPlugInstanceInfo info;
    fx = std::make_unique<DravoltOrvandel>(info);
    ASSERT_TRUE(fx);
    IGraphics* headless = fx->GetEditor();
    ASSERT_NE(headless, nullptr);
    // Every control is dirtied and the whole 800 x 600 area drawn, so the reference bitmap holds
    // the full editor.
    headless->SetAllControlsDirty();
    IRECT all(0, 0, 800, 600);
    headless->Draw(&all);
    expected = headless->GetDrawBitmap();

    mac = std::make_unique<IGraphicsMac>(fx.get(), 800, 600, 0);
    mac->mBundleIdentifier.Set("com.Dravolt.rtas.DravoltOrvandel");
    BuildEditorLayout(mac.get(), fx.get());
    mac->CreateDrawBitmaps();
    // Each normalized parameter is pushed into the Mac editor, so its controls show the values the
    // reference was drawn with.
    for (int i = 0; i < fx->NParams(); ++i) mac->SetParameterFromPlug(i, fx->GetParam(i)->GetNormalized(), true);
  }

  void TearDown() override
  {
    // The editor is closed before its host window is disposed.
    if (mac) mac->CloseWindow();
    if (window) MacStandIn::DisposeWindow(window);
  }

  // Pixels of the drawn image that differ from the headless picture; scale 2
  // compares each 2 x 2 block with one back-buffer pixel.
  long Differences(const CGDrawnImage& img, int scale) const
  {
    long n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
      {
        // Only the low 24 bits of each reference pixel are compared; at scale 2, x / 2 and y / 2
        // pick the back-buffer pixel a block comes from.
        const LICE_pixel want = expected->getBits()[(y / scale) * expected->getRowSpan() + x / scale] & 0xFFFFFF;
        if (img.pixels[(size_t) (y * img.width + x)] != want) ++n;
      }
    return n;
  }

  std::unique_ptr<DravoltOrvandel> fx;
  const LICE_IBitmap* expected = nullptr;
  std::unique_ptr<IGraphicsMac> mac;
  WindowRef window = nullptr;
};

TEST_F(EditorPicture, CompositedCarbonWindowAtScales1And2)
{
  window = MacStandIn::NewWindow(true, 22, 800, 600);
  ControlRef pane = (ControlRef) mac->OpenWindow(window, nullptr, 0, 0);
  ASSERT_NE(pane, nullptr);
  // At scale 2 the image is 1600 x 1200, but it is still drawn into an 800 x 600 destination.
  for (int scale : { 1, 2 })
  {
    MacStandIn::GetScript().displayScale = scale;
    MacStandIn::Calls().clear();
    mac->SetAllControlsDirty();
    CGContext ctx;
    EventRef draw = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlDraw, 0, 0, &draw);
    CGContextRef ref = &ctx;
    // The draw event carries the context by pointer, so the address of ref is stored, not the
    // context itself.
    SetEventParameter(draw, kEventParamCGContextRef, typeCGContextRef, sizeof(ref), &ref);
    EXPECT_EQ(SendEventToEventTarget(draw, GetControlEventTarget(pane)), noErr);
    ReleaseEvent(draw);

    ASSERT_EQ(ctx.drawn.size(), 1u);
    const CGDrawnImage& img = ctx.drawn[0];
    EXPECT_EQ(img.width, 800 * scale);
    EXPECT_EQ(img.height, 600 * scale);
    EXPECT_EQ(img.dest.size.width, 800);
    EXPECT_EQ(img.dest.size.height, 600);
    EXPECT_EQ(Differences(img, scale), 0) << "scale " << scale;
    // The context is moved down 600 and scaled by -1 in y, so the top-down bitmap lands upright.
    EXPECT_TRUE(MacStandIn::HasSequence({ "CGContextTranslateCTM 0 600", "CGContextScaleCTM 1 -1" }));
  }
  // After scale 2 the doubled buffer has DoubledRowSpan(800) = 1600 pixels per row over 1200 rows
  // of 4-byte pixels, which is the 600 * 1600 * 8 term.
  EXPECT_EQ(mac->mDoubledPixels.GetSize(), 600 * 1600 * 8 + 32);
}

TEST_F(EditorPicture, NonCompositedWindowCentresTheEditorInAWiderPort)
{
  // The window is 100 wider than the editor, so PortEditorLeft places the picture at 50, the
  // translation checked below.
  window = MacStandIn::NewWindow(false, 22, 900, 600);
  mac->OpenWindow(window, nullptr, 0, 0);
  mac->SetAllControlsDirty();
  MacStandIn::FireTimers();  // the timer asks the window to update, which draws at once
  ASSERT_NE(MacStandIn::LastPortContext(), nullptr);
  ASSERT_EQ(MacStandIn::LastPortContext()->drawn.size(), 1u);
  EXPECT_EQ(Differences(MacStandIn::LastPortContext()->drawn[0], 1), 0);
  EXPECT_TRUE(MacStandIn::HasSequence(
    { "UpdateControls", "QDBeginCGContext", "CGContextTranslateCTM 50 0", "CGContextDrawImage 0 0 800 600 800x600",
      "QDEndCGContext" }));
}

TEST_F(EditorPicture, CocoaView)
{
  NSAutoreleasePool pool;
  NSView* parent = (new NSView)->initWithFrame(NSMakeRect(0, 0, 800, 600));
  mac->OpenWindow(parent);
  CGContext ctx;
  // drawRect draws into the context set here, which the test then reads.
  MacStandIn::GetScript().cocoaContext = &ctx;
  mac->SetAllControlsDirty();
  mac->CocoaView()->drawRect(NSMakeRect(0, 0, 800, 600));
  ASSERT_EQ(ctx.drawn.size(), 1u);
  EXPECT_EQ(Differences(ctx.drawn[0], 1), 0);
  mac->CloseWindow();
  parent->release();
}
} // namespace
