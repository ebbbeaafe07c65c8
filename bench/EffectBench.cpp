// Nanoseconds per stereo frame of the whole effect (DravoltOrvandel through
// its headless adapter, 2-2): parameters at rest, internal sidechain with its
// filters, gains, traces and meters around the selected model. Per model,
// oversampling factor and block size (64, 512), with the editor attached and
// without. The signal is the one of dsp_bench: noise and tones whose RMS
// level steps between -30 and -6 dBFS every 250 ms, 48 kHz.
#include "dsp/ScopedFlushToZero.h"
#include "effect/DravoltOrvandel.h"

#include "bench/BenchSignal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Planar channels of the shared test signal.
const std::vector<std::vector<double>>& Signal()
{
  static const std::vector<std::vector<double>> planar = [] {
    const std::vector<double>& s = BenchSignal();
    std::vector<std::vector<double>> p(2, std::vector<double>(s.size() / 2));
    for (size_t i = 0; i < s.size() / 2; ++i) {
      p[0][i] = s[2 * i];
      p[1][i] = s[2 * i + 1];
    }
    return p;
  }();
  return planar;
}

std::unique_ptr<DravoltOrvandel> MakeEffect(int model, int oversampling, int block, bool editor)
{
  auto plug = std::make_unique<DravoltOrvandel>();
  plug->PrepareToPlay(kBenchRate, block);
  plug->SetChannelConfiguration(2, 2);
  auto set = [&](int idx, double v) {
    plug->GetParam(idx)->Set(v);
    plug->OnParamChange(idx);
  };
  set(kModel, model);
  set(kOversampling, oversampling);
  set(kThreshold, -24.0);
  set(kRatio, 11.0);
  plug->GetParam(kAttack)->SetNormalized(std::sqrt(0.1));  // as dsp_bench: model position 0.1
  plug->GetParam(kRelease)->SetNormalized(std::sqrt(0.1));
  set(kAttack, plug->GetParam(kAttack)->Value());
  set(kRelease, plug->GetParam(kRelease)->Value());
  plug->Reset();

  if (!editor) {
    // The framework owns the editor; a host build without one has none.
    delete plug->mGraphics;
    plug->mGraphics = nullptr;
  }
  return plug;
}

void BM_Effect(benchmark::State& state)
{
  const int model = static_cast<int>(state.range(0));
  const int oversampling = static_cast<int>(state.range(1));
  const int block = static_cast<int>(state.range(2));
  const bool editor = state.range(3) != 0;
  state.SetLabel(std::string(kModelNames[model]) + (editor ? " editor" : " no-editor"));
  auto plug = MakeEffect(model, oversampling, block, editor);
  const auto& signal = Signal();
  const int total = static_cast<int>(signal[0].size());
  std::vector<double> outL(block), outR(block);
  double* out[2] = {outL.data(), outR.data()};
  int position = 0;
  double lowest = 1.0;
  for (auto _ : state) {
    if (position + block > total)
      position = 0;
    double* in[2] = {const_cast<double*>(signal[0].data()) + position,
                     const_cast<double*>(signal[1].data()) + position};
    plug->ProcessReplacing(in, out, block);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    lowest = std::min(lowest, plug->GetLastGainReduction());
    position += block;
  }
  ReportPerFrame(state, block, lowest);
}
// oversampling: parameter index 0, 1, 2 = factor 1, 2, 4.
BENCHMARK(BM_Effect)
  ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}, {64, 512}, {0, 1}})
  ->ArgNames({"model", "os", "block", "editor"});

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
