// orvandel model: one dynamics model over a sample file, offline.
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/Commands.h"
#include "tools/orvandel/Options.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ToolError.h"

#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

const char* const kModelUsage =
  "model IN OUT [--model VCA|FET|OPTO|EXP.] [--sidechain FILE] [--threshold DB] [--ratio R]"
  " [--attack MS] [--release MS] [--mix PERCENT] [--sat PERCENT] [--hiss on|off]"
  " [--oversampling 1|2|4] [--block FRAMES] [--gr CSV]";

namespace {

constexpr double kDbToLog = 0.1151292546497;

// A model with the ranges its attack and release positions map onto (ms).
struct ModelKind
{
  const char* name;
  double attackMin, attackMax, releaseMin, releaseMax;
  bool timed; // false: fixed timing and ratio (OPTO)
};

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

int FindKind(const std::string& text)
{
  const std::string name = Upper(text);
  for (int k = 0; k < 4; ++k)
    if (name == kKinds[k].name || name + "." == kKinds[k].name)
      return k;
  throw ToolError("unknown model '" + text + "' (VCA, FET, OPTO or EXP.)");
}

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

// Interleaved stereo from a mono or stereo file.
std::vector<double> ToStereo(const AudioFile& audio)
{
  if (audio.channels == 2)
    return audio.samples;
  std::vector<double> stereo(2 * audio.samples.size());
  for (size_t i = 0; i < audio.samples.size(); ++i)
    stereo[2 * i] = stereo[2 * i + 1] = audio.samples[i];
  return stereo;
}


} // namespace

int RunModelCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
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
  if (!k.timed)
    for (const char* unused : {"attack", "release", "ratio"})
      if (options.Has(unused))
        throw ToolError(std::string("--") + unused + " does not apply to " + k.name);
  const double thresholdDb = options.Number("threshold", 0.0, -60.0, 0.0);
  const double ratio = options.Number("ratio", 1.0, 1.0, 20.0);
  const double attackMs = k.timed ? options.Number("attack", k.attackMin, k.attackMin, k.attackMax) : 0.0;
  const double releaseMs = k.timed ? options.Number("release", k.releaseMin, k.releaseMin, k.releaseMax) : 0.0;
  const double mix = options.Number("mix", 100.0, 0.0, 100.0) / 100.0;
  const double satPosition = (options.Number("sat", 100.0, 1.0, 200.0) - 1.0) / 199.0;
  const bool hiss = ParseSwitch("hiss", options.Text("hiss", "on"));
  const double factor = options.Number("oversampling", 1.0, 1.0, 4.0);
  if (factor != 1.0 && factor != 2.0 && factor != 4.0)
    throw ToolError("--oversampling takes 1, 2 or 4, not '" + options.Text("oversampling", "") + "'");
  const double block = options.Number("block", 512.0, 1.0, 65536.0);
  if (block != std::floor(block))
    throw ToolError("--block needs a whole number of frames");
  const int blockFrames = static_cast<int>(block);

  const std::string sidechainPath = options.Text("sidechain", "");
  const std::string grPath = options.Text("gr", "");
  OutputFile::CheckDistinct({inPath, sidechainPath}, {outPath, grPath});
  if (options.Has("gr") && grPath.empty())
    throw ToolError("--gr needs a file name");
  OutputFile wav(outPath);
  std::unique_ptr<OutputFile> grFile;
  if (options.Has("gr"))
    grFile = std::make_unique<OutputFile>(grPath);

  const AudioFile input = AudioFile::ReadChecked(inPath, "input");
  if (!input.warning.empty())
    err << "orvandel model: warning: " << input.warning << "\n";
  std::vector<double> main = ToStereo(input);
  std::vector<double> external;
  if (options.Has("sidechain")) {
    const AudioFile sidechain = AudioFile::ReadSidechain(sidechainPath, input);
    external = ToStereo(sidechain);
  }

  // The model as the effect drives it: positions 0..1, threshold as depth.
  std::unique_ptr<AudioCompressor> model = MakeModel(kind, hiss, std::exp((satPosition * 36.0 - 36.0) * kDbToLog));
  model->SetMaxBlockSize(blockFrames);
  model->SetSampleRate(input.sampleRate);
  model->SetOversampling(static_cast<int>(factor));
  if (k.timed) {
    model->SetAttack((attackMs - k.attackMin) / (k.attackMax - k.attackMin));
    model->SetRelease((releaseMs - k.releaseMin) / (k.releaseMax - k.releaseMin));
    model->SetRatio((ratio - 1.0) / 19.0);
  }
  model->SetThreshold(-thresholdDb / 60.0);
  model->SetMix(mix);
  model->SetExternalSidechain(!external.empty());

  std::string csv = "block,first_frame,gain,gain_db\n";
  std::vector<double> sidechain(2 * static_cast<size_t>(blockFrames));
  const long long frames = input.frames;
  for (long long first = 0, index = 0; first < frames; first += blockFrames, ++index) {
    const int n = static_cast<int>(std::min<long long>(blockFrames, frames - first));
    double* block = main.data() + 2 * first;
    const double* source = external.empty() ? block : external.data() + 2 * first;
    std::copy(source, source + 2 * n, sidechain.begin());
    model->Process(block, n, sidechain.data());
    const double gain = model->GetGainReduction();
    char line[96];
    std::snprintf(line, sizeof line, "%lld,%lld,%.9g,%.6f\n", index, first, gain, 20.0 * std::log10(gain));
    csv += line;
  }

  AudioFile output;
  output.sampleRate = input.sampleRate;
  output.channels = input.channels;
  output.frames = input.frames;
  if (input.channels == 2) {
    output.samples = std::move(main);
  } else {
    output.samples.resize(static_cast<size_t>(frames));
    for (long long i = 0; i < frames; ++i)
      output.samples[i] = main[2 * i];
  }

  output.WriteFloatWav(wav);
  if (grFile) {
    grFile->Write(csv.data(), csv.size());
    OutputFile::CommitAll({&wav, grFile.get()});
  } else {
    OutputFile::CommitAll({&wav});
  }
  return 0;
}
