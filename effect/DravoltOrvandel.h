#pragma once
// The plug-in class: description and parameter table,
// the four dynamics models, the Auto Input / Auto Output detectors, the
// sidechain filters and smoothers, the parameter-change handler and the
// processing chain of one block. It derives from its deliverable's adapter
// (effect/EffectAdapter.h); the tools and tests use the headless one.
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/AutoGainDetector.h"
#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"
#include "effect/EditorControlIndices.h"
#include "effect/EffectAdapter.h"
#include "effect/ParamSmoother.h"
#include "effect/SidechainFilterPair.h"
#include "platform/dspfilters/ButterHighPass.h"
#include "platform/dspfilters/ButterLowPass.h"

class IControl;
class IGraphics;

// The parameters; the index is also the host's parameter ID.
enum ParamIndex
{
  kThreshold = 0,
  kRatio,
  kAttack,
  kRelease,
  kModel,
  kSidechain,
  kSidechainHP,
  kSidechainLP,
  kAnalogSat,
  kHiss,
  kInput,
  kAutoInput,
  kOutput,
  kAutoOutput,
  kOversampling,
  kBypass,
  kDryWet,
  kZoomIn,
  kZoomOut,
  kWaveOff,
  kNumParams
};

// Values of the Model parameter.
enum CompressorModel
{
  kModelVCA = 0,
  kModelFET = 1,
  kModelOpto = 2,
  kModelExpander = 3,
  kNumModels
};

class DravoltOrvandel : public ORV_ADAPTER_CLASS
{
public:
  // ---- Description
  static constexpr const char* kChannelIO = "1-1 2-1 3-1 2-2 3-2 4-2";
  static constexpr int kNumPresets = 1;
  static constexpr const char* kEffectName = "DravoltOrvandel";
  static constexpr const char* kProductName = "";
  static constexpr const char* kMfrName = "Dravolt";
  static constexpr int kVersion = 0x10200;
  static constexpr int kUniqueID = MakeFourCC('D', 'v', 'O', 'r');
  static constexpr int kMfrID = MakeFourCC('D', 'v', 'L', 't');
  static constexpr int kLatency = 0;
  static constexpr int kNumSidechainChannels = 2;
  // Prepared block size when the host has set none.
  static constexpr int kDefaultBlockSize = 512;

  // ---- Construction
  explicit DravoltOrvandel(const IPlugInstanceInfo& info = IPlugInstanceInfo());
  ~DravoltOrvandel() override;

  // ---- IPlugBase operations
  void Reset() override;
  void OnParamChange(int paramIdx) override;
  // One block of at most the prepared size (the framework slices larger ones).
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  // Sizes the block buffers of the effect and its models with the framework's.
  void SetBlockSize(int frames) override;
  // A host set a value without the handler: Model re-ranges Attack and Release.
  void OnParamValueSet(int paramIdx) override;
  // Zoom In and Zoom Out step the zoom on every call.
  bool ParamActsOnEveryCall(int paramIdx) const override { return paramIdx == kZoomIn || paramIdx == kZoomOut; }
  // Reads the stored Model first and gives Attack and Release the ranges
  // that hold the stored times, then lets the base restore the block.
  int UnserializeState(const StateChunk* chunk, int startPos) override;

  // ---- Editor
  // The indices the layout attached its controls at; -1 skips.
  void SetEditorControlIndices(const EditorControlIndices& indices) { mIdx = indices; }
  const EditorControlIndices& GetEditorControlIndices() const { return mIdx; }
  IGraphics* GetEditor() const;

  // ---- Mappings, for the chain and its tests
  // Trace value of a signed peak: 0.5 for silence, 24 dB per half.
  static double TraceValue(double peak);
  // Meter value of a gain factor: dB of reduction / 20.
  static double MeterValue(double gain);
  // Saturator drive of a normalized Analog Sat. value: -36 dB .. 0 dB.
  static double DriveOf(double normalized);
  // Smoothing coefficient for a block size: 5 ms counted in whole blocks.
  static double SmoothingCoef(int sampleRate, int nFrames);

  // ---- Read-outs for tests, tools and benchmarks
  int CurrentModel() const { return ParamIndexValue(kModel); }
  AudioCompressor* GetModel(int model);
  AudioSaturator* GetSaturator(int model);
  const ParamSmoother& GetSmoother(int paramIdx) const { return mSmoothers[paramIdx]; }
  double GetScopeZoom() const { return mScopeZoom; }
  bool GetWaveOff() const { return mWaveOff; }
  double GetHeldGR() const { return mHeldGR; }
  // Gain factor the model reported for the last processed block (1 with Bypass).
  double GetLastGainReduction() const { return mLastGain; }
  int GetPreparedBlockSize() const { return mPreparedFrames; }
  const AutoGainDetector& GetAutoInputDetector() const { return mAutoInputDetector; }
  const AutoGainDetector& GetAutoOutputDetector() const { return mAutoOutputDetector; }

private:
  // Rounded index of an enum parameter within its range (Model, Sidechain, Oversampling).
  int ParamIndexValue(int paramIdx) const;

