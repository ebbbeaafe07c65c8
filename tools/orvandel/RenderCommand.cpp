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
#include <vector>

const char* const kRenderUsage = "render IN OUT [--sidechain FILE] [--set NAME=VALUE]... [--block FRAMES]";

namespace {

double Db(double x)
{
  return x > 0.0 ? 20.0 * std::log10(x) : -INFINITY;
}

// Peak and RMS of the finite samples of a mono or stereo signal; non-finite
// ones are counted apart. Each channel keeps its own sum of squares, added
// up in the order of its samples; the RMS takes their total.
struct Level
{
  double peak = 0.0;
  double sums[2] = {0.0, 0.0};
  long long n = 0, nonFinite = 0;

  // Interleaved frames of one or two channels. Out of line: inlined into the
  // command, the loop kept its sums in memory and took twice as long.
  __attribute__((noinline)) void Add(const double* x, int channels, int frames)
  {
    // Locals, so that the loop keeps them in registers, and no branches:
    // a non-finite sample adds +0 to a sum that is never -0. The two
    // channels' sums run side by side.
    double p = peak, s0 = sums[0], s1 = sums[1];
    long long finite = n;
    const int samples = channels * frames;
    if (channels == 2) {
      for (int i = 0; i < samples; i += 2) {
        const double l = x[i], r = x[i + 1];
        const bool lFinite = std::isfinite(l), rFinite = std::isfinite(r);
        p = std::max(p, lFinite ? std::fabs(l) : 0.0);
        p = std::max(p, rFinite ? std::fabs(r) : 0.0);
        s0 += lFinite ? l * l : 0.0;
        s1 += rFinite ? r * r : 0.0;
        finite += lFinite + rFinite;
      }
    } else {
      for (int i = 0; i < samples; ++i) {
        const double v = x[i];
        const bool vFinite = std::isfinite(v);
        p = std::max(p, vFinite ? std::fabs(v) : 0.0);
        s0 += vFinite ? v * v : 0.0;
        finite += vFinite;
      }
    }
    nonFinite += samples - (finite - n);
    peak = p;
    sums[0] = s0;
    sums[1] = s1;
    n = finite;
  }

  std::string Text() const
  {
    const double sum = sums[0] + sums[1];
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

  const MessageStreams lines = StreamsBeside({&wav}, out, err);
  InputFiles files(inPath, options.Has("sidechain") ? &sidechainPath : nullptr, "render", lines.warnings);
  const AudioReader& input = files.Input();
  const AudioReader* sidechain = files.Sidechain();

  // Channel configuration from the files: main mono or stereo, sidechain
  // none, mono or stereo. A mono main with a sidechain has no configuration
  // of its own; it runs as dual mono (the effect's own treatment of a mono
  // main) with the sidechain after it.
  const int channels = input.Channels();
  const int nMain = channels == 1 && sidechain ? 2 : channels;
  const int nKey = sidechain ? sidechain->Channels() : 0;
  const int nIn = nMain + nKey;
  int nOut = channels;
  if (nIn == 4 && nOut == 1)
    nOut = 2;  // no 4-1: the left output is written
  if (!plug->SetChannelConfiguration(nIn, nOut))
    throw ToolError("no channel configuration for " + std::to_string(nIn) + " inputs and " + std::to_string(nOut) +
                    " outputs");

  // The rate of the file, then every setting applies from the first block.
  plug->PrepareToPlay(input.SampleRate(), block);

  // A chunk at a time: read interleaved, processed planar block by block,
  // written interleaved.
  const int chunk = ChunkFrames(block);
  std::vector<double> fileIn(static_cast<size_t>(chunk) * channels), fileKey(static_cast<size_t>(chunk) * nKey);
  std::vector<double> fileOut(static_cast<size_t>(chunk) * channels);
  std::vector<std::vector<double>> inputs(nIn, std::vector<double>(chunk)), outputs(nOut, std::vector<double>(chunk));
  std::vector<double*> in(nIn), o(nOut);
  FloatWavWriter writer(wav, input.SampleRate(), channels);
  writer.Expect(input.KnownFrames());
  Level inLevel, outLevel;
  double lowestGain = 1.0;
  long long frames = 0;
  for (;;) {
    const int got = static_cast<int>(files.Read(fileIn.data(), fileKey.data(), chunk));
    if (got == 0)
      break;
    for (int c = 0; c < nMain; ++c)
      for (int i = 0; i < got; ++i)
        inputs[c][i] = fileIn[static_cast<size_t>(i) * channels + c % channels];
    for (int c = 0; c < nKey; ++c)
      for (int i = 0; i < got; ++i)
        inputs[nMain + c][i] = fileKey[static_cast<size_t>(i) * nKey + c];
    inLevel.Add(fileIn.data(), channels, got);

    for (int first = 0; first < got; first += block) {
      const int n = std::min(block, got - first);
      for (int c = 0; c < nIn; ++c)
        in[c] = inputs[c].data() + first;
      for (int c = 0; c < nOut; ++c)
        o[c] = outputs[c].data() + first;
      plug->ProcessReplacing(in.data(), o.data(), n);
      lowestGain = std::min(lowestGain, plug->GetLastGainReduction());
    }

    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < got; ++i)
        fileOut[static_cast<size_t>(i) * channels + c] = outputs[c][i];
    outLevel.Add(fileOut.data(), channels, got);
    writer.Write(fileOut.data(), got);
    frames += got;
  }
  writer.Close();
  OutputFile::CommitAll({&wav});

  char gr[48];
  std::snprintf(gr, sizeof gr, "%.1f dB", std::fabs(Db(std::fabs(lowestGain))) + 0.0);
  lines.summary << "config " << nIn << "-" << nOut << ", " << input.SampleRate() << " Hz, " << frames << " frames; input "
      << inLevel.Text() << "; output " << outLevel.Text() << "; largest gain reduction " << gr << "\n";
  return 0;
}
