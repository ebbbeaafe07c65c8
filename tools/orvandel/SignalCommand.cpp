// orvandel signal: the demo's test signal (drum-like transients over a
// sustained tone, stereo), written as 32-bit float WAV. Used by run.sh.
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/Commands.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

const char* const kSignalUsage = "signal OUT [--seconds S] [--rate HZ]";

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;

} // namespace

int RunSignalCommand(const std::vector<std::string>& args, std::ostream&, std::ostream&)
{
  const Options options(args, {"seconds", "rate"});
  if (options.Positional().size() != 1)
    throw ToolError(std::string("expected OUT; usage: orvandel ") + kSignalUsage);
  const double seconds = options.Number("seconds", 4.0, 0.1, 600.0);
  const double rateOption = options.Number("rate", 48000.0, 8000.0, 192000.0);
  if (rateOption != std::floor(rateOption))
    throw ToolError("--rate needs a whole number of Hz");
  const int rate = static_cast<int>(rateOption);

  const long long frames = static_cast<long long>(seconds * rate);
  std::vector<double> samples(static_cast<size_t>(frames) * 2);

  // 120 BPM: kick on every beat, snare on 2 and 4, hi-hat on eighths, over
  // a sustained A-minor chord that swells slowly; the hats sit right, the
  // snare a little left.
  std::uint32_t seed = 0x2545F491u;
  auto noise = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<double>(static_cast<std::int32_t>(seed)) / 2147483648.0;
  };
  const double beat = 0.5;
  double hatState = 0.0;
  for (long long i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double tb = std::fmod(t, beat);                  // since the beat
    const double te = std::fmod(t, beat / 2);              // since the eighth
    const bool backbeat = static_cast<long long>(t / beat) % 2 == 1;
    const double kickPhase = 2 * kPi * (45.0 * tb + (110.0 / 25.0) * (1 - std::exp(-tb * 25.0)));
    const double kick = 0.9 * std::exp(-tb * 9.0) * std::sin(kickPhase) + 0.3 * std::exp(-tb * 300.0) * noise();
    const double n = noise();
    const double snare = backbeat ? std::exp(-tb * 22.0) * (0.45 * n + 0.3 * std::sin(2 * kPi * 185.0 * tb)) : 0.0;
    const double white = noise();
    const double hat = 0.12 * std::exp(-te * 90.0) * (white - hatState);  // first difference: bright
    hatState = white;
    const double swell = 0.6 + 0.4 * std::sin(2 * kPi * 0.25 * t - kPi / 2);
    const double chord = 0.1 * swell *
                         (std::sin(2 * kPi * 110.0 * t) + 0.7 * std::sin(2 * kPi * 164.81 * t) +
                          0.5 * std::sin(2 * kPi * 220.0 * t) + 0.3 * std::sin(2 * kPi * 261.63 * t + 0.5));
    samples[2 * i] = 0.6 * (kick + 1.1 * snare + 0.6 * hat + chord);
    samples[2 * i + 1] = 0.6 * (kick + 0.9 * snare + 1.4 * hat + 0.95 * chord);
  }
  // Peak at -1 dBFS.
  double peak = 0.0;
  for (double v : samples)
    peak = std::max(peak, std::fabs(v));
  if (peak > 0.0)
    for (double& v : samples)
      v *= std::pow(10.0, -1.0 / 20.0) / peak;

  OutputFile wav(options.Positional()[0]);
  FloatWavWriter writer(wav, rate, 2);
  writer.Write(samples.data(), frames);
  writer.Close();
  OutputFile::CommitAll({&wav});
  return 0;
}
