// Reset and the processing chain of one block.
#include "effect/DravoltOrvandel.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "dsp/Kernels.h"
#include "effect/ChainLoops.h"
#include "dsp/ScopedFlushToZero.h"
#include ORV_EDITOR_HEADER

namespace
{
constexpr double kLnToDb = 8.685889638065037;     // 20 / ln 10
constexpr double kDbToLn = 0.1151292546497;       // ln 10 / 20
constexpr double kMaxCutoff = 0.49;               // of the sample rate
constexpr double kMaxSidechainSample = 1e6;       // +120 dBFS, as the models take it

// The parameters whose smoothers the chain steps: the models' and filters'
// in this order, then Input and Output with their gains.
constexpr int kStepOrder[] = { kAttack, kRelease, kRatio, kThreshold, kSidechainHP, kSidechainLP, kDryWet, kAnalogSat };
constexpr uint32_t kChainSmoothers = (1u << kAttack) | (1u << kRelease) | (1u << kRatio) | (1u << kThreshold) |
                                     (1u << kSidechainHP) | (1u << kSidechainLP) | (1u << kDryWet) |
                                     (1u << kAnalogSat);
constexpr uint32_t kSteppedSmoothers = kChainSmoothers | (1u << kInput) | (1u << kOutput);

double Clamp(double v, double lo, double hi)
{
  return v < lo ? lo : (v > hi ? hi : v);
}

// Plain value of a parameter limited to its range (non-finite: its minimum).
double ValueWithinRange(const IParam* p)
{
  const double v = p->Value();
  if (!std::isfinite(v)) return p->GetMin();
  return Clamp(v, p->GetMin(), p->GetMax());
}

// Cutoff in Hz of a normalized Sidechain HP/LP value (range 20..20000, shape 2)
// as a fraction of the rate, kept below 0.49.
double CutoffFraction(double s, int rate)
{
  const double hz = s * s * 19980.0 + 20.0;
  return std::min(hz / rate, kMaxCutoff);
}

}  // namespace

// ---------------------------------------------------------------- mappings

double DravoltOrvandel::TraceValue(double peak)
{
  if (peak == 0.0 || !std::isfinite(peak)) return 0.5;
  const double d = std::max(std::log(std::fabs(peak)) * kLnToDb, -24.0);
  double y = (d + 24.0) / 24.0;
  if (peak < 0.0) y = -y;
  return (y + 1.0) * 0.5;
}

double DravoltOrvandel::MeterValue(double gain)
{
  const double m = std::fabs(std::log(std::fabs(gain)) * kLnToDb) / 20.0;
  return std::isfinite(m) ? m : 0.0;
}

double DravoltOrvandel::DbGain::Of(double db)
{
  if (db != mDb)
  {
    mDb = db;
    mGain = std::exp(db * kDbToLn);
  }
  return mGain;
}

double DravoltOrvandel::DriveOf(double normalized)
{
  return std::exp((normalized * 36.0 - 36.0) * kDbToLn);
}

double DravoltOrvandel::SmoothingCoef(int sampleRate, int nFrames)
{
  const int blocksPerSecond = nFrames > 0 ? sampleRate / nFrames : 0;
  return blocksPerSecond > 0 ? std::exp(-1.0 / (blocksPerSecond * 0.005)) : 0.0;
}

// ---------------------------------------------------------------- reset

void DravoltOrvandel::PrepareBuffers(int maxFrames)
{
  if (maxFrames < 1) maxFrames = 1;
  if (maxFrames != mPreparedFrames)
  {
    mWork.assign(2 * (size_t) maxFrames, 0.0);
    mSidechain.assign(2 * (size_t) maxFrames, 0.0);
    mMono.assign((size_t) maxFrames, 0.0);
    mSilence.assign((size_t) maxFrames, 0.0);
    mPreparedFrames = maxFrames;
  }
  for (int m = 0; m < kNumModels; ++m)
    if (GetModel(m)->GetMaxBlockSize() != maxFrames) GetModel(m)->SetMaxBlockSize(maxFrames);
}

