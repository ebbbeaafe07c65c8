// The effect's editor as the layout builds it: its controls, their places
// and images, what clicks on it do, and pictures of it compared with golden
// images.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "effect/EditorLayout.h"
#include "effect/IOscilloscopeControl.h"
#include "graphics/IContactControl.h"
#include "graphics/IKnobMultiControlText.h"
#include "graphics/ISwitchFramesControl.h"
#include "graphics/headless/IGraphicsHeadless.h"
#include "platform/lice/lice.h"
#include "tests/graphics/GoldenImage.h"

namespace
{
using namespace EditorLayout;

const char* KindOf(IControl* c)
{
  if (dynamic_cast<IOscilloscopeControl*>(c)) return "scope";
  if (dynamic_cast<IKnobMultiControlText*>(c)) return "knob";
  if (dynamic_cast<ISwitchFramesControl*>(c)) return "row";
  if (dynamic_cast<IContactControl*>(c)) return "contact";
  if (dynamic_cast<ISwitchControl*>(c)) return "switch";
  if (dynamic_cast<IBitmapControl*>(c)) return "bitmap";
  return "?";
}

const IBitmap* BitmapOf(IControl* c)
{
  if (auto* b = dynamic_cast<IBitmapControl*>(c)) return &b->mBitmap;
  if (auto* k = dynamic_cast<IKnobMultiControl*>(c)) return &k->mBitmap;
  return nullptr;
}

struct EditorFixture : ::testing::Test
{
  EffectHost host;
  IGraphicsHeadless* g = nullptr;
  IMouseState left { true, false, false, false, false };

  void SetUp() override
  {
    g = dynamic_cast<IGraphicsHeadless*>(host.plug->GetEditor());
    ASSERT_NE(g, nullptr);
    host.plug->mRecordHostCalls = true;
  }
  void Click(int x, int y)
  {
    g->OnMouseDown(x, y, &left);
    g->OnMouseUp(x, y, &left);
  }
  std::vector<std::string> TakeHostCalls()
  {
    std::vector<std::string> calls;
    calls.swap(host.plug->mHostCalls);
    return calls;
  }
  IKnobMultiControlText* Knob(int idx) { return dynamic_cast<IKnobMultiControlText*>(g->GetControl(idx)); }
  IOscilloscopeControl* Scope(int idx) { return dynamic_cast<IOscilloscopeControl*>(g->GetControl(idx)); }
  void DrawAll()
  {
    IRECT all(0, 0, kWidth, kHeight);
    g->Draw(&all);
  }
};

}  // namespace

