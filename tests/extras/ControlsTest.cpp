// The further controls: geometry, values they push, what they draw.
#include <cmath>
#include <string>

#include "extras/ICaptionControl.h"
#include "extras/IFaderControl.h"
#include "extras/IFileChooserControl.h"
#include "extras/IGlyphTextControl.h"
#include "extras/IInvisibleSwitchControl.h"
#include "extras/IKnobLineControl.h"
#include "extras/IOnStateBitmapControl.h"
#include "extras/IPanelControl.h"
#include "extras/IRadioButtonsControl.h"
#include "extras/IURLControl.h"
#include "tests/extras/EditorFixture.h"

using Strings = std::vector<std::string>;

TEST_F(EditorFixture, RadioButtonGeometry)
{
  // Frames of 10 x 10: a button is 10 x 10.
  IBitmap b = Frames(10, 10, 2);
  // Each case lists where every button starts along the direction of travel. The other edge must
  // match the rect's.
  struct Case
  {
    const char* what;
    KnobDirection direction;
    bool reverse;
    int n;
    IRECT rect;
    std::vector<int> starts;  // top (vertical) or left (horizontal) of each button
  };
  // Spacing is (extent − button size) / (n − 1), truncated. A 50-pixel height with 10-pixel
  // buttons gives (50 − 10) / 2 = 20, so tops at 0, 20 and 40. A 51-pixel height gives 20.5, cut
  // to 20. Reversed counts from the far end: 51 − 10 = 41, then 21, then 1. One button sits at the
  // start, or at the far end when reversed. Zero or negative counts give no buttons.
  const Case kCases[] = {
    { "vertical", kKnobVertical, false, 3, IRECT(0, 0, 10, 50), { 0, 20, 40 } },
    { "vertical reversed", kKnobVertical, true, 3, IRECT(0, 0, 10, 50), { 40, 20, 0 } },
    { "spacing truncated", kKnobVertical, false, 3, IRECT(0, 0, 10, 51), { 0, 20, 40 } },
    { "truncated, reversed", kKnobVertical, true, 3, IRECT(0, 0, 10, 51), { 41, 21, 1 } },
    { "horizontal", kKnobHorizontal, false, 4, IRECT(5, 5, 75, 15), { 5, 25, 45, 65 } },
    { "horizontal reversed", kKnobHorizontal, true, 4, IRECT(5, 5, 75, 15), { 65, 45, 25, 5 } },
    { "one button", kKnobVertical, false, 1, IRECT(0, 0, 10, 50), { 0 } },
    { "one button reversed", kKnobVertical, true, 1, IRECT(0, 0, 10, 50), { 40 } },
    { "no buttons", kKnobVertical, false, 0, IRECT(0, 0, 10, 50), {} },
    { "negative count", kKnobVertical, false, -2, IRECT(0, 0, 10, 50), {} },
  };
  for (const Case& c : kCases)
  {
    IRadioButtonsControl radio(&plug, c.rect, 0, c.n, &b, c.direction, c.reverse);
    ASSERT_EQ(radio.NButtons(), (int) c.starts.size()) << c.what;
    for (int i = 0; i < radio.NButtons(); ++i)
    {
      const IRECT& r = radio.ButtonRect(i);
      const int start = c.direction == kKnobVertical ? r.T : r.L;
      EXPECT_EQ(start, c.starts[(size_t) i]) << c.what << " button " << i;
      EXPECT_EQ(r.W(), 10) << c.what;
      EXPECT_EQ(r.H(), 10) << c.what;
      EXPECT_EQ(c.direction == kKnobVertical ? r.L : r.T, c.direction == kKnobVertical ? c.rect.L : c.rect.T);
    }
  }
}