// The framework slices host blocks at its block size: the buffers follow it.
void DravoltOrvandel::SetBlockSize(int frames)
{
  WDL_MutexLock lock(&mMutex);
  ORV_ADAPTER_CLASS::SetBlockSize(frames);
  PrepareBuffers(GetBlockSize() > 0 ? GetBlockSize() : kDefaultBlockSize);
}

void DravoltOrvandel::Reset()
{
  WDL_MutexLock lock(&mMutex);
  const double rate = GetSampleRate();
  mIntSampleRate = (std::isfinite(rate) && rate >= 1.0) ? (int) std::min(rate, 1e7) : 44100;
  mInScopePeak = mOutScopePeak = 0.0;
  mLastBlockSize = 0;  // the smoothing coefficient depends on the rate too

  // Buffers for the host's largest block (allocation happens here only).
  PrepareBuffers(GetBlockSize() > 0 ? GetBlockSize() : kDefaultBlockSize);

  mFETCompressor.SetSampleRate(mIntSampleRate);
  mVCACompressor.SetSampleRate(mIntSampleRate);
  mOptoCompressor.SetSampleRate(mIntSampleRate);
  mExpander.SetSampleRate(mIntSampleRate);

  for (AutoGainDetector* d : { &mAutoInputDetector, &mAutoOutputDetector })
  {
    d->Reset(mIntSampleRate, -12.0);  // RMS, maximum -60 dB, output 0
  }

  mSidechainFilters.reset();
  DesignSidechainFilters(GetParam(kSidechainHP)->GetNormalized(), GetParam(kSidechainLP)->GetNormalized());
  SetDrive(GetParam(kAnalogSat)->GetNormalized());

  for (int i = 0; i < kNumParams; ++i) OnParamChange(i);

  // Every smoothed value at its target, applied once: the first block runs
  // at the parameters' values.
  for (ParamSmoother& s : mSmoothers) s.Snap();
  mMovingSmoothers = 0;
  for (int idx : kStepOrder) ApplySmoothed(idx, mSmoothers[idx].mCurrent);
  for (int idx : { kInput, kOutput }) ApplySmoothed(idx, mSmoothers[idx].mCurrent);
}

void DravoltOrvandel::DesignSidechainFilters(double hpNormalized, double lpNormalized)
{
  mSidechainHPFilter.setup(1, 1.0, CutoffFraction(hpNormalized, mIntSampleRate));
  mSidechainLPFilter.setup(1, 1.0, CutoffFraction(lpNormalized, mIntSampleRate));
  mSidechainFilters.SetSections(mSidechainHPFilter.getStage(0), mSidechainLPFilter.getStage(0));
}

void DravoltOrvandel::SetDrive(double normalized)
{
  const double drive = DriveOf(normalized);
  for (int m = 0; m < kNumModels; ++m) GetSaturator(m)->SetDrive(drive);
}

// ---------------------------------------------------------------- smoothing

