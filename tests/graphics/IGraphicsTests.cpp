// The editor object: control list, dirty collection, strict redraw, values
// from the plug-in, resizing, bitmap and text drawing, the caches.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include "graphics/BitmapCache.h"
#include "graphics/FontCache.h"
#include "graphics/IBitmapControl.h"
#include "graphics/headless/EmbeddedResources.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "tests/graphics/RecordingPlug.h"
#include "tests/graphics/TestSupport.h"

namespace {

// Each test gets its own 200 x 100 headless editor; controls attached through Add are left to the
// editor to delete, as the resize and destruction tests rely on.
struct EditorFixture : ::testing::Test
{
  RecordingPlug plug;
  std::unique_ptr<IGraphicsHeadless> g { new IGraphicsHeadless(&plug, 200, 100) };

  CountingControl* Add(IRECT r, int paramIdx = -1)
  {
    auto* c = new CountingControl(&plug, r, paramIdx);
    g->AttachControl(c);
    return c;
  }
  // Each control is cleaned twice because a changed control stays dirty through one clean;
  // afterwards none is dirty.
  void CleanAll()
  {
    for (int i = 0; i < g->NControls(); ++i)
    {
      g->GetControl(i)->SetClean();
      g->GetControl(i)->SetClean();
    }
  }
};

} // namespace

TEST_F(EditorFixture, ConstructionDefaults)
{
  // The frame rate defaults to 25, and a non-positive request such as -3 also falls back to 25.
  EXPECT_EQ(g->FPS(), 25);
  EXPECT_EQ(IGraphicsHeadless(&plug, 10, 10, 60).FPS(), 60);
  EXPECT_EQ(IGraphicsHeadless(&plug, 10, 10, -3).FPS(), 25);
  EXPECT_TRUE(g->mStrictDrawing);
  EXPECT_EQ(g->mCaptureIdx, -1);
  EXPECT_EQ(g->GetDrawBitmap(), nullptr);
  EXPECT_FALSE(g->IsWindowOpen());
}

