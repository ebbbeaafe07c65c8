// Nanoseconds per stereo frame of each dynamics model at oversampling 1, 2
// and 4, on a 48 kHz signal of noise and tones whose RMS level steps between
// -30 and -6 dBFS every 250 ms, with settings under which each model works.
#include "dsp/ScopedFlushToZero.h"
#include "dsp/TanhBlock.h"
#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"

#include "bench/BenchSignal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<AudioCompressor> MakeModel(int model, int factor, int block)
{
  std::unique_ptr<AudioCompressor> m;
  AudioSaturator* saturator = nullptr;
  switch (model) {
    case 0: { auto p = std::make_unique<VCACompressor>(); saturator = p.get(); m = std::move(p); break; }
    case 1: { auto p = std::make_unique<VintageFETCompressor>(); saturator = p.get(); m = std::move(p); break; }
    case 2: { auto p = std::make_unique<VintageOptoCompressor>(); saturator = p.get(); m = std::move(p); break; }
    default: { auto p = std::make_unique<expander>(); saturator = p.get(); m = std::move(p); break; }
  }
  // The effect's defaults: Analog Sat. 100 %, Hiss on, Dry/Wet 100 %.
  saturator->SetDrive(std::exp(((99.0 / 199.0) * 36.0 - 36.0) * 0.1151292546497));
  saturator->SetHiss(true);
  m->SetMaxBlockSize(block);
  m->SetSampleRate(kBenchRate);
  m->SetOversampling(factor);
  m->SetAttack(0.1);
  m->SetRelease(0.1);
  m->SetRatio(0.5);           // 10.5 : 1
  m->SetThreshold(24.0 / 60); // -24 dB
  m->SetMix(1.0);
  return m;
}

void BM_Model(benchmark::State& state)
{
  const int model = static_cast<int>(state.range(0));
  const int factor = static_cast<int>(state.range(1));
  const int block = static_cast<int>(state.range(2));
  state.SetLabel(kModelNames[model]);
  std::unique_ptr<AudioCompressor> m = MakeModel(model, factor, block);
  const std::vector<double>& signal = BenchSignal();
  const int total = static_cast<int>(signal.size() / 2);
  std::vector<double> frames(2 * block), sidechain(2 * block);
  int position = 0;
  double lowest = 1.0;
  for (auto _ : state) {
    if (position + block > total)
      position = 0;
    // As the effect does: the working buffer and the (internal) sidechain
    // are copies of the input.
    std::copy_n(signal.data() + 2 * position, 2 * block, frames.data());
    std::copy_n(signal.data() + 2 * position, 2 * block, sidechain.data());
    m->Process(frames.data(), block, sidechain.data());
    benchmark::DoNotOptimize(frames.data());
    lowest = std::min(lowest, m->GetGainReduction());
    position += block;
  }
  ReportPerFrame(state, block, lowest);
}
BENCHMARK(BM_Model)
  ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 4}, {64, 512}})
  ->ArgNames({"model", "factor", "block"});

// The saturator's block tanh against the library's tanh, per value, on
// values between -3 and 3 (the copy of the input is in both figures).
std::vector<double> TanhInput()
{
  std::vector<double> x(1024);
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = 3.0 * std::sin(0.37 * i);
  return x;
}

void BM_TanhBlock(benchmark::State& state)
{
  const std::vector<double> source = TanhInput();
  std::vector<double> x(source.size());
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), x.begin());
    TanhBlock(x.data(), static_cast<int>(x.size()));
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["ns_per_value"] =
    benchmark::Counter(static_cast<double>(state.iterations()) * x.size(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TanhBlock);

void BM_StdTanh(benchmark::State& state)
{
  const std::vector<double> source = TanhInput();
  std::vector<double> x(source.size());
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), x.begin());
    for (double& v : x)
      v = std::tanh(v);
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["ns_per_value"] =
    benchmark::Counter(static_cast<double>(state.iterations()) * x.size(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StdTanh);

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  ScopedFlushToZero ftz; // flush-to-zero on, as in the audio thread
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