TEST_F(EditorFixture, RadioButtonClicksAndDrawing)
{
  IBitmap b = Frames(10, 10, 2);
  // The radio drives parameter 3 with three buttons whose tops are at 0, 20 and 40.
  auto* radio = new IRadioButtonsControl(&plug, IRECT(0, 0, 10, 50), 3, 3, &b);
  g->AttachControl(radio);
  // The value is the button index over n − 1: the third button gives 2 / 2 = 1 and the second
  // gives 1 / 2 = 0.5. A click in the gap between buttons keeps the value but still pushes it, so
  // three pushes appear.
  radio->OnMouseDown(5, 45, &left);  // third button
  radio->OnMouseDown(5, 25, &left);  // second
  radio->OnMouseDown(5, 15, &left);  // between buttons: value stays, still pushed
  EXPECT_EQ(Pushes(), (Strings { "3 1", "3 0.5", "3 0.5" }));

  // Value 0.5 of three buttons selects the middle one: frame 2 there only.
  Clear();
  radio->Draw(g);
  const int ys[] = { 5, 25, 45 };
  // Frame 1 marks an unselected button and frame 2 the selected one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g->ReadPixel(5, ys[i]), FrameColor(i == 1 ? 2 : 1)) << i;

  // One button: a click sets 0 rather than dividing by zero; it is drawn selected.
  IRadioButtonsControl one(&plug, IRECT(50, 0, 60, 10), 3, 1, &b);
  one.mValue = 0.7;
  one.OnMouseDown(55, 5, &left);
  EXPECT_EQ(Pushes(), (Strings { "3 0" }));
  one.mValue = NAN;
  Clear();
  one.Draw(g);
  EXPECT_EQ(g->ReadPixel(55, 5), FrameColor(2));
}

TEST_F(EditorFixture, FaderGeometryAndSnapping)
{
  IBitmap handle = Frames(10, 20, 1);
  // The rect runs 100 pixels along the axis and takes the handle bitmap's size across it.
  // Horizontally it spans x 10 to 110 and the handle's 20-pixel height. mHandleExtent is the
  // handle's size along the axis: width 10 horizontally, height 20 vertically.
  IFaderControl h(&plug, 10, 10, 100, 0, &handle, kKnobHorizontal);
  EXPECT_EQ(h.mRect, IRECT(10, 10, 110, 30));
  EXPECT_EQ(h.mHandleExtent, 10);
  IFaderControl v(&plug, 10, 10, 100, 0, &handle, kKnobVertical);
  EXPECT_EQ(v.mRect, IRECT(10, 10, 20, 110));
  EXPECT_EQ(v.mHandleExtent, 20);

  // Travel is length − extent, which is 90 horizontally and 80 vertically. Left = 10 + value × 90,
  // and top = 10 + (1 − value) × 80, so value 1 sits at the top. For 0.333 these give 39.97 and
  // 63.36, truncated to 39 and 63.
  const struct { double value; int hLeft, vTop; } kHandles[] = {
    { 0.0, 10, 90 }, { 0.5, 55, 50 }, { 1.0, 100, 10 }, { 0.333, 39, 63 },
  };
  for (const auto& c : kHandles)
  {
    EXPECT_EQ(h.GetHandleRECT(c.value), IRECT(c.hLeft, 10, c.hLeft + 10, 30)) << c.value;
    EXPECT_EQ(v.GetHandleRECT(c.value), IRECT(10, c.vTop, 20, c.vTop + 20)) << c.value;
  }

  // The handle centres on the pointer; past the ends the value is clamped.
  const struct { int x, y; double hValue, vValue; } kSnaps[] = {
    { 60, 60, 0.5, 0.5 }, { 15, 100, 0.0, 0.0 }, { 0, 200, 0.0, 0.0 }, { 500, -50, 1.0, 1.0 },
  };
  // For x = 60 the value is (60 − 10 − 5) / 90 = 0.5, and for y = 60 it is 1 − (60 − 10 − 10) / 80
  // = 0.5. x = 15 and y = 100 land exactly on the low ends.
  for (const auto& c : kSnaps)
  {
    h.SnapToMouse(c.x, c.y);
    v.SnapToMouse(c.x, c.y);
    EXPECT_DOUBLE_EQ(h.mValue, c.hValue) << c.x;
    EXPECT_DOUBLE_EQ(v.mValue, c.vValue) << c.y;
  }

  // A handle as long as the track: no travel, the value stays.
  IFaderControl flat(&plug, 0, 0, 10, 0, &handle, kKnobHorizontal);
  flat.mValue = 0.25;
  flat.SnapToMouse(3, 3);
  EXPECT_EQ(flat.mValue, 0.25);
  // With no travel, the handle sits at the start for any value.
  EXPECT_EQ(flat.GetHandleRECT(1.0), IRECT(0, 0, 10, 20));
}