void DravoltOrvandel::ApplySmoothed(int paramIdx, double s)
{
  switch (paramIdx)
  {
    case kAttack:
      for (int m = 0; m < kNumModels; ++m) GetModel(m)->SetAttack(s);
      break;
    case kRelease:
      for (int m = 0; m < kNumModels; ++m) GetModel(m)->SetRelease(s);
      break;
    case kRatio:
      for (int m = 0; m < kNumModels; ++m) GetModel(m)->SetRatio(s);
      break;
    case kThreshold:
      mFETCompressor.SetThreshold(1.0 - s);
      mVCACompressor.SetThreshold(1.0 - s);
      mOptoCompressor.SetThreshold(1.0 - s);
      mExpander.SetThreshold(1.0 - s);
      break;
    case kSidechainHP:
      mSidechainHPFilter.setup(1, 1.0, CutoffFraction(s, mIntSampleRate));
      mSidechainFilters.SetSections(mSidechainHPFilter.getStage(0), mSidechainLPFilter.getStage(0));
      PushToEditor(kSidechainHP, s);
      break;
    case kSidechainLP:
      // The control follows; the parameter keeps its value.
      mSidechainLPFilter.setup(1, 1.0, CutoffFraction(s, mIntSampleRate));
      mSidechainFilters.SetSections(mSidechainHPFilter.getStage(0), mSidechainLPFilter.getStage(0));
      PushToEditor(kSidechainLP, s);
      break;
    case kDryWet:
      for (int m = 0; m < kNumModels; ++m) GetModel(m)->SetMix(s);
      break;
    case kAnalogSat:
      SetDrive(s);
      PushToEditor(kAnalogSat, s);
      break;
    case kInput:
    case kOutput:
      PushToEditor(paramIdx, s);
      break;
    default:
      break;
  }
}

// The stepped smoothers whose value is not at its target, after the
// targets moved (the others are never stepped).
void DravoltOrvandel::NoteMovingSmoothers()
{
  static_assert(kNumParams <= 32, "one bit per smoother");
  for (int i = 0; i < kNumParams; ++i)
    if ((kSteppedSmoothers & (1u << i)) && mSmoothers[i].mCurrent != mSmoothers[i].mTarget) mMovingSmoothers |= 1u << i;
}

bool DravoltOrvandel::StepSmoother(int idx)
{
  const uint32_t bit = 1u << idx;
  if (!(mMovingSmoothers & bit)) return false;
  if (mSmoothers[idx].Step()) return true;
  mMovingSmoothers &= ~bit;
  return false;
}

void DravoltOrvandel::StepSmoothers()
{
  if (!(mMovingSmoothers & kChainSmoothers)) return;
  for (int idx : kStepOrder)
    if (StepSmoother(idx)) ApplySmoothed(idx, mSmoothers[idx].mCurrent);
}

// ---------------------------------------------------------------- processing

void DravoltOrvandel::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  if (nFrames < 1 || !inputs || !outputs) return;
  // The framework cuts host blocks to the prepared size.
  assert(nFrames <= mPreparedFrames);
  const int n = std::min(nFrames, mPreparedFrames);
  ScopedFlushToZero ftz;

  StepParameters(n);
  const ChainChannels io = BindChannels(inputs, outputs);
  const double inputGain = InputGain(io, n);
  if (GetParam(kBypass)->Value() >= 0.5)
  {
    // Bypass skips everything after the input gain.
    BypassStage(io, n, inputGain);
    mLastGain = 1.0;
    return;
  }
  const bool external = ParamIndexValue(kSidechain) == 1;
  InputStage(io, n, inputGain, external);
  SidechainStage(io, n, external);
  ModelStage(n, external);
  OutputStage(io, n);
  EditorFeeds(n);
}

// Smoothing coefficient for this block size, then the smoothers in their
// fixed order.
void DravoltOrvandel::StepParameters(int n)
{
  if (n != mLastBlockSize)
  {
    mLastBlockSize = n;
    const double coef = SmoothingCoef(mIntSampleRate, n);
    for (ParamSmoother& s : mSmoothers) s.mCoef = coef;
  }
  StepSmoothers();
}

// Channel buffers; a mono main input is dual mono, a missing buffer reads
// silence (outputs: is skipped).
DravoltOrvandel::ChainChannels DravoltOrvandel::BindChannels(double** inputs, double** outputs) const
{
  ChainChannels io;
  const double* silence = mSilence.data();
  io.inL = inputs[0] ? inputs[0] : silence;
  io.inR = (IsInChannelConnected(1) && inputs[1]) ? inputs[1] : io.inL;
  io.scL = inputs[2] ? inputs[2] : silence;
  io.scR = (IsInChannelConnected(3) && inputs[3]) ? inputs[3] : nullptr;
  io.outL = outputs[0];
  io.outR = outputs[1];
  return io;
}