TEST_F(EditorFixture, ControlListAndBackgroundAtIndexZero)
{
  RegisterCoordinatePNG(9001, 200, 100);
  CountingControl* a = Add(IRECT(0, 0, 10, 10));
  // AttachControl returns the index the new control takes in the list.
  EXPECT_EQ(g->AttachControl(new CountingControl(&plug, IRECT(5, 5, 9, 9))), 1);
  // The background goes in at index 0, shifting earlier controls up by one, and spans the whole
  // editor with no parameter and copy blending.
  g->AttachBackground(9001, "bkg.png");
  ASSERT_EQ(g->NControls(), 3);
  EXPECT_EQ(g->GetControl(1), a);
  auto* bg = dynamic_cast<IBitmapControl*>(g->GetControl(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->mRect, IRECT(0, 0, 200, 100));
  EXPECT_EQ(bg->mParamIdx, -1);
  EXPECT_EQ(bg->mBlend.mMode, kBlendCopy);
  EXPECT_EQ(g->GetControl(-1), nullptr);
  EXPECT_EQ(g->GetControl(3), nullptr);
}

TEST_F(EditorFixture, IsDirtyUnitesRedrawAreasOrLeavesTheAreaAlone)
{
  CountingControl* a = Add(IRECT(10, 10, 20, 20));
  CountingControl* b = Add(IRECT(50, 5, 60, 15));
  CountingControl* c = Add(IRECT(0, 0, 5, 5));
  CleanAll();
  IRECT area(1, 2, 3, 4);
  // With nothing dirty, IsDirty returns false and leaves the passed area untouched.
  EXPECT_FALSE(g->IsDirty(&area));
  EXPECT_EQ(area, IRECT(1, 2, 3, 4));

  a->SetDirty(false);
  b->SetDirty(false);
  area = IRECT();
  EXPECT_TRUE(g->IsDirty(&area));
  // The area becomes the union of the dirty controls' rectangles: (10, 10, 20, 20) and (50, 5, 60,
  // 15) give (10, 5, 60, 20), and clean c adds nothing.
  EXPECT_EQ(area, IRECT(10, 5, 60, 20));

  // A redraw area larger than the rectangle counts.
  CleanAll();
  // The redraw rectangle, not the control rectangle, is what joins the area.
  c->mRedrawRect = IRECT(0, 0, 40, 90);
  c->SetDirty(false);
  area = IRECT();
  EXPECT_TRUE(g->IsDirty(&area));
  EXPECT_EQ(area, IRECT(0, 0, 40, 90));
}

TEST_F(EditorFixture, StrictDrawUsesTheAreasIntersectsAndCleansEveryControl)
{
  g->CreateDrawBitmaps();
  // Area (20, 20, 40, 40): Intersects is called on the area, so a control
  // starting at its right edge counts while one ending at its left does not.
  struct Case { IRECT rect; bool drawn; };
  // Each case pairs a control rectangle with whether a draw of area (20, 20, 40, 40) must draw it.
  const Case cases[] = {
    { IRECT(25, 25, 30, 30), true },
    { IRECT(40, 20, 50, 40), true },    // left == area right
    { IRECT(20, 40, 40, 50), true },    // top == area bottom
    { IRECT(10, 20, 20, 40), false },   // right == area left
    { IRECT(20, 10, 40, 20), false },   // bottom == area top
    { IRECT(100, 0, 120, 10), false },
  };
  std::vector<CountingControl*> ctls;
  for (const Case& c : cases) ctls.push_back(Add(c.rect));
  CountingControl* hidden = Add(IRECT(20, 20, 40, 40));
  hidden->Hide(true);

  IRECT area(20, 20, 40, 40);
  // Every control is cleaned by the redraw whether drawn or not, and the area is copied out once
  // and kept as mDrawArea.
  EXPECT_TRUE(g->Draw(&area));
  for (size_t i = 0; i < ctls.size(); ++i) EXPECT_EQ(ctls[i]->mDraws, cases[i].drawn ? 1 : 0) << i;
  EXPECT_EQ(hidden->mDraws, 0);
  for (CountingControl* c : ctls) EXPECT_FALSE(c->IsDirty());
  EXPECT_TRUE(hidden->IsDirty());  // hiding asked for one more redraw
  ASSERT_EQ(g->mCopies.size(), 1u);
  EXPECT_EQ(g->mCopies[0], area);
  EXPECT_EQ(g->mDrawArea, area);

  // An empty area draws nothing, still cleans and still copies.
  IRECT empty;
  EXPECT_TRUE(g->Draw(&empty));
  for (CountingControl* c : ctls) EXPECT_LE(c->mDraws, 1);
  // This second clean takes the hidden control's extra redraw request.
  EXPECT_FALSE(hidden->IsDirty());
  ASSERT_EQ(g->mCopies.size(), 2u);
  EXPECT_TRUE(g->mCopies[1].Empty());
}

TEST_F(EditorFixture, DrawWithoutControlsOrBackBuffer)
{
  IRECT area(0, 0, 10, 10);
  Add(area);
  EXPECT_FALSE(g->Draw(&area));  // no back buffer yet
  EXPECT_TRUE(g->mCopies.empty());

  // With back buffers but no controls, Draw still returns true and copies nothing out.
  IGraphicsHeadless bare(&plug, 50, 50);
  bare.CreateDrawBitmaps();
  EXPECT_TRUE(bare.Draw(&area));
  EXPECT_TRUE(bare.mCopies.empty());
}

TEST_F(EditorFixture, PushedValueDrawsOnTwoPumpsThenStops)
{
  g->CreateDrawBitmaps();
  CountingControl* c = Add(IRECT(10, 10, 20, 20), 1);
  // PumpFrame returns true when it drew, and a newly attached control starts dirty.
  EXPECT_TRUE(g->PumpFrame());  // new control
  g->SetParameterFromPlug(1, 0.3, true);  // first value: the default, no redraw
  EXPECT_FALSE(g->PumpFrame());
  // A later change draws on two pumps and the third finds nothing, so the control is drawn 1 + 2 =
  // 3 times.
  g->SetParameterFromPlug(1, 0.6, true);
  IRECT drawn;
  EXPECT_TRUE(g->PumpFrame(&drawn));
  EXPECT_EQ(drawn, IRECT(10, 10, 20, 20));
  EXPECT_TRUE(g->PumpFrame());
  EXPECT_FALSE(g->PumpFrame());
  EXPECT_EQ(c->mDraws, 3);
}

TEST_F(EditorFixture, SetParameterFromPlugNormalisesPlainValues)
{
  IParam* p = plug.GetParam(0);
  // With range -10 to 10, plain 5 normalises to (5 + 10) / 20 = 0.75; values beyond the range,
  // infinity included, clamp to 0 or 1.
  p->InitDouble("g", 0.0, -10.0, 10.0, 0.1);
  CountingControl* c = Add(IRECT(0, 0, 1, 1), 0);
  CountingControl* aux = Add(IRECT(0, 0, 1, 1), 3);
  aux->BindAuxParam(0);
  struct Case { double shape, plain, normalized; };
  // With shape 2, plain 0 first gives 0.5 and then 0.5 ^ (1 / 2) = sqrt(0.5).
  const Case cases[] = {
    { 1.0, -20.0, 0.0 }, { 1.0, 20.0, 1.0 }, { 1.0, 0.0, 0.5 }, { 1.0, 5.0, 0.75 },
    { 2.0, 0.0, std::sqrt(0.5) },  // v ^ (1 / shape)
    { 1.0, std::numeric_limits<double>::infinity(), 1.0 },
  };
  for (const Case& k : cases)
  {
    p->mShape = k.shape;
    g->SetParameterFromPlug(0, k.plain, false);
    EXPECT_DOUBLE_EQ(c->mValue, k.normalized) << k.plain;
    EXPECT_DOUBLE_EQ(aux->GetAuxParam(0)->mValue, k.normalized) << k.plain;
  }
  // Both NaN calls are ignored, so the control keeps 1.0 from the infinity case.
  g->SetParameterFromPlug(0, std::nan(""), false);
  g->SetParameterFromPlug(0, std::nan(""), true);
  EXPECT_DOUBLE_EQ(c->mValue, 1.0);
  // A parameter without a range normalises to 0.
  p->mMin = p->mMax = 5.0;
  g->SetParameterFromPlug(0, 5.0, false);
  EXPECT_EQ(c->mValue, 0.0);
  EXPECT_EQ(aux->mValue, 0.0);  // bound to another parameter
}

// A pushed value reaches every control bound to its parameter, as the
// control's own or as its first aux parameter of that index, also after a
// background shifted the list and after an aux binding made once attached.
TEST_F(EditorFixture, PushedValuesReachEveryBoundControl)
{
  // both gets its aux bindings before it is attached, then sits at index 1 behind own.
  auto* both = new CountingControl(&plug, IRECT(0, 0, 1, 1), 1);
  both->BindAuxParam(2);
  both->BindAuxParam(1);
  both->BindAuxParam(1);  // a second binding of the same index takes nothing
  CountingControl* own = Add(IRECT(0, 0, 1, 1), 1);
  g->AttachControl(both);
  CountingControl* other = Add(IRECT(0, 0, 1, 1), 0);
  auto check = [&](double v, const char* when) {
    EXPECT_EQ(own->mValue, v) << when;
    EXPECT_EQ(both->mValue, v) << when;
    // Slot 0 is parameter 2 and stays 0; slot 2 is the duplicate binding of parameter 1 and also
    // stays 0, because only the first match takes the value.
    EXPECT_EQ(both->GetAuxParam(0)->mValue, 0.0) << when;
    EXPECT_EQ(both->GetAuxParam(1)->mValue, v) << when;
    EXPECT_EQ(both->GetAuxParam(2)->mValue, 0.0) << when;
    EXPECT_EQ(other->mValue, 0.0) << when;
  };
  g->SetParameterFromPlug(1, 0.25, true);
  check(0.25, "attached");
  // The background inserted at index 0 shifts every control, and pushed values must still find
  // them.
  RegisterCoordinatePNG(9001, 200, 100);
  g->AttachBackground(9001, "bkg.png");
  g->SetParameterFromPlug(1, 0.5, true);
  check(0.5, "behind a background");
  other->BindAuxParam(1);
  g->SetParameterFromPlug(1, 0.75, true);
  check(0.75, "bound later");
  EXPECT_EQ(other->GetAuxParam(0)->mValue, 0.75);
}

TEST_F(EditorFixture, SetEditorGraphicsPushesEveryParameterAndValuesReachThePlug)
{
  // The value is set before the editor exists; SetEditorGraphics then pushes it to the control,
  // which takes it as its default, and creates back buffers at the editor's 200-pixel width.
  plug.GetParam(2)->Set(0.4);
  // Releasing keeps the fixture from deleting the editor once the plug holds it.
  IGraphicsHeadless* ed = g.release();
  CountingControl* c = new CountingControl(&plug, IRECT(0, 0, 10, 10), 2);
  ed->AttachControl(c);
  plug.SetEditorGraphics(ed);
  EXPECT_EQ(static_cast<IGraphics*>(plug.GetGUI()), ed);
  EXPECT_DOUBLE_EQ(c->mValue, 0.4);
  EXPECT_DOUBLE_EQ(c->mDefaultValue, 0.4);
  ASSERT_NE(ed->GetDrawBitmap(), nullptr);
  EXPECT_EQ(ed->GetDrawBitmap()->getWidth(), 200);

  plug.mCalls.clear();
  // Once attached, a control's push sets the plug's parameter, read back here as a plain value.
  c->mValue = 0.9;
  c->SetDirty(true);
  ASSERT_EQ(plug.mCalls.size(), 2u);
  EXPECT_EQ(plug.mCalls[0], "gui 2 0.9");
  EXPECT_DOUBLE_EQ(plug.GetParam(2)->Value(), 0.9);
}

TEST_F(EditorFixture, GrayOutControlGreysEveryControlOfTheParameter)
{
  // Greying goes by parameter index, so a and c on parameter 2 are greyed at opacity 0.25 while b
  // on parameter 1 is not.
  CountingControl* a = Add(IRECT(0, 0, 1, 1), 2);
  CountingControl* b = Add(IRECT(0, 0, 1, 1), 1);
  CountingControl* c = Add(IRECT(0, 0, 1, 1), 2);
  g->GrayOutControl(2, true);
  EXPECT_TRUE(a->IsGrayed());
  EXPECT_FALSE(b->IsGrayed());
  EXPECT_TRUE(c->IsGrayed());
  EXPECT_EQ((float) c->mBlend.mOpacity, 0.25f);
  g->GrayOutControl(2, false);
  EXPECT_FALSE(a->IsGrayed());
}

namespace {

// Runs a change while it is drawn: what the audio thread may do between a
// control's draw and the cleaning at the end of the redraw.
class ChangeWhileDrawn : public IControl
{
public:
  using IControl::IControl;
  // The stored change runs at most once, on the first draw after it is set, and is then cleared.
  bool Draw(IGraphics*) override
  {
    if (mChange) mChange();
    mChange = nullptr;
    return true;
  }
  std::function<void()> mChange;
};

} // namespace

// A change that arrives after the control was drawn but before the redraw
// cleans it is drawn by the next redraw, whatever marked it.
TEST_F(EditorFixture, AChangeBetweenDrawAndCleanIsDrawnNextTime)
{
  g->CreateDrawBitmaps();
  struct Case
  {
    const char* what;
    std::function<void(IGraphics*, IControl*)> change;
  };
  // Three ways the target can be marked during the hook's draw: a value from the plug-in, greying
  // by parameter and hiding.
  const Case cases[] = {
    { "value from the plug-in", [](IGraphics* g, IControl*) { g->SetParameterFromPlug(1, 0.7, true); } },
    { "greyed", [](IGraphics* g, IControl*) { g->GrayOutControl(1, true); } },
    { "hidden", [](IGraphics*, IControl* c) { c->Hide(true); } },
  };
  for (const Case& c : cases)
  {
    // Each case builds its own plug and editor, so no state carries between cases.
    RecordingPlug p;
    IGraphicsHeadless e(&p, 40, 20);
    e.CreateDrawBitmaps();
    CountingControl* target = new CountingControl(&p, IRECT(0, 0, 10, 10), 1);
    e.AttachControl(target);
    auto* hook = new ChangeWhileDrawn(&p, IRECT(0, 0, 40, 20));
    e.AttachControl(hook);  // drawn after the target
    // The first value becomes the default without a redraw, and the pump loop then drains every
    // pending redraw.
    target->SetValueFromPlug(0.2);  // its default
    while (e.PumpFrame()) {}
    const int draws = target->mDraws;
    hook->mChange = [&] { c.change(&e, target); };
    // Marking only the hook is enough, since a strict Draw of the whole area draws every control
    // in it, the target included.
    hook->SetDirty(false);
    IRECT all(0, 0, 40, 20);
    e.Draw(&all);
    EXPECT_EQ(target->mDraws, draws + 1) << c.what;
    EXPECT_TRUE(target->IsDirty()) << c.what << ": the change is still to be drawn";
  }
}

TEST_F(EditorFixture, ResizeDropsControlsAndMouseStateAndAsksTheHost)
{
  g->CreateDrawBitmaps();
  Add(IRECT(0, 0, 10, 10));
  CountingControl* keys = Add(IRECT(0, 0, 10, 10));
  g->mKeyReceiver = keys;  // also in the list: deleted once
  g->mMouseOverIdx = 1;
  g->mCaptureIdx = 0;
  // Resize deletes every control, forgets the key receiver, the mouse-over and capture indexes and
  // the last mouse position, and rebuilds the back buffers at 300 x 150. Its last recorded call is
  // the resize request.
  g->Resize(300, 150);
  EXPECT_EQ(g->NControls(), 0);
  EXPECT_EQ(g->mKeyReceiver, nullptr);
  EXPECT_EQ(g->mMouseOverIdx, -1);
  EXPECT_EQ(g->mCaptureIdx, -1);
  EXPECT_EQ(g->mLastMouseX, -1);
  EXPECT_EQ(g->GetDrawBitmap()->getWidth(), 300);
  EXPECT_EQ(g->GetDrawBitmap()->getHeight(), 150);
  ASSERT_FALSE(plug.mCalls.empty());
  EXPECT_EQ(plug.mCalls.back(), "resize 300 150");
}

TEST_F(EditorFixture, KeyReceiverIsDeletedOnceWithTheEditor)
{
  // ASan reports a double delete or a leak here.
  CountingControl* inList = Add(IRECT(0, 0, 1, 1));
  // The key receiver is also in the control list, so the editor must delete it only once.
  g->mKeyReceiver = inList;
  g.reset();
  IGraphicsHeadless other(&plug, 10, 10);
  // This key receiver is in no list; ASan would report it if the editor left it undeleted.
  other.mKeyReceiver = new CountingControl(&plug, IRECT(0, 0, 1, 1));
}

// ---- Bitmaps

TEST(IBitmapControlFrames, FrameForValueAndOffsets)
{
  struct Case { int frames; double value; int frame; };
  const double inf = std::numeric_limits<double>::infinity();
  // Frames are 1-based and the cases fit frame = int(v * (frames - 1) + 0.5) + 1 with v clamped to
  // [0, 1]. For example, 0.5 of 120 gives int(60.0) + 1 = 61, and 0.49 of 2 gives 1. NaN and frame
  // counts of 0 or 1 give frame 1.
  const Case cases[] = {
    { 120, 0.5, 61 }, { 120, 0.0, 1 }, { 120, 1.0, 120 }, { 2, 0.49, 1 }, { 2, 0.5, 2 },
    { 3, 0.5, 2 }, { 21, 5.0, 21 }, { 21, -1.0, 1 }, { 21, inf, 21 }, { 21, -inf, 1 },
    { 21, std::nan(""), 1 }, { 1, 0.7, 1 }, { 0, 0.7, 1 },
  };
  for (const Case& c : cases) EXPECT_EQ(IBitmapControl::FrameForValue(c.frames, c.value), c.frame) << c.frames << " " << c.value;

  // Vertical frames of 7200 / 120 = 60 pixels, so frame 120 starts at y = 119 * 60 = 7140.
  IBitmap knob(nullptr, 60, 7200, 120, false);
  int x, y;
  IBitmapControl::FrameOffset(knob, 120, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 7140);
  IBitmap across(nullptr, 100, 32, 3, true);
  IBitmapControl::FrameOffset(across, 2, &x, &y);
  EXPECT_EQ(x, 33);  // 33.33 + 0.5 truncated
  EXPECT_EQ(y, 0);
  IBitmapControl::FrameOffset(across, 3, &x, &y);
  // Frame 3 of 3 across 100 pixels starts at 66.67, rounded to 67.
  EXPECT_EQ(x, 67);

  // The control's rectangle is one 60 x 60 frame placed at (10, 20).
  IBitmapControl placed(nullptr, 10, 20, 4, &knob, kBlendAlpha);
  EXPECT_EQ(placed.mRect, IRECT(10, 20, 70, 80));
  IBitmap noFrames(nullptr, 40, 40, 0, false);
  // A frame count of 0 is stored as 1.
  EXPECT_EQ(noFrames.mFrames, 1);
}

TEST_F(EditorFixture, MultiFrameControlDrawsTheFrameOfItsValue)
{
  RegisterCoordinatePNG(9002, 8, 40);  // five 8 x 8 frames stacked
  g->CreateDrawBitmaps();
  IBitmap bmp = g->LoadBitmap(9002, "frames.png", 5);
  auto* ctl = new IBitmapControl(&plug, 100, 50, 0, &bmp, kBlendCopy);
  g->AttachControl(ctl);
  ctl->mValue = 0.5;  // frame 3: source rows 16..23
  IRECT area(0, 0, 200, 100);
  g->Draw(&area);
  // The colours show which source pixel landed where, red holding source x and green source y, so
  // the frame's top-left pixel reads (0, 16).
  EXPECT_EQ(PixelAt(g->GetDrawBitmap(), 100, 50), LICE_RGBA(0, 16, 0, 255));
  EXPECT_EQ(PixelAt(g->GetDrawBitmap(), 107, 57), LICE_RGBA(7, 23, 0, 255));
}

TEST_F(EditorFixture, DrawBitmapPlacesTheSourceOffsetAndClipsToTheDrawArea)
{
  RegisterCoordinatePNG(9003, 64, 64);
  g->CreateDrawBitmaps();
  IBitmap bmp = g->LoadBitmap(9003, "coords.png");
  LICE_IBitmap* bb = g->GetDrawBitmap();
  const LICE_pixel untouched = PixelAt(bb, 0, 0);

  // dest (10, 10, 60, 30), source (0, 40), area (20, 0, 800, 600): source
  // rectangle (10, 40, 50, 60) lands at (20, 10).
  g->mDrawArea = IRECT(20, 0, 800, 600);
  IRECT dest(10, 10, 60, 30);
  EXPECT_TRUE(g->DrawBitmap(&bmp, &dest, 0, 40));
  EXPECT_EQ(PixelAt(bb, 20, 10), LICE_RGBA(10, 40, 0, 255));
  EXPECT_EQ(PixelAt(bb, 59, 29), LICE_RGBA(49, 59, 0, 255));
  // Pixels just left of the area or just outside dest keep the buffer's earlier colour.
  EXPECT_EQ(PixelAt(bb, 19, 10), untouched);
  EXPECT_EQ(PixelAt(bb, 60, 10), untouched);
  EXPECT_EQ(PixelAt(bb, 20, 30), untouched);

  // Entirely outside the area: nothing.
  g->mDrawArea = IRECT(100, 50, 150, 90);
  IRECT outside(0, 0, 40, 40);
  // DrawBitmap returns true even when the clip leaves nothing to draw.
  EXPECT_TRUE(g->DrawBitmap(&bmp, &outside, 0, 0));
  EXPECT_EQ(PixelAt(bb, 5, 5), untouched);
}

TEST(IGraphicsBlend, BlendModesMapToLiceModes)
{
  struct Case { int blend; int mode; };
  // Every mode but copy includes alpha use, an unknown mode such as 77 gets alpha only, and the
  // opacity passes through unchanged.
  const Case cases[] = {
    { kBlendCopy, LICE_BLIT_MODE_COPY },
    { kBlendAlpha, LICE_BLIT_USE_ALPHA },
    { kBlendAdd, LICE_BLIT_MODE_ADD | LICE_BLIT_USE_ALPHA },
    { kBlendDodge, LICE_BLIT_MODE_DODGE | LICE_BLIT_USE_ALPHA },
    { 77, LICE_BLIT_USE_ALPHA },
  };
  for (const Case& c : cases)
  {
    IChannelBlend b(c.blend, 0.4f);
    int mode;
    float opacity;
    IGraphics::BlendToLice(&b, &mode, &opacity);
    EXPECT_EQ(mode, c.mode) << c.blend;
    EXPECT_EQ(opacity, 0.4f);
  }
  int mode;
  float opacity;
  // A null blend means alpha use at full opacity.
  IGraphics::BlendToLice(nullptr, &mode, &opacity);
  EXPECT_EQ(mode, LICE_BLIT_USE_ALPHA);
  EXPECT_EQ(opacity, 1.0f);
}

TEST_F(EditorFixture, LinesAndRectanglesIgnoreTheDrawArea)
{
  g->CreateDrawBitmaps();
  // A one-pixel draw area shows that lines and rectangles are not clipped to it.
  g->mDrawArea = IRECT(0, 0, 1, 1);
  const IColor red(255, 255, 0, 0);
  EXPECT_TRUE(g->DrawLine(&red, 10.9f, 5.2f, 30.7f, 5.9f));  // truncated: (10, 5) to (30, 5)
  LICE_IBitmap* bb = g->GetDrawBitmap();
  EXPECT_EQ(PixelAt(bb, 10, 5), LICE_RGBA(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(bb, 30, 5), LICE_RGBA(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(bb, 31, 5), 0u);
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  // NaN or infinite coordinates still return true, and a line from -3e9 to 3e9 is clipped to the
  // buffer, reaching x 199, the last column.
  EXPECT_TRUE(g->DrawLine(&red, nan, 0, 10, 10));
  EXPECT_TRUE(g->DrawLine(&red, 0, inf, 10, 10));
  EXPECT_TRUE(g->DrawLine(&red, -3e9f, 50, 3e9f, 50));
  EXPECT_EQ(PixelAt(bb, 199, 50), LICE_RGBA(255, 0, 0, 255));

  const IColor green(255, 0, 255, 0);
  IRECT r(100, 60, 110, 70);
  EXPECT_TRUE(g->DrawRect(&green, &r));
  EXPECT_EQ(PixelAt(bb, 110, 70), LICE_RGBA(0, 255, 0, 255));  // right and bottom included
  // DrawRect draws only the outline, so the centre stays 0.
  EXPECT_EQ(PixelAt(bb, 105, 65), 0u);
}

// ---- Text

TEST_F(EditorFixture, MeasuringRefitsTheRectangleByAlignment)
{
  g->CreateDrawBitmaps();
  // The fake font measures any string as 21 wide and 14 tall, as the expected rectangles show.
  FakeFont font(21, 14);
  struct Case { int align; IRECT want; };
  // The top is kept and the height becomes 14. Near keeps the left edge and Far the right, while
  // Center uses (100 + 300) / 2 - 21 / 2 = 190 to 211.
  const Case cases[] = {
    { IText::kAlignNear, IRECT(100, 200, 121, 214) },
    { IText::kAlignCenter, IRECT(190, 200, 211, 214) },
    { IText::kAlignFar, IRECT(279, 200, 300, 214) },
  };
  for (const Case& c : cases)
  {
    IText text;
    text.mAlignment = c.align;
    text.mFontHandle = &font;
    IRECT r(100, 200, 300, 220);
    EXPECT_TRUE(g->MeasureText(&text, "abc", &r));
    EXPECT_EQ(r, c.want) << c.align;
    // Measuring passes LICE_DT_CALCRECT to the font.
    EXPECT_TRUE(font.mFlags.back() & LICE_DT_CALCRECT);
  }
  // Odd halving truncates toward zero: (-5 + 0) / 2 - 21 / 2 = -12.
  IText text;
  text.mFontHandle = &font;
  IRECT r(-5, 0, 0, 0);
  g->MeasureText(&text, "x", &r);
  EXPECT_EQ(r, IRECT(-12, 0, 9, 14));

  // An empty or null string changes nothing, measuring or not.
  const size_t calls = font.mFlags.size();
  IRECT keep(1, 2, 3, 4);
  EXPECT_TRUE(g->DrawIText(&text, "", &keep, true));
  EXPECT_TRUE(g->DrawIText(&text, nullptr, &keep, false));
  EXPECT_EQ(keep, IRECT(1, 2, 3, 4));
  // Empty or null text makes no font call at all.
  EXPECT_EQ(font.mFlags.size(), calls);
}

TEST_F(EditorFixture, TextFlagsFollowAlignmentAndColourAlpha)
{
  g->CreateDrawBitmaps();
  FakeFont font(10, 10);
  struct Case { int align; int alpha; int flags; };
  // Flags always include NOCLIP. Alignment 1 centres, 2 and anything above it, such as 5,
  // right-aligns, and a colour alpha below 255 adds USEFGALPHA.
  const Case cases[] = {
    { 0, 255, LICE_DT_NOCLIP },
    { 1, 255, LICE_DT_NOCLIP | LICE_DT_CENTER },
    { 2, 255, LICE_DT_NOCLIP | LICE_DT_RIGHT },
    { 5, 255, LICE_DT_NOCLIP | LICE_DT_RIGHT },
    { 0, 254, LICE_DT_NOCLIP | LICE_DT_USEFGALPHA },
  };
  for (const Case& c : cases)
  {
    IText text;
    text.mAlignment = c.align;
    text.mTextColor = IColor(c.alpha, 1, 2, 3);
    text.mFontHandle = &font;
    IRECT r(0, 0, 50, 20);
    EXPECT_TRUE(g->DrawIText(&text, "t", &r));
    EXPECT_EQ(font.mFlags.back(), c.flags);
    // The font gets the text colour as RGBA with its own alpha, and drawing leaves the rectangle
    // unchanged.
    EXPECT_EQ(font.mColor, LICE_RGBA(1, 2, 3, c.alpha));
    EXPECT_EQ(r, IRECT(0, 0, 50, 20));
  }
}

TEST(FontCacheKeys, StylesDifferingOnlyInColourOrQualityShareAFont)
{
  RecordingPlug plug;
  IGraphicsHeadless g1(&plug, 10, 10), g2(&plug, 10, 10);
  IText a(13, nullptr, "Arial");
  IText b = a;
  b.mTextColor = IColor(255, 200, 0, 0);
  b.mRenderQuality = IText::kQualityNonAntiAliased;
  b.mAlignment = IText::kAlignFar;
  IText bigger(14, nullptr, "Arial");
  IText lower(13, nullptr, "arial");  // the face name is compared exactly
  IText bold(13, nullptr, "Arial", IText::kStyleBold);

  // Both editors share one font cache, so entry counts are taken relative to this starting count.
  const int before = FontCache::NEntries();
  LICE_IFont* fa = g1.GetCachedFont(&a);
  ASSERT_NE(fa, nullptr);
  // The cached font is also stored in the text's font handle.
  EXPECT_EQ(a.mFontHandle, fa);
  // Colour, render quality and alignment are not part of the cache key, so b gets a's font from
  // the other editor.
  EXPECT_EQ(g2.GetCachedFont(&b), fa);
  EXPECT_NE(g2.GetCachedFont(&bigger), fa);
  EXPECT_NE(g1.GetCachedFont(&lower), fa);
  EXPECT_NE(g1.GetCachedFont(&bold), fa);
  // Four distinct keys: a, bigger, lower and bold.
  EXPECT_EQ(FontCache::NEntries(), before + 4);
  // A second lookup returns the stored handle and adds no entry.
  EXPECT_EQ(g1.GetCachedFont(&bigger), bigger.mFontHandle);
  EXPECT_EQ(FontCache::NEntries(), before + 4);

  IText bad(0, nullptr, "Arial");  // no font of height 0
  // A failed font is not cached, and DrawIText with it returns false.
  EXPECT_EQ(g1.GetCachedFont(&bad), nullptr);
  EXPECT_EQ(FontCache::NEntries(), before + 4);
  g1.CreateDrawBitmaps();
  IRECT r(0, 0, 10, 10);
  EXPECT_FALSE(g1.DrawIText(&bad, "x", &r));
}

TEST(BitmapCacheSharing, TwoEditorsGetTheSameImageWhateverTheName)
{
  RegisterCoordinatePNG(9004, 4, 6);
  RecordingPlug plug;
  IGraphicsHeadless g1(&plug, 10, 10), g2(&plug, 10, 10);
  // The bitmap cache is shared too, so counts are relative.
  const int before = BitmapCache::NEntries();
  IBitmap a = g1.LoadBitmap(9004, "one.png", 2);
  // The name does not enter the key: both loads share one image. Each IBitmap keeps its own frame
  // count and orientation.
  IBitmap b = g2.LoadBitmap(9004, "other.png", 3, true);
  ASSERT_NE(a.mImage, nullptr);
  EXPECT_EQ(a.mImage, b.mImage);
  EXPECT_EQ(BitmapCache::NEntries(), before + 1);
  EXPECT_EQ(a.mWidth, 4);
  EXPECT_EQ(a.mHeight, 6);
  EXPECT_EQ(a.mFrames, 2);
  EXPECT_EQ(b.mFrames, 3);
  EXPECT_TRUE(b.mHorizontalFrames);
  // The cache answers even once the resource is gone.
  EmbeddedResources::Remove(9004);
  EXPECT_EQ(g1.LoadBitmap(9004, "one.png").mImage, a.mImage);
}

TEST(MissingImage, AssertsInDebugAndDrawsNothing)
{
  RecordingPlug plug;
  IGraphicsHeadless g(&plug, 20, 20);
#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
  // In debug builds a missing resource trips an assertion. Otherwise the bitmap has no image and 1
  // frame, and drawing a control with it still returns true.
  EXPECT_DEATH(g.LoadBitmap(9999, "missing.png"), "imgResourceFound");
#else
  g.CreateDrawBitmaps();
  IBitmap none = g.LoadBitmap(9999, "missing.png", 0);
  EXPECT_EQ(none.mImage, nullptr);
  EXPECT_EQ(none.mFrames, 1);
  g.AttachControl(new IBitmapControl(&plug, 0, 0, &none, kBlendCopy));
  IRECT area(0, 0, 20, 20);
  EXPECT_TRUE(g.Draw(&area));
#endif
}