TEST_F(EditorFixture, FaderHitDragWheelAndDraw)
{
  IBitmap handle = Frames(10, 20, 1);
  // The last argument limits hits to the handle, which covers x 10 to 20 at value 0.
  auto* f = new IFaderControl(&plug, 10, 10, 100, 0, &handle, kKnobHorizontal, true);
  g->AttachControl(f);
  f->mValue = 0.0;
  EXPECT_TRUE(f->IsHit(15, 20));
  EXPECT_FALSE(f->IsHit(80, 20));  // on the track, off the handle
  f->mOnlyHandle = false;
  EXPECT_TRUE(f->IsHit(80, 20));

  // The click centres the handle on x 60, giving (60 − 15) / 90 = 0.5. The drag to x 105 gives 90
  // / 90 = 1. The shift-held wheel step of −5 then moves 1 to 0.995, which is 0.001 per unit.
  f->OnMouseDown(60, 20, &left);
  f->OnMouseDrag(105, 20, 45, 0, &left);
  IMouseState shift(false, false, true, false, false);
  f->OnMouseWheel(0, 0, &shift, -5);
  EXPECT_EQ(Pushes(), (Strings { "0 0.5", "0 1", "0 0.995" }));

  Clear();
  f->mValue = 0.5;
  f->Draw(g);
  // At 0.5 the handle spans x 55 to 65, so x 56 shows it and x 54 is bare background.
  EXPECT_EQ(g->ReadPixel(56, 20), FrameColor(1));
  EXPECT_EQ(g->ReadPixel(54, 20), IColor(255, 0, 0, 0));
}

TEST_F(EditorFixture, KnobLinePointsAlongItsAngle)
{
  const IColor white(255, 255, 255, 255);
  // The zero outer radius becomes half the 41-pixel width, 20.5. The angles run from −π/2 to π/2,
  // with 0 straight up.
  IKnobLineControl knob(&plug, IRECT(0, 0, 41, 41), 0, &white, 5.0, 0.0, -M_PI / 2, M_PI / 2);
  EXPECT_FLOAT_EQ(knob.mOuterRadius, 20.5f);
  // Value maps linearly onto the angle range, so 0.5 gives 0 and 1 gives π/2. Each test pixel lies
  // about 15 pixels from the centre, between the inner radius of 5 and the outer radius of 20.5.
  const struct { double value; int x, y; } kCases[] = {
    { 0.5, 20, 5 },   // straight up
    { 1.0, 35, 20 },  // quarter turn clockwise: right
    { 0.0, 5, 20 },   // left
  };
  for (const auto& c : kCases)
  {
    Clear();
    knob.mValue = c.value;
    knob.Draw(g);
    EXPECT_EQ(g->ReadPixel(c.x, c.y), white) << c.value;
    EXPECT_EQ(g->ReadPixel(20, 20), IColor(255, 0, 0, 0)) << "inside the inner radius";
  }
}