// Auto Input writes the Input value from the main input's mono sum (no
// handler call, no host notification); the Input smoother moves the control
// only. Returns the Input gain.
double DravoltOrvandel::InputGain(const ChainChannels& io, int n)
{
  IParam* inputParam = GetParam(kInput);
  if (GetParam(kAutoInput)->Value() >= 0.5)
  {
    double* mono = mMono.data();
    for (int i = 0; i < n; ++i) mono[i] = (io.inL[i] + io.inR[i]) * 0.5;
    mAutoInputDetector.Process(n, mMono.data());
    WriteAutoGain(kInput, mAutoInputDetector);
  }
  if (StepSmoother(kInput)) ApplySmoothed(kInput, mSmoothers[kInput].mCurrent);
  return mInputGain.Of(ValueWithinRange(inputParam));
}

// The detector's gain in dB, within the parameter's range, written into
// Input or Output directly (no handler call, no host notification). The
// editor is told when the value moved: the knob's text follows at its next
// redraw, formatted there.
void DravoltOrvandel::WriteAutoGain(int paramIdx, const AutoGainDetector& detector)
{
  IParam* param = GetParam(paramIdx);
  const double before = param->Value();
  param->Set(Clamp(detector.GetOutputDb(), param->GetMin(), param->GetMax()));
  if (param->Value() == before) return;
  if (IGraphics* g = GetEditor()) g->ParamValueWritten(paramIdx);
}

// The main input with its gain straight into the host's buffers.
void DravoltOrvandel::BypassStage(const ChainChannels& io, int n, double gain)
{
  const double* inL = io.inL;
  const double* inR = io.inR;
  double* outL = io.outL;
  double* outR = io.outR;
  if (outL && outR)
  {
    // Both inputs read before either output is written: hosts pass
    // in-place buffers, and a mono input feeds both sides.
    for (int i = 0; i < n; ++i)
    {
      const double l = inL[i], r = inR[i];
      outL[i] = l * gain;
      outR[i] = r * gain;
    }
  }
  else if (outL)
    for (int i = 0; i < n; ++i) outL[i] = inL[i] * gain;
  else if (outR)
    for (int i = 0; i < n; ++i) outR[i] = inR[i] * gain;
}

// A run ends at the value that completes a point: its peak joins the
// carried one (an earlier peak keeps a tie), then the point goes out.
template <class Pass>
void DravoltOrvandel::TraceRun::AddRuns(int n, Pass pass)
{
  int i = 0;
  while (i < n)
  {
    const int before = zoom > count ? zoom - count : 0;  // values before the one that emits
    const bool emits = n - i > before;
    const int take = emits ? before + 1 : n - i;
    const TracePeak run = pass(i, take);
    if (run.absPeak > absPeak)
    {
      peak = run.peak;
      absPeak = run.absPeak;
    }
    if (emits)
    {
      Emit(control, peak);
      count = 1;
      peak = absPeak = 0.0;
    }
    else
      count += take;
    i += take;
  }
}

// One pass over the main input: the working buffer with the Input gain,
// the input trace (before the model works in place) and, for the internal
// sidechain, the detector's signal: the input before any gain, checked.
void DravoltOrvandel::InputStage(const ChainChannels& io, int n, double gain, bool external)
{
  double* work = mWork.data();
  double* checked = external ? nullptr : mSidechain.data();
  const double* inL = io.inL;
  const double* inR = io.inR;
  TraceRun trace = BeginTrace(mIdx.mInScopeIdx, mInScopePeak, mInScopeCount);
  trace.AddRuns(n, [=](int first, int count) {
    return InputPass(inL + first, inR + first, count, gain, work + 2 * first, kMaxSidechainSample,
                     checked ? checked + 2 * first : nullptr);
  });
  mInScopePeak = trace.peak;
  mInScopeCount = trace.count;
}

