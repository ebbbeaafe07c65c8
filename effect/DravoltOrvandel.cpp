// description, construction, parameter table, parameter-change
// handler and state restore. The processing chain is in
// DravoltOrvandelProcessing.cpp.
#include "effect/DravoltOrvandel.h"

#include <cmath>

#include ORV_EDITOR_HEADER
#include "effect/EditorLayout.h"
#include "framework/ModuleHandle.h"

namespace
{
// Attack and Release ranges per model (on a Model change).
struct TimeRange
{
  double def, min, max, step;
  bool Holds(double v) const { return v >= min && v <= max; }
};
struct ModelRanges
{
  bool keep;  // OPTO: no ranges of its own, controls greyed
  TimeRange attack, release;
};
const ModelRanges kModelRanges[kNumModels] = {
  { false, { 1.0, 1.0, 30.0, 0.1 }, { 100.0, 50.0, 4000.0, 0.1 } },     // VCA
  { false, { 0.02, 0.02, 0.8, 0.01 }, { 50.0, 50.0, 1200.0, 0.1 } },    // FET
  { true, {}, {} },                                                     // OPTO
  { false, { 1.0, 1.0, 30.0, 0.1 }, { 100.0, 100.0, 4000.0, 0.1 } },    // EXP.
};

bool SameRange(const IParam* p, const TimeRange& r)
{
  return p->GetMin() == r.min && p->GetMax() == r.max && p->GetStep() == r.step && p->GetDefault() == r.def &&
         p->GetShape() == 2.0;
}

// Rounded, in [lo, hi]; a non-finite value gives lo.
int RoundedWithin(double v, int lo, int hi)
{
  if (!std::isfinite(v)) return lo;
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  const int whole = (int) v;  // a stored index is whole: no rounding call
  if (whole == v) return whole;
  return (int) std::lround(v);
}

}  // namespace

// ---------------------------------------------------------------- construction

DravoltOrvandel::DravoltOrvandel(const IPlugInstanceInfo& info)
  : ORV_ADAPTER_CLASS(info, kNumParams, kChannelIO, kNumPresets, kEffectName, kProductName, kMfrName, kVersion,
                      kUniqueID, kMfrID, kLatency, false, false, false, kNumSidechainChannels)
{
  // Step 2: detectors (target 0 dB, maximum -60 dB);
  // smoothers, models and filters by their own constructors.
  mAutoInputDetector.SetTargetDb(0.0);
  mAutoOutputDetector.SetTargetDb(0.0);
  mAutoInputDetector.SetMaxDb(-60.0);
  mAutoOutputDetector.SetMaxDb(-60.0);
  // The chain checks the input samples, and the sidechain's before its filters.
  for (int m = 0; m < kNumModels; ++m)
  {
    GetModel(m)->SetInputChecked(true);
    GetModel(m)->SetSidechainChecked(true);
  }

  InitParameters();
  PrepareBuffers(kDefaultBlockSize);
  BuildEditor();
  CreateDefaultPresets("-", 1);

  if (GetAPI() != kAPIVST2)
  {
    SetInputBusLabel(0, "main input");
    SetInputBusLabel(1, "sidechain input");
    SetOutputBusLabel(0, "output");
  }
  else
  {
    SetInputLabel(0, "main input L");
    SetInputLabel(1, "main input R");
    SetInputLabel(2, "sidechain input L");
    SetInputLabel(3, "sidechain input R");
    SetOutputLabel(0, "output L");
    SetOutputLabel(1, "output R");
  }
}

// Models, detectors and filters are members; the adapter releases the rest.
DravoltOrvandel::~DravoltOrvandel() = default;

// ---------------------------------------------------------------- parameters

