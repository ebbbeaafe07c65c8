#pragma once
// What the benchmark programs share: the test signal, the model names and
// the per-frame report.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

constexpr int kBenchRate = 48000;
inline const char* const kModelNames[] = {"VCA", "FET", "OPTO", "EXP."};

// Interleaved stereo noise and tones at 48 kHz whose RMS level steps between
// -30 and -6 dBFS every 250 ms; the same on every run.
inline const std::vector<double>& BenchSignal()
{
  constexpr double kPi = 3.141592653589793238462643383279502884;
  constexpr int kSegment = kBenchRate / 4;
  constexpr int kSegments = 8;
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
        const double t = static_cast<double>(seg * kSegment + i) / kBenchRate;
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

// Nanoseconds per stereo frame and the lowest gain reached, in dB.
inline void ReportPerFrame(benchmark::State& state, int block, double lowestGain)
{
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["ns_per_frame"] =
    benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["min_gain_db"] = 20.0 * std::log10(lowestGain);
}