TEST_F(EditorFixture, CaptionShowsValueAndLabelAndPrompts)
{
  IText text;
  // The last argument adds the parameter's label after the shown value.
  auto* withLabel = new ICaptionControl(&plug, IRECT(0, 0, 80, 20), 0, &text, true);
  auto* plain = new ICaptionControl(&plug, IRECT(0, 20, 80, 40), 0, &text, false);
  g->AttachControl(withLabel);
  g->AttachControl(plain);
  withLabel->Draw(g);
  plain->Draw(g);
  EXPECT_STREQ(withLabel->mString.Get(), "-10.0 dB");
  EXPECT_STREQ(plain->mString.Get(), "-10.0");

  // A right click, a left click and a double click each open text entry, so three calls are
  // recorded.
  withLabel->OnMouseDown(5, 5, &right);
  withLabel->OnMouseDown(5, 5, &left);
  withLabel->OnMouseDblClick(5, 5, &left);
  EXPECT_EQ(g->mTextEntryCalls.size(), 3u);
}

TEST_F(EditorFixture, URLControlCopiesBoundedAndFallsBack)
{
  // The URL is 23 + 400 = 423 characters. mURL and mBackupURL keep its first 255, while
  // mMessageTitle, limited to 1023, takes all of it.
  const std::string longURL = "http://example.invalid/" + std::string(400, 'a');
  IURLControl big(&plug, IRECT(0, 0, 10, 10), longURL.c_str(), longURL.c_str(), longURL.c_str());
  EXPECT_EQ(std::string(big.mURL), longURL.substr(0, 255));
  EXPECT_EQ(std::string(big.mBackupURL), longURL.substr(0, 255));
  EXPECT_EQ(std::string(big.mMessageTitle), longURL.substr(0, std::min<size_t>(1023, longURL.size())));

  // The headless editor cannot open a page, so the backup follows.
  const struct { const char* url; const char* backup; Strings opened; } kCases[] = {
    { "first", "second", { "first", "second" } },
    { "first", nullptr, { "first" } },
    { "", "second", { "second" } },
    { nullptr, "", {} },
  };
  // An empty URL is skipped in favour of the backup. With a null URL and an empty backup, nothing
  // opens. Draw reports true in every case.
  for (const auto& c : kCases)
  {
    g->mOpenedURLs.clear();
    IURLControl url(&plug, IRECT(0, 0, 10, 10), c.url, c.backup);
    url.OnMouseDown(5, 5, &left);
    EXPECT_EQ(g->mOpenedURLs, c.opened) << (c.url ? c.url : "null");
    EXPECT_TRUE(url.Draw(g));
  }
}

TEST_F(EditorFixture, InvisibleSwitchToggles)
{
  IInvisibleSwitchControl sw(&plug, IRECT(0, 0, 10, 10), 2);
  // Each click flips the value between 0 and 1. 0.4 is taken as off, so the third click pushes 1.
  sw.OnMouseDown(1, 1, &left);
  sw.OnMouseDown(1, 1, &left);
  sw.mValue = 0.4;
  sw.OnMouseDown(1, 1, &left);
  EXPECT_EQ(Pushes(), (Strings { "2 1", "2 0", "2 1" }));
  EXPECT_TRUE(sw.mPromptDisabled);
}