TEST_F(EditorFixture, TwentySixControlsInTheirPlaces)
{
  EXPECT_EQ(g->Width(), 800);
  EXPECT_EQ(g->Height(), 600);
  ASSERT_EQ(g->NControls(), 26);

  struct Case { const char* kind; IRECT rect; int param; IRECT hit; };
  const IRECT none;
  const Case cases[] = {
    { "bitmap", IRECT(0, 0, 800, 600), -1, IRECT(0, 0, 800, 600) },
    { "scope", IRECT(21, 58, 781, 349), -1, none },
    { "scope", IRECT(21, 58, 781, 349), -1, none },
    { "bitmap", IRECT(32, 21, 435, 351), -1, none },
    { "knob", IRECT(278, 463, 342, 527), kSidechainHP, IRECT(278, 463, 342, 547) },
    { "knob", IRECT(344, 463, 408, 527), kSidechainLP, IRECT(344, 463, 408, 547) },
    { "knob", IRECT(428, 402, 492, 466), kAnalogSat, IRECT(428, 402, 492, 486) },
    { "knob", IRECT(524, 402, 588, 466), kInput, IRECT(524, 402, 588, 486) },
    { "knob", IRECT(616, 402, 680, 466), kOutput, IRECT(616, 402, 680, 486) },
    { "knob", IRECT(707, 402, 771, 466), kDryWet, IRECT(707, 402, 771, 486) },
    { "knob", IRECT(105, 213, 169, 277), kRatio, IRECT(41, 213, 169, 277) },
    { "knob", IRECT(299, 213, 363, 277), kRelease, IRECT(299, 213, 427, 277) },
    { "knob", IRECT(202, 261, 266, 325), kAttack, IRECT(202, 261, 266, 345) },
    { "knob", IRECT(170, 108, 298, 236), kThreshold, IRECT(170, 108, 298, 236) },
    { "row", IRECT(23, 404, 263, 436), kModel, IRECT(23, 404, 263, 436) },
    { "row", IRECT(23, 494, 123, 526), kOversampling, IRECT(23, 494, 123, 526) },
    { "row", IRECT(283, 404, 403, 436), kSidechain, IRECT(283, 404, 403, 436) },
    { "switch", IRECT(167, 495, 227, 527), kBypass, IRECT(167, 495, 227, 527) },
    { "switch", IRECT(429, 495, 489, 527), kHiss, IRECT(429, 495, 489, 527) },
    { "switch", IRECT(526, 495, 586, 527), kAutoInput, IRECT(526, 495, 586, 527) },
    { "switch", IRECT(618, 495, 678, 527), kAutoOutput, IRECT(618, 495, 678, 527) },
    { "bitmap", IRECT(105, 47, 361, 303), -1, none },
    { "bitmap", IRECT(105, 47, 361, 303), -1, none },
    { "contact", IRECT(630, 33, 646, 49), kZoomIn, IRECT(630, 33, 646, 49) },
    { "contact", IRECT(646, 33, 662, 49), kZoomOut, IRECT(646, 33, 662, 49) },
    { "switch", IRECT(662, 33, 678, 49), kWaveOff, IRECT(662, 33, 678, 49) },
  };
  for (int i = 0; i < 26; ++i)
  {
    IControl* c = g->GetControl(i);
    EXPECT_STREQ(KindOf(c), cases[i].kind) << i;
    EXPECT_EQ(c->mRect, cases[i].rect) << i;
    EXPECT_EQ(c->mParamIdx, cases[i].param) << i;
    EXPECT_EQ(c->mHitRect, cases[i].hit) << i;
    EXPECT_EQ(c->mBlend.mMode, i == 0 ? kBlendCopy : kBlendAlpha) << i;
  }

  // Slices of the button rows: 60, 33 and 60 pixels.
  EXPECT_EQ(dynamic_cast<ISwitchFramesControl*>(g->GetControl(kModelIdx))->GetSlice(3), IRECT(203, 404, 263, 436));
  EXPECT_EQ(dynamic_cast<ISwitchFramesControl*>(g->GetControl(kOversamplingIdx))->GetSlice(2),
            IRECT(89, 494, 122, 526));
  EXPECT_EQ(dynamic_cast<ISwitchFramesControl*>(g->GetControl(kSidechainIdx))->GetSlice(1), IRECT(343, 404, 403, 436));

  const EditorControlIndices& idx = host.plug->GetEditorControlIndices();
  EXPECT_EQ(idx.mInScopeIdx, 1);
  EXPECT_EQ(idx.mOutScopeIdx, 2);
  EXPECT_EQ(idx.mGRMeterIdx, 21);
  EXPECT_EQ(idx.mGRPeakIdx, 22);
  EXPECT_EQ(idx.mZoomInIdx, 23);
  EXPECT_EQ(idx.mZoomOutIdx, 24);
  EXPECT_EQ(idx.mWaveOffIdx, 25);

  const IColor in = Scope(1)->mColor, out = Scope(2)->mColor;
  EXPECT_EQ(in, IColor(255, 220, 220, 220));
  EXPECT_EQ(out, IColor(100, 255, 255, 0));
}

TEST_F(EditorFixture, EveryImageIsEmbeddedWithItsSizeAndFrames)
{
  for (int i = 0; i < g->NControls(); ++i)
  {
    const IBitmap* b = BitmapOf(g->GetControl(i));
    if (!b) continue;
    ASSERT_NE(b->mImage, nullptr) << i;
    bool listed = false;
    for (const ImageInfo& info : kImages)
      if (info.width == b->mWidth && info.height == b->mHeight && info.frames == b->mFrames) listed = true;
    EXPECT_TRUE(listed) << "control " << i << ": " << b->mWidth << "x" << b->mHeight << ", " << b->mFrames;
    EXPECT_FALSE(b->mHorizontalFrames) << i;
  }
  // Each image by id, as the layout loads it.
  for (const ImageInfo& info : kImages)
  {
    IBitmap b = g->LoadBitmap(info.id, info.name, info.frames);
    ASSERT_NE(b.mImage, nullptr) << info.name;
    EXPECT_EQ(b.mWidth, info.width) << info.name;
    EXPECT_EQ(b.mHeight, info.height) << info.name;
  }
}

