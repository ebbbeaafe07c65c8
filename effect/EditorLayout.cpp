/*
 * Builds the effect's editor on g by attaching controls one after another: the background, two
 * scope traces, a panel picture, ten knobs, three framed selectors, four switches, the two meter
 * pictures and three small buttons. Every bitmap except the background comes from kImages and is
 * found by resource id. The attachment order has to follow ControlIdx, because the effect's
 * writable indices are taken from that enum and not from the attached controls. When indices is
 * given, the indices come from LayoutControlIndices.
 */
#include "effect/EditorLayout.h"

#include <cassert>

#include "effect/DravoltOrvandel.h"
#include "effect/IOscilloscopeControl.h"
#include "graphics/IBitmapControl.h"
#include "graphics/IContactControl.h"
#include "graphics/IGraphics.h"
#include "graphics/IKnobMultiControlText.h"
#include "graphics/ISwitchFramesControl.h"

using namespace EditorLayout;

namespace {

// Attaches c; a mouse-transparent control gets an empty hit rectangle, so
// clicks go to what lies beneath.
void Attach(IGraphics* g, IControl* c, bool mouseTransparent = false)
{
  // Attach order decides each control's index, so every call here takes the next ControlIdx slot.
  g->AttachControl(c);
  if (mouseTransparent) c->mHitRect.Clear();
}

} // namespace

void BuildEditorLayout(IGraphics* g, IPlugBase* plug, EditorControlIndices* indices)
{
  // Without graphics nothing is attached and indices is left as it was.
  if (!g) return;
  g->AttachBackground(kBkgId, kImages[0].name);

  IBitmap images[kNImages];
  // Entry 0 is the background, which is attached by name above, so images[0] stays a default
  // bitmap.
  for (int i = 1; i < kNImages; ++i) images[i] = g->LoadBitmap(kImages[i].id, kImages[i].name, kImages[i].frames, false);
  // Linear lookup by resource id over the 15 entries; an id not in kImages gives nullptr.
  auto image = [&images](int id) -> IBitmap* {
    for (int i = 0; i < kNImages; ++i)
      if (kImages[i].id == id) return &images[i];
    return nullptr;
  };

  const IColor textColor(255, 220, 220, 220);
  IText text(kKnobTextSize, &textColor, "Arial", IText::kStyleNormal, IText::kAlignCenter, 0, IText::kQualityDefault);
  const IColor inColor(255, 220, 220, 220), outColor(100, 255, 255, 0);
  const IRECT scope(kScopeL, kScopeT, kScopeR, kScopeB);

  // The input trace goes first and the output trace second, on the same rectangle, to match
  // kInScopeIdx and kOutScopeIdx. Both are mouse-transparent, so clicks reach whatever lies
  // underneath.
  Attach(g, new IOscilloscopeControl(plug, scope, &inColor), true);
  Attach(g, new IOscilloscopeControl(plug, scope, &outColor), true);
  Attach(g, new IBitmapControl(plug, kPanelPos.x, kPanelPos.y, image(kControlBkgId), kBlendAlpha), true);

  struct Knob { Point pos; int param; TextPlacement placement; int imageId; };
  // Table order must match ControlIdx from kSidechainHPIdx to kThresholdIdx. Moving a row would
  // shift the index of every later control. Only the threshold knob uses the big image with
  // centred text.
  const Knob knobs[] = {
    { kSidechainHPPos, kSidechainHP, kTextBelow, kKnobId },
    { kSidechainLPPos, kSidechainLP, kTextBelow, kKnobId },
    { kAnalogSatPos, kAnalogSat, kTextBelow, kKnobId },
    { kInputPos, kInput, kTextBelow, kKnobId },
    { kOutputPos, kOutput, kTextBelow, kKnobId },
    { kDryWetPos, kDryWet, kTextBelow, kKnobId },
    { kRatioPos, kRatio, kTextLeft, kKnobId },
    { kReleasePos, kRelease, kTextRight, kKnobId },
    { kAttackPos, kAttack, kTextBelow, kKnobId },
    { kThresholdPos, kThreshold, kTextCentred, kBigKnobId },
  };
  // Each knob draws its value text with the shared IText, placed according to its table row.
  for (const Knob& k : knobs)
    Attach(g, new IKnobMultiControlText(plug, k.pos.x, k.pos.y, k.param, image(k.imageId), &text, true, k.placement));

  // Button rows: their frames are stacked, their buttons laid across.
  Attach(g, new ISwitchFramesControl(plug, kModelPos.x, kModelPos.y, kModel, image(kModeSelId), true, kBlendAlpha));
  // Framed selectors for the model, oversampling and sidechain parameters, each using its own
  // stacked image.
  Attach(g, new ISwitchFramesControl(plug, kOversamplingPos.x, kOversamplingPos.y, kOversampling, image(kOsSelId), true,
                                     kBlendAlpha));
  Attach(g, new ISwitchFramesControl(plug, kSidechainPos.x, kSidechainPos.y, kSidechain, image(kSidechainSelId), true,
                                     kBlendAlpha));
  Attach(g, new ISwitchControl(plug, kBypassPos.x, kBypassPos.y, kBypass, image(kBypassBtnId), kBlendAlpha));
  Attach(g, new ISwitchControl(plug, kHissPos.x, kHissPos.y, kHiss, image(kHissBtnId), kBlendAlpha));
  Attach(g, new ISwitchControl(plug, kAutoInputPos.x, kAutoInputPos.y, kAutoInput, image(kAutoBtnId), kBlendAlpha));
  Attach(g, new ISwitchControl(plug, kAutoOutputPos.x, kAutoOutputPos.y, kAutoOutput, image(kAutoBtnId), kBlendAlpha));

  // The meter and its peak hold share one position and are both mouse-transparent. The effect
  // updates them through mGRMeterIdx and mGRPeakIdx.
  Attach(g, new IBitmapControl(plug, kMeterPos.x, kMeterPos.y, image(kGainReductionId), kBlendAlpha), true);
  Attach(g, new IBitmapControl(plug, kMeterPos.x, kMeterPos.y, image(kGainReductionPeakId), kBlendAlpha), true);
  Attach(g, new IContactControl(plug, kZoomInPos.x, kZoomInPos.y, kZoomIn, image(kZoomInId), kBlendAlpha));
  Attach(g, new IContactControl(plug, kZoomOutPos.x, kZoomOutPos.y, kZoomOut, image(kZoomOutId), kBlendAlpha));
  Attach(g, new ISwitchControl(plug, kWaveOffPos.x, kWaveOffPos.y, kWaveOff, image(kWaveOnOffId), kBlendAlpha));

  // The controls went in the order of ControlIdx, the one source of indices.
  assert(g->NControls() == kNControls);
  // The indices come straight from the enum. The assert above is the only check that attachment
  // really followed it, and it disappears in NDEBUG builds.
  if (indices) *indices = LayoutControlIndices();
}

// Needs no graphics, so the same indices can be obtained without building the editor.
EditorControlIndices LayoutControlIndices()
{
  EditorControlIndices idx;
  idx.mInScopeIdx = kInScopeIdx;
  idx.mOutScopeIdx = kOutScopeIdx;
  idx.mGRMeterIdx = kGRMeterIdx;
  idx.mGRPeakIdx = kGRPeakIdx;
  idx.mZoomInIdx = kZoomInIdx;
  idx.mZoomOutIdx = kZoomOutIdx;
  idx.mWaveOffIdx = kWaveOffIdx;
  return idx;
}