TEST_F(EditorFixture, ColourBackgroundIsTheFirstControl)
{
  g->AttachControl(new IInvisibleSwitchControl(&plug, IRECT(0, 0, 10, 10), 2));
  const IColor teal(255, 0, 128, 128);
  // The panel is put at index 0, ahead of the switch that was attached first, and sized to the
  // whole 200 × 150 editor, so it draws beneath every other control.
  g->AttachColourBackground(&teal);
  ASSERT_EQ(g->NControls(), 2);
  auto* panel = dynamic_cast<IPanelControl*>(g->GetControl(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mRect, IRECT(0, 0, 200, 150));
  Clear();
  IRECT all(0, 0, 200, 150);
  g->Draw(&all);
  EXPECT_EQ(g->ReadPixel(0, 0), teal);
  EXPECT_EQ(g->ReadPixel(199, 149), teal);
}

TEST_F(EditorFixture, OnStateBitmapMovesItsHitArea)
{
  IBitmap b = Frames(10, 10, 1);
  // When off, the control keeps the given 5 × 5 hit rect and draws nothing. When on, it draws the
  // bitmap at 20, 20, and its hit rect becomes the bitmap's 10 × 10 area.
  IOnStateBitmapControl c(&plug, 20, 20, 2, &b, kBlendCopy, IRECT(0, 0, 5, 5));
  Clear();
  c.mValue = 0.0;
  c.Draw(g);
  EXPECT_EQ(c.mHitRect, IRECT(0, 0, 5, 5));
  EXPECT_EQ(g->ReadPixel(25, 25), IColor(255, 0, 0, 0));
  c.mValue = 1.0;
  c.Draw(g);
  EXPECT_EQ(c.mHitRect, IRECT(20, 20, 30, 30));
  EXPECT_EQ(g->ReadPixel(25, 25), FrameColor(1));
}

TEST_F(EditorFixture, GlyphTextPlacesWrapsAndSkips)
{
  // Frames for the codes 32 to 35: " ", "!", "\"", "#"; glyphs 4 x 5.
  IBitmap glyphs = Frames(4, 5, 4);
  const IColor bg(255, 0, 0, 0);
  struct Case
  {
    const char* what;
    const char* str;
    IRECT rect;
    int align;
    bool multi, vCentre;
    int offset;
    std::vector<std::pair<int, int>> cells;  // top-left of each glyph expected, in order ('!' '"' '#' only)
  };
  // Frame = code − 31, so '!' uses frame 2, '"' frame 3 and '#' frame 4. Centred: (20 − 8) / 2 = 6
  // gives 16. Right-aligned: 30 − 4 = 26. Vertical centre: (11 − 5) / 2 = 3 gives 13. An offset of
  // 2 adds a gap: 10 + 4 + 2 = 16. A width of 12 fits three glyphs, and single-line mode drops the
  // fourth. A width of 8 wraps two per row, rows 5 apart. Codes without a frame keep their cell
  // blank: 'A' at 10 and 0xff at 18.
  const Case kCases[] = {
    { "left", "!\"#", IRECT(10, 10, 60, 20), IText::kAlignNear, false, false, 0, { { 10, 10 }, { 14, 10 }, { 18, 10 } } },
    { "centred", "!\"", IRECT(10, 10, 30, 20), IText::kAlignCenter, false, false, 0, { { 16, 10 }, { 20, 10 } } },
    { "right", "!", IRECT(10, 10, 30, 20), IText::kAlignFar, false, false, 0, { { 26, 10 } } },
    { "vertical centre", "!", IRECT(10, 10, 30, 21), IText::kAlignNear, false, true, 0, { { 10, 13 } } },
    { "offset", "!#", IRECT(10, 10, 60, 20), IText::kAlignNear, false, false, 2, { { 10, 10 }, { 16, 10 } } },
    { "single line cut", "!!!#", IRECT(10, 10, 22, 20), IText::kAlignNear, false, false, 0,
      { { 10, 10 }, { 14, 10 }, { 18, 10 } } },
    { "wraps, nothing lost", "!\"#!\"", IRECT(10, 10, 18, 40), IText::kAlignNear, true, false, 0,
      { { 10, 10 }, { 14, 10 }, { 10, 15 }, { 14, 15 }, { 10, 20 } } },
    { "narrower than a glyph", "!#", IRECT(10, 10, 12, 40), IText::kAlignNear, true, false, 0, { { 10, 10 }, { 10, 15 } } },
    { "codes without a frame", "A!\xff#", IRECT(10, 10, 60, 20), IText::kAlignNear, false, false, 0,
      { { 14, 10 }, { 22, 10 } } },
  };
  for (const Case& c : kCases)
  {
    Clear();
    IText text;
    text.mAlignment = c.align;
    IRECT rect = c.rect;
    ASSERT_TRUE(g->DrawGlyphText(&glyphs, &rect, &text, nullptr, c.str, c.vCentre, c.multi, 4, 5, c.offset));
    int drawn = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) drawn += g->ReadPixel(x, y) != bg;
    // Each glyph paints all 4 × 5 = 20 of its pixels, so the count of non-background pixels
    // catches extra or missing glyphs.
    EXPECT_EQ(drawn, (int) c.cells.size() * 20) << c.what;
    // Each expected cell holds the frame of its character.
    std::vector<char> shown;
    // The drawable characters, in order, pair with the expected cells.
    for (const char* p = c.str; *p; ++p)
      if (*p >= 33 && *p <= 35) shown.push_back(*p);
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(g->ReadPixel(c.cells[i].first, c.cells[i].second), FrameColor(shown[i] - 31)) << c.what << " " << i;
  }

  IRECT rect(0, 0, 50, 50);
  // A glyph width of 0 and an empty string both return true without drawing.
  EXPECT_TRUE(g->DrawGlyphText(&glyphs, &rect, nullptr, nullptr, "!", false, true, 0, 5, 0));  // no width: nothing
  EXPECT_TRUE(g->DrawGlyphText(&glyphs, &rect, nullptr, nullptr, "", false, true, 4, 5, 0));

  IGlyphTextControl control(&plug, IRECT(0, 0, 40, 5), &glyphs, nullptr, "", 4, 5);
  control.SetClean();
  // Setting the text the control already holds leaves it clean, while a new text marks it dirty.
  control.SetTextFromPlug("");
  EXPECT_FALSE(control.IsDirty());
  control.SetTextFromPlug("#");
  EXPECT_TRUE(control.IsDirty());
  Clear();
  // (40 − 4) / 2 = 18, so x 18 shows frame 4 for '#'.
  control.Draw(g);
  EXPECT_EQ(g->ReadPixel(18, 0), FrameColor(4));  // centred by default
}

