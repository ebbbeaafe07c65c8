// orvandel model: one dynamics model over a sample file, offline.
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/Commands.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/OutputStream.h"
#include "tools/orvandel/ToolError.h"

#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// Printed by "model --help" and appended to the error for a wrong count of positional arguments.
const char* const kModelUsage =
  "model IN OUT [--model VCA|FET|OPTO|EXP.] [--sidechain FILE] [--threshold DB] [--ratio R]"
  " [--attack MS] [--release MS] [--mix PERCENT] [--sat PERCENT] [--hiss on|off]"
  " [--oversampling 1|2|4] [--block FRAMES] [--gr CSV]";

namespace {

// Equals ln(10)/20, so exp(dB * kDbToLog) is the linear gain 10^(dB/20); for example, -6 dB gives
// about 0.501.
constexpr double kDbToLog = 0.1151292546497;

// A model with the ranges its attack and release positions map onto (ms).
struct ModelKind
{
  const char* name;
  double attackMin, attackMax, releaseMin, releaseMax;
  bool timed; // false: fixed timing and ratio (OPTO)
};

// The index into this table is the kind that MakeModel switches on, and FindKind searches exactly
// these four entries, so all three must keep the same order.
const ModelKind kKinds[] = {
  {"VCA", 1.0, 30.0, 100.0, 4000.0, true},
  {"FET", 0.02, 0.8, 50.0, 1200.0, true},
  {"OPTO", 0.0, 0.0, 0.0, 0.0, false},
  {"EXP.", 1.0, 30.0, 100.0, 4000.0, true},
};

std::string Upper(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Matching ignores case, and a missing final dot is accepted, so "exp" and "EXP." both give 3 and
// "fet" gives 1.
int FindKind(const std::string& text)
{
  const std::string name = Upper(text);
  for (int k = 0; k < 4; ++k)
    if (name == kKinds[k].name || name + "." == kKinds[k].name)
      return k;
  throw ToolError("unknown model '" + text + "' (VCA, FET, OPTO or EXP.)");
}

// Any kind other than 0 to 2 falls to the expander.
std::unique_ptr<AudioCompressor> MakeModel(int kind, bool hiss, double drive)
{
  auto make = [&](auto model) -> std::unique_ptr<AudioCompressor> {
    model->SetHiss(hiss);
    model->SetDrive(drive);
    return model;
  };
  switch (kind) {
    case 0: return make(std::make_unique<VCACompressor>());
    case 1: return make(std::make_unique<VintageFETCompressor>());
    case 2: return make(std::make_unique<VintageOptoCompressor>());
    default: return make(std::make_unique<expander>());
  }
}

bool ParseSwitch(const std::string& name, const std::string& text)
{
  if (text == "on")
    return true;
  if (text == "off")
    return false;
  throw ToolError("--" + name + " takes on or off, not '" + text + "'");
}

// Interleaved stereo from mono or stereo frames.
void Stereo(const double* samples, int channels, size_t frames, double* stereo)
{
  // Mono frames are copied to both channels so that the model always sees interleaved stereo;
  // stereo must hold 2 * frames values.
  if (channels == 2) {
    std::copy(samples, samples + 2 * frames, stereo);
    return;
  }
  for (size_t i = 0; i < frames; ++i)
    stereo[2 * i] = stereo[2 * i + 1] = samples[i];
}

} // namespace

int RunModelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  const Options options(args, {"model", "sidechain", "threshold", "ratio", "attack", "release", "mix", "sat",
                               "hiss", "oversampling", "block", "gr"});
  if (options.Positional().size() != 2)
    throw ToolError(std::string("expected IN and OUT; usage: orvandel ") + kModelUsage);
  const std::string inPath = options.Positional()[0];
  const std::string outPath = options.Positional()[1];

  // Settings, all checked before any file is touched.
  const int kind = FindKind(options.Text("model", "VCA"));
  const ModelKind& k = kKinds[kind];
  // OPTO has fixed timing and ratio, so giving any of these options is an error rather than being
  // silently ignored.
  if (!k.timed)
    for (const char* unused : {"attack", "release", "ratio"})
      if (options.Has(unused))
        throw ToolError(std::string("--") + unused + " does not apply to " + k.name);
  const double thresholdDb = options.Number("threshold", 0.0, -60.0, 0.0);
  const double ratio = options.Number("ratio", 1.0, 1.0, 20.0);
  // Attack and release default to the fastest end of the model's range.
  const double attackMs = k.timed ? options.Number("attack", k.attackMin, k.attackMin, k.attackMax) : 0.0;
  const double releaseMs = k.timed ? options.Number("release", k.releaseMin, k.releaseMin, k.releaseMax) : 0.0;
  const double mix = options.Number("mix", 100.0, 0.0, 100.0) / 100.0;
  // --sat 1..200 maps to a position 0..1; the default 100 gives 99/199, about 0.497.
  const double satPosition = (options.Number("sat", 100.0, 1.0, 200.0) - 1.0) / 199.0;
  const bool hiss = ParseSwitch("hiss", options.Text("hiss", "on"));
  const double factor = options.Number("oversampling", 1.0, 1.0, 4.0);
  // Number accepts any value from 1 to 4, so 3 or 2.5 are refused here.
  if (factor != 1.0 && factor != 2.0 && factor != 4.0)
    throw ToolError("--oversampling takes 1, 2 or 4, not '" + options.Text("oversampling", "") + "'");
  const double block = options.Number("block", 512.0, 1.0, 65536.0);
  if (block != std::floor(block))
    throw ToolError("--block needs a whole number of frames");
  const int blockFrames = static_cast<int>(block);

