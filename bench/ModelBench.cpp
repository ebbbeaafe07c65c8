// Nanoseconds per stereo frame of each dynamics model at oversampling 1, 2
// and 4, on a 48 kHz signal of noise and tones whose RMS level steps between
// -30 and -6 dBFS every 250 ms, with settings under which each model works.
#include "dsp/ScopedFlushToZero.h"
#include "dsp/TanhBlock.h"
#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;
constexpr int kRate = 48000;
constexpr int kSegment = kRate / 4; // 250 ms
constexpr int kSegments = 8;

// Interleaved stereo test signal, the same on every run.
const std::vector<double>& Signal()
{
  static const std::vector<double> signal = [] {
    std::vector<double> s(2 * kSegment * kSegments);
    std::uint32_t seed = 12345u;
    auto noise = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<double>(static_cast<std::int32_t>(seed)) / 2147483648.0;
    };
    for (int seg = 0; seg < kSegments; ++seg) {
      const double targetRms = std::pow(10.0, (seg % 2 == 0 ? -30.0 : -6.0) / 20.0);
      double* p = s.data() + 2 * kSegment * seg;
      double sum = 0.0;
      for (int i = 0; i < kSegment; ++i) {
        const double t = static_cast<double>(seg * kSegment + i) / kRate;
        const double tones = std::sin(2 * kPi * 110.0 * t) + 0.5 * std::sin(2 * kPi * 1250.0 * t);
        p[2 * i] = 0.5 * noise() + tones;
        p[2 * i + 1] = 0.5 * noise() + 0.8 * tones + 0.3 * std::sin(2 * kPi * 5100.0 * t);
        sum += p[2 * i] * p[2 * i] + p[2 * i + 1] * p[2 * i + 1];
      }
      const double scale = targetRms / std::sqrt(sum / (2 * kSegment));
      for (int i = 0; i < 2 * kSegment; ++i)
        p[i] *= scale;
    }
    return s;
  }();
  return signal;
}

const char* const kModelNames[] = {"VCA", "FET", "OPTO", "EXP."};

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
  m->SetSampleRate(kRate);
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
  const std::vector<double>& signal = Signal();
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
  const double frameCount = static_cast<double>(state.iterations()) * block;
  state.counters["ns_per_frame"] =
    benchmark::Counter(frameCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["min_gain_db"] = 20.0 * std::log10(lowest);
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