TEST_F(EditorFixture, KnobsShowTheDefaultValueTexts)
{
  DrawAll();
  struct Case { int idx; const char* text; };
  const Case cases[] = {
    { kThresholdIdx, "0.0 dB" },  { kRatioIdx, "1 : 1" },     { kAttackIdx, "1.0 ms" },  { kReleaseIdx, "50.0 ms" },
    { kSidechainHPIdx, "20 Hz" }, { kSidechainLPIdx, "20000 Hz" }, { kAnalogSatIdx, "100 %" },
    { kInputIdx, "0.0 dB" },      { kOutputIdx, "0.0 dB" },   { kDryWetIdx, "100 %" },
  };
  for (const Case& k : cases) EXPECT_STREQ(Knob(k.idx)->mString.Get(), k.text) << k.idx;
}

TEST_F(EditorFixture, ClicksOnTheEditor)
{
  // Inside the traces, the panel and the meter, but on no knob: no change.
  EXPECT_EQ(g->GetControlIdxAt(200, 80), kBackgroundIdx);
  Click(200, 80);
  EXPECT_TRUE(TakeHostCalls().empty());

  // The third slice of the Model row selects OPTO and greys Attack, Release, Ratio.
  Click(170, 420);
  EXPECT_EQ(host.plug->CurrentModel(), kModelOpto);
  for (int i : { kAttackIdx, kReleaseIdx, kRatioIdx }) EXPECT_TRUE(g->GetControl(i)->IsGrayed()) << i;
  std::vector<std::string> calls = TakeHostCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "begin 4");
  EXPECT_EQ(calls.back(), "end 4");
  // A greyed knob takes no clicks: they reach the panel's background.
  EXPECT_EQ(g->GetControlIdxAt(137, 245), kBackgroundIdx);
  Click(50, 420);
  EXPECT_EQ(host.plug->CurrentModel(), kModelVCA);
  EXPECT_FALSE(g->GetControl(kRatioIdx)->IsGrayed());

  // Zoom In is two changes (1 on press, 0 on release), Zoom Out likewise.
  TakeHostCalls();
  Click(638, 41);
  EXPECT_EQ(host.plug->GetScopeZoom(), 900.0);
  EXPECT_EQ(host.Value(kZoomIn), 0.0);
  EXPECT_EQ(TakeHostCalls(), (std::vector<std::string> { "begin 17", "change 17 1", "change 17 0", "end 17" }));
  Click(654, 41);
  Click(654, 41);
  EXPECT_EQ(host.plug->GetScopeZoom(), 1100.0);

  // Wave off hides both traces, and shows them again.
  Click(670, 41);
  EXPECT_TRUE(Scope(1)->IsTraceHidden());
  EXPECT_TRUE(Scope(2)->IsTraceHidden());
  Click(670, 41);
  EXPECT_FALSE(Scope(1)->IsTraceHidden());
}

TEST_F(EditorFixture, TypingAThresholdIntoItsText)
{
  // Before the first draw the text's rectangle is its place in the layout
  // (drawing fits it to the text, which needs the platform's fonts).
  const IRECT text = Knob(kThresholdIdx)->mTextRect;
  EXPECT_EQ(text, IRECT(170, 166, 298, 182));
  Click((text.L + text.R) / 2, (text.T + text.B) / 2);
  ASSERT_EQ(g->mTextEntryCalls.size(), 1u);
  EXPECT_EQ(g->mTextEntryCalls[0].initialText, "0.0");
  EXPECT_EQ(g->mTextEntryCalls[0].area, text);
  TakeHostCalls();
  g->SetControlFromTextEntry(g->mTextEntryCalls[0].control, g->mTextEntryCalls[0].param, " -12.5 dB");
  EXPECT_DOUBLE_EQ(host.Value(kThreshold), -12.5);
  std::vector<std::string> calls = TakeHostCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "begin 0");
  EXPECT_EQ(calls.back(), "end 0");
  DrawAll();
  EXPECT_STREQ(Knob(kThresholdIdx)->mString.Get(), "-12.5 dB");
}