  const std::string sidechainPath = options.Text("sidechain", "");
  const std::string grPath = options.Text("gr", "");
  // Paths are compared before any OutputFile is created, so a clash leaves nothing behind.
  OutputFile::CheckDistinct({inPath, sidechainPath}, {outPath, grPath});
  if (options.Has("gr") && grPath.empty())
    throw ToolError("--gr needs a file name");
  OutputFile wav(outPath);
  std::unique_ptr<OutputFile> grFile;
  if (options.Has("gr"))
    grFile = std::make_unique<OutputFile>(grPath);

  // Taken before InputFiles opens the inputs, because a length check there may already write the
  // input's warning.
  const MessageStreams lines = StreamsBeside({&wav, grFile.get()}, out, err);
  InputFiles files(inPath, options.Has("sidechain") ? &sidechainPath : nullptr, "model", lines.warnings);
  const AudioReader& input = files.Input();
  const int channels = input.Channels();
  const int keyChannels = files.Sidechain() ? files.Sidechain()->Channels() : 0;

  // The model as the effect drives it: positions 0..1, threshold as depth.
  std::unique_ptr<AudioCompressor> model = MakeModel(kind, hiss, std::exp((satPosition * 36.0 - 36.0) * kDbToLog));
  model->SetMaxBlockSize(blockFrames);
  model->SetSampleRate(input.SampleRate());
  model->SetOversampling(static_cast<int>(factor));
  if (k.timed) {
    // Example: VCA with --attack 10 gives (10 - 1) / 29, about 0.31; --ratio 4 gives 3 / 19, about
    // 0.158.
    model->SetAttack((attackMs - k.attackMin) / (k.attackMax - k.attackMin));
    model->SetRelease((releaseMs - k.releaseMin) / (k.releaseMax - k.releaseMin));
    model->SetRatio((ratio - 1.0) / 19.0);
  }
  // Threshold becomes a depth 0..1; for example, -30 dB gives 0.5.
  model->SetThreshold(-thresholdDb / 60.0);
  model->SetMix(mix);
  model->SetExternalSidechain(files.Sidechain() != nullptr);

  // A chunk at a time: read, made stereo, processed block by block and
  // written back with the file's channels; a CSV line per block.
  const int chunk = ChunkFrames(blockFrames);
  std::vector<double> fileIn(static_cast<size_t>(chunk) * channels), fileKey(static_cast<size_t>(chunk) * keyChannels);
  std::vector<double> main(2 * static_cast<size_t>(chunk)), external(2 * static_cast<size_t>(chunk));
  std::vector<double> sidechain(2 * static_cast<size_t>(blockFrames));
  std::vector<double> mono(channels == 1 ? static_cast<size_t>(chunk) : 0);
  FloatWavWriter writer(wav, input.SampleRate(), channels);
  // KnownFrames is -1 when the length is not known, which Expect skips. Otherwise an output too
  // large for a WAV fails before any frame is written.
  writer.Expect(input.KnownFrames());
  std::unique_ptr<OutputStream> csv;
  if (grFile) {
    csv = std::make_unique<OutputStream>(*grFile);
    csv->Write("block,first_frame,gain,gain_db\n");
  }
  long long index = 0, first = 0;
  for (;;) {
    const int got = static_cast<int>(files.Read(fileIn.data(), fileKey.data(), chunk));
    if (got == 0)
      break;
    Stereo(fileIn.data(), channels, static_cast<size_t>(got), main.data());
    if (keyChannels)
      Stereo(fileKey.data(), keyChannels, static_cast<size_t>(got), external.data());
    // Because a chunk holds whole blocks, only the file's very last block can be short, so first
    // stays the true first frame of each block.
    for (int offset = 0; offset < got; offset += blockFrames, first += blockFrames, ++index) {
      const int n = std::min(blockFrames, got - offset);
      double* block = main.data() + 2 * offset;
      const double* source = keyChannels ? external.data() + 2 * offset : block;
      // Without an external sidechain, the key is a copy of the block taken before Process, so
      // detection follows the unprocessed input.
      std::copy(source, source + 2 * n, sidechain.begin());
      model->Process(block, n, sidechain.data());
      if (csv) {
        const double gain = model->GetGainReduction();
        char line[96];
        // gain_db is 20 * log10(gain); for example, a gain of 0.5 is written as -6.020600.
        std::snprintf(line, sizeof line, "%lld,%lld,%.9g,%.6f\n", index, first, gain, 20.0 * std::log10(gain));
        csv->Write(line, std::strlen(line));
      }
    }
    if (channels == 2) {
      writer.Write(main.data(), got);
    } else {
      for (int i = 0; i < got; ++i)
        mono[i] = main[2 * static_cast<size_t>(i)];
      writer.Write(mono.data(), got);
    }
    if (csv)
      csv->ThrowIfFailed();
  }

  // The WAV header is completed and the CSV closed before CommitAll, so outputs are committed only
  // once every write has succeeded, and they are committed together.
  writer.Close();
  if (csv) {
    csv->Close();
    OutputFile::CommitAll({&wav, grFile.get()});
  } else {
    OutputFile::CommitAll({&wav});
  }
  return 0;
}