// The external sidechain (a mono one feeds both sides), checked; then
// high-pass and low-pass (non-finite samples never reach their state).
void DravoltOrvandel::SidechainStage(const ChainChannels& io, int n, bool external)
{
  double* sidechain = mSidechain.data();
  if (external) InterleaveChecked(io.scL, io.scR ? io.scR : io.scL, n, kMaxSidechainSample, sidechain);
  mSidechainFilters.process(n, sidechain);
}

// The selected model on the working buffer; it alone reads the sidechain
// mode, told every block.
void DravoltOrvandel::ModelStage(int n, bool external)
{
  AudioCompressor* model = GetModel(CurrentModel());
  model->SetExternalSidechain(external);
  model->Process(mWork.data(), n, mSidechain.data());
  mLastGain = model->GetGainReduction();
}

// The output trace (the model's output before the Output gain); Auto Output
// writes the Output value from the same mono sum; the Output smoother moves
// the control only; the Output gain goes into the host's buffers.
void DravoltOrvandel::OutputStage(const ChainChannels& io, int n)
{
  const double* work = mWork.data();
  IParam* outputParam = GetParam(kOutput);
  if (GetParam(kAutoOutput)->Value() >= 0.5)
  {
    double* mono = mMono.data();
    MonoOfFrames(work, n, mono);
    mAutoOutputDetector.Process(n, mono);
    WriteAutoGain(kOutput, mAutoOutputDetector);
  }
  if (StepSmoother(kOutput)) ApplySmoothed(kOutput, mSmoothers[kOutput].mCurrent);

  // The output gain follows Auto Output's value of this block.
  const double gain = mOutputGain.Of(ValueWithinRange(outputParam));
  double* outL = io.outL;
  double* outR = io.outR;
  TraceRun trace = BeginTrace(mIdx.mOutScopeIdx, mOutScopePeak, mOutScopeCount);
  trace.AddRuns(n, [=](int first, int count) {
    return OutputPass(work + 2 * first, count, gain, outL ? outL + first : nullptr, outR ? outR + first : nullptr);
  });
  mOutScopePeak = trace.peak;
  mOutScopeCount = trace.count;
}

// The gain-reduction meter and its peak hold.
void DravoltOrvandel::EditorFeeds(int n)
{
  if (GetEditor()) UpdateMeters(mLastGain, n);
}

DravoltOrvandel::TraceRun DravoltOrvandel::BeginTrace(int controlIdx, double peak, int count) const
{
  return TraceRun { ControlAt(controlIdx), mScopeZoomFrames, peak, std::fabs(peak), count };
}

// The zoom is at least 1; a count reaches a fractional zoom at its ceiling.
int DravoltOrvandel::ZoomFrames(double zoom)
{
  return (int) std::ceil(Clamp(zoom, 1.0, 1e9));
}

void DravoltOrvandel::TraceRun::Emit(IControl* control, double peak)
{
  if (control) control->SetValueFromPlug(TraceValue(peak));
}

void DravoltOrvandel::UpdateMeters(double gain, int n)
{
  if (gain != mMeterGain)
  {
    mMeterGain = gain;
    mMeterValue = MeterValue(gain);
  }
  const double m = mMeterValue;
  IControl* meter = ControlAt(mIdx.mGRMeterIdx);
  IControl* hold = ControlAt(mIdx.mGRPeakIdx);
  if (meter) meter->SetValueFromPlug(m);
  if (m >= 0.0 && m > mHeldGR)
  {
    if (hold)
    {
      hold->Hide(false);
      hold->SetValueFromPlug(m);
    }
    mPeakHoldCount = 0;
    mHeldGR = m;
  }
  else if (mPeakHoldCount > 2 * (mIntSampleRate / n))
  {
    mPeakHoldCount = 0;
    if (hold)
    {
      hold->SetValueFromPlug(0.0);
      hold->Hide(true);
    }
    mHeldGR = 0.0;
  }
  ++mPeakHoldCount;
}