// ---- Pictures

namespace
{
std::string GoldenPath(const char* name)
{
  return std::string(ORV_EFFECT_TEST_DIR) + "/golden/" + name;
}

// The value texts follow the installed font version; they are left out.
GoldenOptions Options(IGraphics* g, double differingShare)
{
  GoldenOptions o;
  o.channelTolerance = 3;
  o.maxDifferingShare = differingShare;
  for (int i = 0; i < g->NControls(); ++i)
    if (auto* k = dynamic_cast<IKnobMultiControlText*>(g->GetControl(i)))
    {
      const IRECT& t = k->mTextSlot;
      o.masks.push_back(IRECT(t.L - 16, t.T - 1, t.R + 16, t.B + 1));
    }
  return o;
}

// Four seconds of the test signal through the effect with the traces zoomed
// in eight steps, so the traces fill and scroll and the meter moves.
void RenderSignal(EditorFixture& f)
{
  for (int i = 0; i < 8; ++i) f.Click(638, 41);
  f.host.Set(kThreshold, -30.0);
  f.host.Set(kRatio, 8);
  {
    // As the adapters do for a host's changes.
    WDL_MutexLock lock(f.host.plug->GetMutex());
    f.host.plug->RefreshParamControls();
  }
  const auto in = TestSignal(48000, 4 * 48000, 0.6);
  f.host.Run(in, 2, 512);
}
}  // namespace