  // Construction steps
  void InitParameters();
  void BuildEditor();
  // Attack and Release ranges: the set for a model and times, setting a
  // set (true when the ranges changed), and a Model change keeping positions.
  int RangeSetFor(int model, double attackMs, double releaseMs) const;
  bool SetRangeSet(int set);
  void FollowModel();

  // Processing steps: the chain of one block
  struct ChainChannels
  {
    const double* inL = nullptr;
    const double* inR = nullptr;
    const double* scL = nullptr;
    const double* scR = nullptr;  // null: not connected
    double* outL = nullptr;       // null: not written
    double* outR = nullptr;
  };
  // One waveform trace's signed peak of (L + R) / 2, carried across blocks
  // in locals of the pass that feeds it: one point each time the count of
  // frames reaches the zoom. Non-finite values count as 0.
  struct TraceRun
  {
    IControl* control;
    int zoom;  // whole frames: the count is whole
    double peak;
    double absPeak;
    int count;

    // Feeds the values of frames 0 .. n - 1 in runs that end where a point
    // goes out: pass(first, count) works on those frames and returns their
    // peak (ChainLoops.h).
    template <class Pass>
    void AddRuns(int n, Pass pass);
    static void Emit(IControl* control, double peak);
  };
  void StepParameters(int nFrames);
  ChainChannels BindChannels(double** inputs, double** outputs) const;
  double InputGain(const ChainChannels& io, int nFrames);
  void BypassStage(const ChainChannels& io, int nFrames, double gain);
  void InputStage(const ChainChannels& io, int nFrames, double gain, bool external);
  void SidechainStage(const ChainChannels& io, int nFrames, bool external);
  void ModelStage(int nFrames, bool external);
  void OutputStage(const ChainChannels& io, int nFrames);
  void EditorFeeds(int nFrames);
  void WriteAutoGain(int paramIdx, const AutoGainDetector& detector);
  TraceRun BeginTrace(int controlIdx, double peak, int count) const;
  void StepSmoothers();
  // One smoother's step; smoothers at rest cost a bit test.
  bool StepSmoother(int paramIdx);
  void NoteMovingSmoothers();
  void ApplySmoothed(int paramIdx, double s);
  void DesignSidechainFilters(double hpNormalized, double lpNormalized);
  void SetDrive(double normalized);
  void UpdateMeters(double gain, int nFrames);
  static int ZoomFrames(double zoom);
  // Buffers of the chain and the models for blocks of up to maxFrames.
  void PrepareBuffers(int maxFrames);

  IControl* ControlAt(int idx) const;
  void PushToEditor(int paramIdx, double normalized);

  // ---- Members
  AutoGainDetector mAutoInputDetector;
  AutoGainDetector mAutoOutputDetector;
  ParamSmoother mSmoothers[kNumParams];
  uint32_t mMovingSmoothers = 0;  // bit per smoother whose value has not reached its target
  expander mExpander;
  VintageOptoCompressor mOptoCompressor;
  VintageFETCompressor mFETCompressor;
  VCACompressor mVCACompressor;
  int mIntSampleRate = 44100;
  int mLastBlockSize = 0;
  EditorControlIndices mIdx;  // mGRMeterIdx, mGRPeakIdx, mInScopeIdx, ...
  int mInScopeCount = 0;
  int mOutScopeCount = 0;
  int mPeakHoldCount = 0;
  double mHeldGR = 0.0;
  double mInScopePeak = 0.0;
  double mOutScopePeak = 0.0;
  double mScopeZoom = 1000.0;
  int mScopeZoomFrames = 1000;  // the zoom as the whole frames of a trace point
  bool mWaveOff = false;
  Dsp::ButterHighPass<1, 2> mSidechainHPFilter;
  Dsp::ButterLowPass<1, 2> mSidechainLPFilter;
  SidechainFilterPair mSidechainFilters;  // the two above, run in one pass

  // The gain factor of a dB value, worked out again only when it changes.
  struct DbGain
  {
    double mDb = NAN;
    double mGain = 1.0;
    double Of(double db);
  };
  DbGain mInputGain, mOutputGain;

  // ---- Buffers sized in Reset (no allocation per block)
  int mPreparedFrames = 0;
  std::vector<double> mWork;       // interleaved stereo
  std::vector<double> mSidechain;  // interleaved stereo
  std::vector<double> mMono;
  std::vector<double> mSilence;    // stands in for a missing channel buffer
  double mLastGain = 1.0;
  // The meter's last gain and value: an unchanged gain is not mapped again.
  double mMeterGain = NAN;
  double mMeterValue = 0.0;
};
