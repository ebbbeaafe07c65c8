#pragma once
// The effect's editor: an 800 x 600 picture built from 15 images and 26
// controls in a fixed order. The image generator (tools/imggen) reads the
// same positions, so the artwork lines up with the controls.
#include "effect/EditorControlIndices.h"

class IGraphics;
class IPlugBase;

namespace EditorLayout
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Image resources: id, name, number of frames (stacked top to bottom), size.
struct ImageInfo
{
  int id;
  const char* name;
  int frames;
  int width, height;  // whole image
};

enum ImageId
{
  kBkgId = 100,
  kKnobId = 101,
  kBigKnobId = 102,
  kControlBkgId = 103,
  kAutoBtnId = 104,
  kHissBtnId = 105,
  kSidechainSelId = 106,
  kBypassBtnId = 107,
  kOsSelId = 108,
  kModeSelId = 109,
  kGainReductionId = 110,
  kGainReductionPeakId = 111,
  kZoomInId = 112,
  kZoomOutId = 113,
  kWaveOnOffId = 114,
};

// In load order (the background first).
constexpr ImageInfo kImages[] = {
  { kBkgId, "resources/img/bkg.png", 1, 800, 600 },
  { kAutoBtnId, "resources/img/auto-btn.png", 2, 60, 64 },
  { kHissBtnId, "resources/img/hiss-btn.png", 2, 60, 64 },
  { kGainReductionId, "resources/img/gain-reduction.png", 21, 256, 5376 },
  { kGainReductionPeakId, "resources/img/gain-reduction-peak-hold.png", 21, 256, 5376 },
  { kSidechainSelId, "resources/img/sidechainsel.png", 2, 120, 64 },
  { kBypassBtnId, "resources/img/bypass-btn.png", 2, 60, 64 },
  { kOsSelId, "resources/img/ossel.png", 3, 100, 96 },
  { kModeSelId, "resources/img/modesel.png", 4, 240, 128 },
  { kControlBkgId, "resources/img/control-bkg.png", 1, 403, 330 },
  { kBigKnobId, "resources/img/big-knob.png", 120, 128, 15360 },
  { kKnobId, "resources/img/knob.png", 120, 64, 7680 },
  { kZoomInId, "resources/img/zoom-in-btn.png", 2, 16, 32 },
  { kZoomOutId, "resources/img/zoom-out-btn.png", 2, 16, 32 },
  { kWaveOnOffId, "resources/img/wave-on-off.png", 2, 16, 32 },
};
constexpr int kNImages = sizeof(kImages) / sizeof(kImages[0]);

// Control indices, in attachment order.
enum ControlIdx
{
  kBackgroundIdx = 0,
  kInScopeIdx,
  kOutScopeIdx,
  kPanelIdx,
  kSidechainHPIdx,
  kSidechainLPIdx,
  kAnalogSatIdx,
  kInputIdx,
  kOutputIdx,
  kDryWetIdx,
  kRatioIdx,
  kReleaseIdx,
  kAttackIdx,
  kThresholdIdx,
  kModelIdx,
  kOversamplingIdx,
  kSidechainIdx,
  kBypassIdx,
  kHissIdx,
  kAutoInputIdx,
  kAutoOutputIdx,
  kGRMeterIdx,
  kGRPeakIdx,
  kZoomInIdx,
  kZoomOutIdx,
  kWaveOffIdx,
  kNControls
};

struct Point
{
  int x, y;
};

// Top-left corners in editor pixels.
constexpr int kScopeL = 21, kScopeT = 58, kScopeR = 781, kScopeB = 349;
constexpr Point kPanelPos { 32, 21 };
constexpr Point kSidechainHPPos { 278, 463 };
constexpr Point kSidechainLPPos { 344, 463 };
constexpr Point kAnalogSatPos { 428, 402 };
constexpr Point kInputPos { 524, 402 };
constexpr Point kOutputPos { 616, 402 };
constexpr Point kDryWetPos { 707, 402 };
constexpr Point kRatioPos { 105, 213 };
constexpr Point kReleasePos { 299, 213 };
constexpr Point kAttackPos { 202, 261 };
constexpr Point kThresholdPos { 170, 108 };
constexpr Point kModelPos { 23, 404 };
constexpr Point kOversamplingPos { 23, 494 };
constexpr Point kSidechainPos { 283, 404 };
constexpr Point kBypassPos { 167, 495 };
constexpr Point kHissPos { 429, 495 };
constexpr Point kAutoInputPos { 526, 495 };
constexpr Point kAutoOutputPos { 618, 495 };
constexpr Point kMeterPos { 105, 47 };
constexpr Point kZoomInPos { 630, 33 };
constexpr Point kZoomOutPos { 646, 33 };
constexpr Point kWaveOffPos { 662, 33 };

constexpr int kKnobSize = 64;
constexpr int kBigKnobSize = 128;
constexpr int kKnobTextSize = 12;  // pixel size of the value texts
} // namespace EditorLayout

// Builds the editor on an empty g for plug: the background, the other
// images, the controls in the order of ControlIdx; the indices the effect
// writes to go into indices (when given). The caller hands g to the plug-in
// afterwards.
void BuildEditorLayout(IGraphics* g, IPlugBase* plug, EditorControlIndices* indices = nullptr);

// The indices the effect writes to, from ControlIdx.
EditorControlIndices LayoutControlIndices();