TEST_F(EditorFixture, FileChooserSteps)
{
  IBitmap b = Frames(10, 10, 1);
  IFileChooserControl chooser(&plug, IRECT(0, 0, 10, 10), 2, &b, 0, "dir", "wav");
  chooser.SetLastSelectedFile("old.wav");
  chooser.SetClean();
  // With an editor, a click sets the state to kChosen and pushes 1. The headless editor returns no
  // file, so the stored "old.wav" becomes an empty name. The next click pushes 0.
  chooser.OnMouseDown(1, 1, &left);
  EXPECT_EQ(chooser.mState, IFileChooserControl::kChosen);
  WDL_String file;
  chooser.GetLastSelectedFile(&file);
  EXPECT_STREQ(file.Get(), "");  // the headless editor chooses nothing
  chooser.OnMouseDown(1, 1, &left);
  EXPECT_EQ(Pushes(), (Strings { "2 1", "2 0" }));

  // Dirty once after the choice, beyond the ordinary flag.
  chooser.SetClean();
  EXPECT_TRUE(chooser.IsDirty());
  // That IsDirty call also returned the state to kIdle, so the next call reports false.
  EXPECT_EQ(chooser.mState, IFileChooserControl::kIdle);
  EXPECT_FALSE(chooser.IsDirty());

  Clear();
  chooser.Draw(g);
  // The idle state draws nothing, and the choosing state draws frame 1.
  EXPECT_EQ(g->ReadPixel(5, 5), IColor(255, 0, 0, 0));
  chooser.mState = IFileChooserControl::kChoosing;
  chooser.Draw(g);
  EXPECT_EQ(g->ReadPixel(5, 5), FrameColor(1));

  ExtrasPlug noEditor;
  IFileChooserControl alone(&noEditor, IRECT(0, 0, 10, 10), 2, &b, 0);
  // Without an editor, a click leaves the state idle and the value at 0.
  alone.OnMouseDown(1, 1, &left);
  EXPECT_EQ(alone.mState, IFileChooserControl::kIdle);
  EXPECT_EQ(alone.mValue, 0.0);
}