TEST_F(EditorFixture, PictureAtDefaults)
{
  DrawAll();
  const GoldenResult r = CompareWithGolden(g->GetDrawBitmap(), GoldenPath("editor-defaults.png"), Options(g, 0.0));
  EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(EditorFixture, PictureWithOptoSelected)
{
  Click(170, 420);
  DrawAll();
  const GoldenResult r = CompareWithGolden(g->GetDrawBitmap(), GoldenPath("editor-opto.png"), Options(g, 0.0));
  EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(EditorFixture, PictureWithGainReductionAndTraces)
{
  RenderSignal(*this);
  ASSERT_GT(host.plug->GetHeldGR(), 0.2);
  EXPECT_EQ(Scope(1)->NPoints(), 0);  // not drawn yet: the points wait in the ring
  DrawAll();
  EXPECT_EQ(Scope(1)->NPoints(), 760);
  const GoldenResult r = CompareWithGolden(g->GetDrawBitmap(), GoldenPath("editor-gain-reduction.png"), Options(g, 0.002));
  EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(EditorFixture, PictureWithWaveOff)
{
  RenderSignal(*this);
  Click(670, 41);
  DrawAll();
  const GoldenResult r = CompareWithGolden(g->GetDrawBitmap(), GoldenPath("editor-wave-off.png"), Options(g, 0.002));
  EXPECT_TRUE(r.passed) << r.message;
}

namespace
{
// A fresh editor's full redraw of the state of host's editor: a new
// instance given host's parameters (through its state, so Attack and
// Release get the ranges of the Model) and the state of every control
// (values, hiding, greying, opacity, the traces' points).
std::vector<LICE_pixel> FreshPicture(EffectHost& host)
{
  EffectHost fresh;
  StateChunk chunk;
  EXPECT_TRUE(host.plug->SerializeState(&chunk));
  EXPECT_GT(fresh.plug->UnserializeState(&chunk, 0), 0);
  IGraphics* from = host.plug->GetEditor();
  auto* to = dynamic_cast<IGraphicsHeadless*>(fresh.plug->GetEditor());
  EXPECT_EQ(from->NControls(), to->NControls());
  for (int i = 0; i < from->NControls() && i < to->NControls(); ++i)
  {
    IControl* a = from->GetControl(i);
    IControl* b = to->GetControl(i);
    if (auto* scope = dynamic_cast<IOscilloscopeControl*>(a))
    {
      // Oldest first: a history fills from the left.
      for (int k = 0; k < scope->NPoints(); ++k) b->SetValueFromPlug(scope->GetPoint(k));
      b->GrayOut(scope->IsTraceHidden());
      continue;
    }
    b->mValue = (double) a->mValue;
    b->mHidden = a->IsHidden();
    b->mGreyed = a->IsGrayed();
    b->mBlend = a->mBlend;
  }
  to->SetAllControlsDirty();
  IRECT all(0, 0, kWidth, kHeight);
  to->Draw(&all);
  const LICE_IBitmap* bm = to->GetDrawBitmap();
  return std::vector<LICE_pixel>(bm->getBits(), bm->getBits() + (size_t) bm->getRowSpan() * bm->getHeight());
}

}  // namespace

// With Auto Input or Auto Output on, the block routine writes that knob's
// parameter; the knob's text shows the written value at the next redraw,
// with no other change in between.
TEST_F(EditorFixture, AutoGainValueTextsFollowTheWrittenValue)
{
  struct Case { const char* what; int autoParam, param, knobIdx; };
  const Case cases[] = {
    { "Auto Input", kAutoInput, kInput, kInputIdx },
    { "Auto Output", kAutoOutput, kOutput, kOutputIdx },
  };
  const auto signal = TestSignal(48000, 48000, 0.3);
  for (const Case& c : cases)
  {
    host.Set(c.autoParam, 1.0);
    while (g->PumpFrame()) {}
    const int period = 48000 / 25;
    for (int p = 0; p < 6; ++p)
    {
      std::vector<std::vector<double>> chunk;
      for (const auto& ch : signal) chunk.emplace_back(ch.begin() + p * period, ch.begin() + (p + 1) * period);
      host.Run(chunk, 2, 480);
      while (g->PumpFrame()) {}
      char value[64];
      host.plug->GetParam(c.param)->FormatValue(host.Value(c.param), false, value, sizeof(value));
      const std::string expected = std::string(value) + " " + host.plug->GetParam(c.param)->GetLabel();
      EXPECT_EQ(Knob(c.knobIdx)->mString.Get(), expected) << c.what << ", period " << p;
    }
    EXPECT_NE(host.Value(c.param), 0.0) << c.what << " wrote no value";
    host.Set(c.autoParam, 0.0);
  }
}

// The timer redraws only the dirty controls and copies their area to the
// screen; a window uncovered or a system's draw request repaints any
// rectangle. After timer periods of audio with host and editor changes
// between them, a trace hidden and shown, bypass, the peak hold's expiry,
// Auto Input and Auto Output, and repaints of rectangles anywhere (a seeded
// sequence), the screen that the partial redraws built equals a fresh
// editor's full redraw of the same state, pixel for pixel; also with traces
// on the rectangle's edges.
TEST_F(EditorFixture, PartialRedrawsEqualAFullRedraw)
{
  constexpr int kPeriod = 48000 / 25;  // one timer period at 48 kHz
  const auto loud = TestSignal(48000, 48000, 0.6);
  const std::vector<std::vector<double>> quiet(2, std::vector<double>(48000, 0.0));
  const auto full = TestSignal(48000, 48000, 1.5);  // peaks beyond full scale: the traces' edges
  const LICE_IBitmap* bm = g->GetDrawBitmap();
  const int w = bm->getWidth(), h = bm->getHeight(), span = bm->getRowSpan();
  std::vector<LICE_pixel> screen((size_t) span * h);
  auto copyToScreen = [&](const IRECT& r) {
    for (int y = std::max(r.T, 0); y < std::min(r.B, h); ++y)
      for (int x = std::max(r.L, 0); x < std::min(r.R, w); ++x)
        screen[(size_t) y * span + x] = bm->getBits()[(size_t) y * span + x];
  };
  DrawAll();
  copyToScreen(IRECT(0, 0, w, h));

  std::mt19937 random(20261214);
  auto anyRect = [&] {
    const int l = (int) (random() % w), t = (int) (random() % h);
    const int r = l + 1 + (int) (random() % (w - l)), b = t + 1 + (int) (random() % (h - t));
    return IRECT(l, t, r, b);
  };
  int partialFrames = 0, repaints = 0;
  auto periods = [&](const std::vector<std::vector<double>>& signal, int count, bool repaint) {
    for (int p = 0; p < count; ++p)
    {
      const size_t from = (size_t) (p * kPeriod) % signal[0].size();
      std::vector<std::vector<double>> chunk;
      for (const auto& c : signal) chunk.emplace_back(c.begin() + from, c.begin() + from + kPeriod);
      host.Run(chunk, 2, 480);
      if (repaint && random() % 2)
      {
        IRECT r = anyRect();
        g->Draw(&r);
        copyToScreen(r);
        ++repaints;
      }
      IRECT drawn;
      if (!g->PumpFrame(&drawn)) continue;
      copyToScreen(drawn);
      if (drawn.W() * drawn.H() < w * h) ++partialFrames;
    }
  };
  auto hostSet = [&](int idx, double plain) {
    host.Set(idx, plain);
    WDL_MutexLock lock(host.plug->GetMutex());
    host.plug->RefreshParamControls();
  };
  // Screen pixels that differ from a fresh editor's full redraw, once the
  // timer has caught up.
  auto differingFromFreshRedraw = [&](std::string* first) {
    IRECT drawn;
    while (g->PumpFrame(&drawn)) copyToScreen(drawn);
    const std::vector<LICE_pixel> fresh = FreshPicture(host);
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (screen[(size_t) y * span + x] != fresh[(size_t) y * span + x] && differing++ == 0)
          *first = std::to_string(x) + ", " + std::to_string(y);
    return differing;
  };

  struct Step
  {
    const char* what;
    std::function<void()> change;
    const std::vector<std::vector<double>>* signal;
    int periods;
    bool repaints;  // rectangles repainted between the timer's frames
  };
  const Step steps[] = {
    { "zoomed in", [&] { for (int i = 0; i < 6; ++i) Click(638, 41); }, &loud, 12, false },
    { "threshold from the host", [&] { hostSet(kThreshold, -30.0); }, &loud, 12, false },
    { "ratio from the host", [&] { hostSet(kRatio, 8.0); }, &loud, 6, false },
    { "OPTO clicked", [&] { Click(170, 420); }, &loud, 8, false },
    { "wave off", [&] { Click(670, 41); }, &loud, 4, false },
    { "wave on", [&] { Click(670, 41); }, &loud, 4, false },
    { "bypass", [&] { hostSet(kBypass, 1.0); }, &loud, 4, false },
    { "bypass off", [&] { hostSet(kBypass, 0.0); }, &loud, 4, false },
    { "full scale: traces on the top and bottom edges", [] {}, &full, 12, false },
    { "silence: the hold expires", [] {}, &quiet, 75, false },
    { "repaints over the traces", [] {}, &loud, 16, true },
    { "Auto Input clicked", [&] { Click(556, 511); }, &loud, 12, false },
    { "Auto Output clicked", [&] { Click(648, 511); }, &loud, 12, false },
    { "auto gains with repaints", [] {}, &loud, 24, true },
    { "FET from the host, with repaints", [&] { hostSet(kModel, kModelFET); }, &full, 12, true },
    { "wave off with repaints", [&] { Click(670, 41); }, &loud, 6, true },
    { "wave on with repaints", [&] { Click(670, 41); }, &loud, 6, true },
    { "silence with repaints: the hold expires", [] {}, &quiet, 75, true },
  };
  for (const Step& s : steps)
  {
    s.change();
    periods(*s.signal, s.periods, s.repaints);
    std::string first;
    EXPECT_EQ(differingFromFreshRedraw(&first), 0) << s.what << ": first at " << first;
  }
  EXPECT_GT(partialFrames, 100);
  EXPECT_GT(repaints, 40);
  EXPECT_GE(host.plug->GetParam(kAutoInput)->Value(), 0.5) << "Auto Input stayed on";
  EXPECT_GE(host.plug->GetParam(kAutoOutput)->Value(), 0.5) << "Auto Output stayed on";
}