void DravoltOrvandel::InitParameters()
{
  GetParam(kRatio)->InitInt("Ratio", 1, 1, 20, ": 1");
  GetParam(kAttack)->InitDouble("Attack", 1.0, 1.0, 100.0, 1.0, "ms");
  GetParam(kAttack)->SetShape(2.0);
  GetParam(kRelease)->InitDouble("Release", 1.0, 1.0, 100.0, 1.0, "ms");
  GetParam(kRelease)->SetShape(2.0);
  GetParam(kThreshold)->InitDouble("Threshold", 0.0, -60.0, 0.0, 0.1, "dB");

  IParam* model = GetParam(kModel);
  model->InitEnum("Model", kModelVCA, kNumModels);
  model->SetDisplayText(kModelVCA, "VCA");
  model->SetDisplayText(kModelFET, "FET");
  model->SetDisplayText(kModelOpto, "OPTO");
  model->SetDisplayText(kModelExpander, "EXP.");

  IParam* sidechain = GetParam(kSidechain);
  sidechain->InitEnum("Sidechain", 0, 2);
  sidechain->SetDisplayText(0, "INT.");
  sidechain->SetDisplayText(1, "EXT.");

  GetParam(kSidechainHP)->InitInt("Sidechain HP", 20, 20, 20000, "Hz");
  GetParam(kSidechainHP)->SetShape(2.0);
  GetParam(kSidechainLP)->InitInt("Sidechain LP", 20000, 20, 20000, "Hz");
  GetParam(kSidechainLP)->SetShape(2.0);
  GetParam(kAnalogSat)->InitInt("Analog Sat.", 100, 1, 200, "%");
  GetParam(kHiss)->InitBool("Hiss", true);
  GetParam(kInput)->InitDouble("Input", 0.0, -30.0, 15.0, 0.1, "dB");
  GetParam(kInput)->SetShape(2.0);
  GetParam(kOutput)->InitDouble("Output", 0.0, -30.0, 15.0, 0.1, "dB");
  GetParam(kOutput)->SetShape(2.0);
  GetParam(kAutoInput)->InitBool("Auto Input", false);
  GetParam(kAutoOutput)->InitBool("Auto Output", false);

  IParam* oversampling = GetParam(kOversampling);
  oversampling->InitEnum("Oversampling", 0, 3);
  oversampling->SetDisplayText(0, "0");
  oversampling->SetDisplayText(1, "2");
  oversampling->SetDisplayText(2, "4");

  GetParam(kDryWet)->InitDouble("Dry/Wet", 100.0, 0.0, 100.0, 1.0, "%");
  GetParam(kBypass)->InitBool("Bypass", false);
  GetParam(kZoomIn)->InitBool("Zoom In", false);
  GetParam(kZoomOut)->InitBool("Zoom Out", false);
  GetParam(kWaveOff)->InitBool("Wave off", false);
}

int DravoltOrvandel::ParamIndexValue(int paramIdx) const
{
  const IParam* p = GetParam(paramIdx);
  if (!p) return 0;
  return RoundedWithin(p->Value(), (int) p->GetMin(), (int) p->GetMax());
}

AudioCompressor* DravoltOrvandel::GetModel(int model)
{
  switch (model)
  {
    case kModelVCA: return &mVCACompressor;
    case kModelFET: return &mFETCompressor;
    case kModelOpto: return &mOptoCompressor;
    case kModelExpander: return &mExpander;
    default: return nullptr;
  }
}

AudioSaturator* DravoltOrvandel::GetSaturator(int model)
{
  switch (model)
  {
    case kModelVCA: return &mVCACompressor;
    case kModelFET: return &mFETCompressor;
    case kModelOpto: return &mOptoCompressor;
    case kModelExpander: return &mExpander;
    default: return nullptr;
  }
}

// The range set (a model with ranges of its own) that Attack and Release
// take with a model, given their times in ms. OPTO has none: it keeps the
// present set when that is a model's and holds the times, else takes the
// set that holds them: FET's for an Attack below VCA's, else VCA's (which
// holds every EXP. time).
int DravoltOrvandel::RangeSetFor(int model, double attackMs, double releaseMs) const
{
  model = RoundedWithin(model, 0, kNumModels - 1);
  if (!kModelRanges[model].keep) return model;
  const IParam* attack = GetParam(kAttack);
  const IParam* release = GetParam(kRelease);
  for (int m = 0; m < kNumModels; ++m)
  {
    const ModelRanges& r = kModelRanges[m];
    if (!r.keep && SameRange(attack, r.attack) && SameRange(release, r.release) && r.attack.Holds(attackMs) &&
        r.release.Holds(releaseMs))
      return m;
  }
  return attackMs < kModelRanges[kModelVCA].attack.min ? kModelFET : kModelVCA;
}

// Re-initialises Attack and Release with a range set's ranges (shape 2);
// their values become the defaults, for the caller to set. True when the
// ranges changed.
bool DravoltOrvandel::SetRangeSet(int set)
{
  const ModelRanges& r = kModelRanges[RoundedWithin(set, 0, kNumModels - 1)];
  if (r.keep) return false;
  IParam* attack = GetParam(kAttack);
  IParam* release = GetParam(kRelease);
  if (SameRange(attack, r.attack) && SameRange(release, r.release)) return false;
  attack->InitDouble("Attack", r.attack.def, r.attack.min, r.attack.max, r.attack.step, "ms", "", 1.0);
  release->InitDouble("Release", r.release.def, r.release.min, r.release.max, r.release.step, "ms", "", 1.0);
  attack->SetShape(2.0);
  release->SetShape(2.0);
  return true;
}

