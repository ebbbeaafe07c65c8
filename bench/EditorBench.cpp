// Milliseconds of the editor's drawing on its timer (headless form, the
// effect's real layout and images, 800 x 600): a full redraw, and the frame
// that follows one timer period (40 ms) of audio, in which the meter and the
// two traces have moved. The audio is processed outside the timed part.
#include "effect/DravoltOrvandel.h"
#include "effect/IOscilloscopeControl.h"
#include "graphics/headless/IGraphicsHeadless.h"

#include "bench/BenchSignal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kTimerFrames = kBenchRate / 25;  // one 40 ms timer period

std::unique_ptr<DravoltOrvandel> MakeEffect()
{
  auto plug = std::make_unique<DravoltOrvandel>();
  plug->PrepareToPlay(kBenchRate, kTimerFrames);
  plug->SetChannelConfiguration(2, 2);
  plug->GetParam(kThreshold)->Set(-24.0);
  plug->OnParamChange(kThreshold);
  plug->GetParam(kRatio)->Set(8.0);
  plug->OnParamChange(kRatio);
  plug->Reset();
  return plug;
}

IGraphicsHeadless* Editor(DravoltOrvandel& plug)
{
  return static_cast<IGraphicsHeadless*>(plug.GetEditor());
}

// Processes one timer period of the test signal, starting at *position.
void RunTimerPeriod(DravoltOrvandel& plug, int* position)
{
  const std::vector<double>& s = BenchSignal();
  const int total = static_cast<int>(s.size() / 2);
  static std::vector<double> inL(kTimerFrames), inR(kTimerFrames), outL(kTimerFrames), outR(kTimerFrames);
  if (*position + kTimerFrames > total) *position = 0;
  for (int i = 0; i < kTimerFrames; ++i) {
    inL[i] = s[2 * (*position + i)];
    inR[i] = s[2 * (*position + i) + 1];
  }
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};
  plug.ProcessReplacing(in, out, kTimerFrames);
  *position += kTimerFrames;
}

// The timed redraw, a function of its own so that a profiler can pick it out
// (valgrind --toggle-collect='*TimedRedraw*').
__attribute__((noinline)) bool TimedRedraw(IGraphicsHeadless* g, IRECT* drawn)
{
  return g->PumpFrame(drawn);
}

// Plays timer periods, drawing each, until both traces span their width, as
// they do a few seconds after the editor opens.
void FillTraces(DravoltOrvandel& plug, int* position)
{
  IGraphicsHeadless* g = Editor(plug);
  const auto* in = static_cast<IOscilloscopeControl*>(g->GetControl(plug.GetEditorControlIndices().mInScopeIdx));
  const auto* out = static_cast<IOscilloscopeControl*>(g->GetControl(plug.GetEditorControlIndices().mOutScopeIdx));
  for (int i = 0; i < 10000 && (in->NPoints() < in->Capacity() || out->NPoints() < out->Capacity()); ++i) {
    RunTimerPeriod(plug, position);
    g->PumpFrame();
  }
}

void BM_EditorFullRedraw(benchmark::State& state)
{
  auto plug = MakeEffect();
  IGraphicsHeadless* g = Editor(*plug);
  int position = 0;
  FillTraces(*plug, &position);
  g->SetAllControlsDirty();
  g->PumpFrame();  // decodes the images once
  for (auto _ : state) {
    g->SetAllControlsDirty();
    benchmark::DoNotOptimize(TimedRedraw(g, nullptr));
  }
}
BENCHMARK(BM_EditorFullRedraw)->Unit(benchmark::kMillisecond);

void BM_EditorTimerFrame(benchmark::State& state)
{
  auto plug = MakeEffect();
  IGraphicsHeadless* g = Editor(*plug);
  int position = 0;
  g->SetAllControlsDirty();
  g->PumpFrame();
  FillTraces(*plug, &position);
  IRECT drawn;
  for (auto _ : state) {
    state.PauseTiming();
    RunTimerPeriod(*plug, &position);
    drawn = IRECT();
    state.ResumeTiming();
    benchmark::DoNotOptimize(TimedRedraw(g, &drawn));
  }
  state.counters["area_px"] = static_cast<double>(drawn.W()) * drawn.H();
}
BENCHMARK(BM_EditorTimerFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
