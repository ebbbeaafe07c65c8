// orvandel render: a sample file through the whole effect, offline.
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/Commands.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/ParamSettings.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include "effect/DravoltOrvandel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

const char* const kRenderUsage = "render IN OUT [--sidechain FILE] [--set NAME=VALUE]... [--block FRAMES]";

namespace {

// Planar channels of an interleaved file.
std::vector<std::vector<double>> Planar(const AudioFile& audio)
{
  std::vector<std::vector<double>> ch(audio.channels, std::vector<double>(static_cast<size_t>(audio.frames)));
  for (long long i = 0; i < audio.frames; ++i)
    for (int c = 0; c < audio.channels; ++c)
      ch[c][i] = audio.samples[i * audio.channels + c];
  return ch;
}

double Db(double x)
{
  return x > 0.0 ? 20.0 * std::log10(x) : -INFINITY;
}

// Peak and RMS of the finite samples; non-finite ones are counted apart.
struct Level
{
  double peak = 0.0, sum = 0.0;
  long long n = 0, nonFinite = 0;
  void Add(const std::vector<double>& x)
  {
    for (double v : x) {
      if (!std::isfinite(v)) {
        ++nonFinite;
        continue;
      }
      peak = std::max(peak, std::fabs(v));
      sum += v * v;
      ++n;
    }
  }
  std::string Text() const
  {
    char buf[160];
    int len = std::snprintf(buf, sizeof buf, "peak %.1f dBFS, RMS %.1f dBFS", Db(peak), Db(n ? std::sqrt(sum / n) : 0.0));
    if (nonFinite > 0 && len > 0 && static_cast<size_t>(len) < sizeof buf)
      std::snprintf(buf + len, sizeof buf - static_cast<size_t>(len), ", %lld non-finite samples", nonFinite);
    return buf;
  }
};

} // namespace

int RunRenderCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
  std::vector<std::string> args = arguments;
  const std::vector<std::string> settings = TakeSetOptions(args);
  const Options options(args, {"sidechain", "block"});
  if (options.Positional().size() != 2)
    throw ToolError(std::string("expected IN and OUT; usage: orvandel ") + kRenderUsage);
  const std::string inPath = options.Positional()[0];
  const std::string outPath = options.Positional()[1];
  const double blockOption = options.Number("block", 512.0, 1.0, 65536.0);
  if (blockOption != std::floor(blockOption))
    throw ToolError("--block needs a whole number of frames");
  const int block = static_cast<int>(blockOption);
  const std::string sidechainPath = options.Text("sidechain", "");
  OutputFile::CheckDistinct({inPath, sidechainPath}, {outPath});
  OutputFile wav(outPath);

  // The effect, with the settings checked before any file is read.
  auto plug = std::make_unique<DravoltOrvandel>();
  plug->PrepareToPlay(48000.0, block);
  ApplySettings(*plug, settings);

  const AudioFile input = AudioFile::ReadChecked(inPath, "input");
  if (!input.warning.empty())
    err << "orvandel render: warning: " << input.warning << "\n";
  std::vector<std::vector<double>> main = Planar(input);
  std::vector<std::vector<double>> key;
  if (options.Has("sidechain")) {
    const AudioFile sidechain = AudioFile::ReadSidechain(sidechainPath, input);
    key = Planar(sidechain);
  }

  // Channel configuration from the files: main mono or stereo, sidechain
  // none, mono or stereo. A mono main with a sidechain has no configuration
  // of its own; it runs as dual mono (the effect's own treatment of a mono
  // main) with the sidechain after it.
  const bool monoMain = input.channels == 1;
  if (monoMain && !key.empty())
    main.push_back(main[0]);
  std::vector<std::vector<double>> inputs = main;
  for (auto& k : key)
    inputs.push_back(k);
  const int nIn = static_cast<int>(inputs.size());
  int nOut = input.channels;
  if (nIn == 4 && nOut == 1)
    nOut = 2;  // no 4-1: the left output is written
  if (!plug->SetChannelConfiguration(nIn, nOut))
    throw ToolError("no channel configuration for " + std::to_string(nIn) + " inputs and " + std::to_string(nOut) +
                    " outputs");

  // The rate of the file, then every setting applies from the first block.
  plug->PrepareToPlay(input.sampleRate, block);

  const long long frames = input.frames;
  std::vector<std::vector<double>> outputs(nOut, std::vector<double>(static_cast<size_t>(frames)));
  double lowestGain = 1.0;
  std::vector<double*> in(nIn), o(nOut);
  for (long long first = 0; first < frames; first += block) {
    const int n = static_cast<int>(std::min<long long>(block, frames - first));
    for (int c = 0; c < nIn; ++c)
      in[c] = inputs[c].data() + first;
    for (int c = 0; c < nOut; ++c)
      o[c] = outputs[c].data() + first;
    plug->ProcessReplacing(in.data(), o.data(), n);
    lowestGain = std::min(lowestGain, plug->GetLastGainReduction());
  }

  AudioFile output;
  output.sampleRate = input.sampleRate;
  output.channels = input.channels;
  output.frames = frames;
  output.samples.resize(static_cast<size_t>(frames) * input.channels);
  for (long long i = 0; i < frames; ++i)
    for (int c = 0; c < input.channels; ++c)
      output.samples[i * input.channels + c] = outputs[c][i];

  output.WriteFloatWav(wav);
  OutputFile::CommitAll({&wav});

  Level inLevel, outLevel;
  for (int c = 0; c < input.channels; ++c) {
    inLevel.Add(main[c]);
    outLevel.Add(outputs[c]);
  }
  char gr[48];
  std::snprintf(gr, sizeof gr, "%.1f dB", std::fabs(Db(std::fabs(lowestGain))) + 0.0);
  // Where the WAV goes to standard output, the line goes to standard error.
  std::ostream& summary = wav.IsStandardOutput() ? err : out;
  summary << "config " << nIn << "-" << nOut << ", " << input.sampleRate << " Hz, " << frames << " frames; input "
      << inLevel.Text() << "; output " << outLevel.Text() << "; largest gain reduction " << gr << "\n";
  return 0;
}