// A Model change through any path: the knob positions of Attack and Release
// stay, the displayed milliseconds follow the new ranges.
void DravoltOrvandel::FollowModel()
{
  IParam* attack = GetParam(kAttack);
  IParam* release = GetParam(kRelease);
  const double attackPos = attack->GetNormalized();
  const double releasePos = release->GetNormalized();
  if (SetRangeSet(RangeSetFor(CurrentModel(), attack->Value(), release->Value())))
  {
    attack->SetNormalized(attackPos);
    release->SetNormalized(releasePos);
  }
}

void DravoltOrvandel::OnParamValueSet(int paramIdx)
{
  WDL_MutexLock lock(&mMutex);
  if (paramIdx == kModel) FollowModel();
}

void DravoltOrvandel::OnParamChange(int paramIdx)
{
  WDL_MutexLock lock(&mMutex);
  mAutoOutputDetector.SetMaxDb(-100.0);

  switch (paramIdx)
  {
    case kModel:
    {
      FollowModel();
      if (IGraphics* g = GetEditor())
      {
        const bool gray = CurrentModel() == kModelOpto;
        g->GrayOutControl(kAttack, gray);
        g->GrayOutControl(kRelease, gray);
        g->GrayOutControl(kRatio, gray);
      }
      break;
    }
    case kHiss:
    {
      const bool on = GetParam(kHiss)->Value() >= 0.5;
      for (int m = 0; m < kNumModels; ++m) GetSaturator(m)->SetHiss(on);
      break;
    }
    case kAutoInput:
      mAutoInputDetector.SetMaxDb(-100.0);
      break;
    case kAutoOutput:
      mAutoOutputDetector.SetMaxDb(-100.0);
      break;
    case kOversampling:
    {
      const int factor = ParamIndexValue(kOversampling) * 2;  // 0, 2 or 4; 0 runs at the base rate
      for (int m = 0; m < kNumModels; ++m) GetModel(m)->SetOversampling(factor);
      break;
    }
    case kZoomIn:
      mScopeZoom -= 50.0;
      if (mScopeZoom < 1.0) mScopeZoom = 1.0;
      break;
    case kZoomOut:
      mScopeZoom += 50.0;
      break;
    case kWaveOff:
      mWaveOff = GetParam(kWaveOff)->Value() >= 0.5;
      if (IControl* c = ControlAt(mIdx.mOutScopeIdx)) c->GrayOut(mWaveOff);
      if (IControl* c = ControlAt(mIdx.mInScopeIdx)) c->GrayOut(mWaveOff);
      break;
    default:
      break;
  }

  mScopeZoomFrames = ZoomFrames(mScopeZoom);
  for (int i = 0; i < kNumParams; ++i) mSmoothers[i].mTarget = GetParam(i)->GetNormalized();
  NoteMovingSmoothers();
}

// ---------------------------------------------------------------- state

int DravoltOrvandel::UnserializeState(const StateChunk* chunk, int startPos)
{
  WDL_MutexLock lock(&mMutex);
  const unsigned char* data = CheckParamBlock(chunk, startPos);
  if (!data) return -1;

  // The ranges that hold the stored times with the stored Model first, so
  // the times are applied in them.
  const double model = GetLE64(data + 8 * kModel);
  SetRangeSet(RangeSetFor(RoundedWithin(model, 0, kNumModels - 1), GetLE64(data + 8 * kAttack),
                          GetLE64(data + 8 * kRelease)));
  return ORV_ADAPTER_CLASS::UnserializeState(chunk, startPos);
}

// ---------------------------------------------------------------- editor

IGraphics* DravoltOrvandel::GetEditor() const
{
  return static_cast<IGraphics*>(GetGUI());
}

IControl* DravoltOrvandel::ControlAt(int idx) const
{
  IGraphics* g = GetEditor();
  if (!g || idx < 0 || idx >= g->NControls()) return nullptr;
  return g->GetControl(idx);
}

void DravoltOrvandel::PushToEditor(int paramIdx, double normalized)
{
  if (IGraphics* g = GetEditor()) g->SetParameterFromPlug(paramIdx, normalized, true);
}

void DravoltOrvandel::BuildEditor()
{
  ORV_EDITOR_CLASS* graphics = new ORV_EDITOR_CLASS(this, EditorLayout::kWidth, EditorLayout::kHeight, 0);
#ifdef ORV_EDITOR_TAKES_MODULE
  // The window class and the images belong to the plug-in module.
  graphics->mModule = (HINSTANCE) GetPlugModuleHandle();
#endif
#ifdef ORV_EDITOR_TAKES_BUNDLE
  // The images are files of the bundle, found by its identifier.
  graphics->mBundleIdentifier.Set("com.Dravolt.rtas.DravoltOrvandel");
#endif
  BuildEditorLayout(graphics, this, &mIdx);
  SetEditorGraphics(graphics);
}
