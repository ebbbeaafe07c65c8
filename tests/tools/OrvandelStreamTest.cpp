// render and model read, process and write a file a chunk at a time: their
// samples, CSV and summary equal the whole file run in-process, across
// chunk and block boundaries, with a sidechain and with a file cut short;
// a sidechain of another length is refused however late that shows; and
// the output is written while the input is still being read.
#include "tests/tools/ToolTestFixture.h"

#include "dsp/VCACompressor.h"
#include "dsp/VintageFETCompressor.h"
#include "dsp/VintageOptoCompressor.h"
#include "dsp/expander.h"
#include "effect/DravoltOrvandel.h"
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/ParamSettings.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr int C = kChunkFrames;

// Bursts over a quiet tone, each channel its own pitch; `seed` varies the
// pitches so that a sidechain differs from the input. Values a float file
// holds exactly.
std::vector<double> Bursts(int channels, int frames, int seed)
{
  std::vector<double> s(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i) * channels + c] = static_cast<float>(
        std::sin(2 * 3.141592653589793 * (110.0 + 70 * c + 45 * seed) * i / kRate) *
        ((i + 3000 * seed) % 6000 < 2500 ? 0.8 : 0.03));
  return s;
}

// A WAV's bytes with the time stamp of its PEAK chunk (the time of writing)
// zeroed.
std::string WithoutTimeStamp(std::string wav)
{
  const size_t peak = wav.find("PEAK");
  if (peak != std::string::npos && peak + 16 <= wav.size())
    wav.replace(peak + 12, 4, 4, '\0');
  return wav;
}

// Samples as a 32-bit float file holds them.
std::vector<float> AsFloat(const std::vector<double>& samples)
{
  return std::vector<float>(samples.begin(), samples.end());
}

std::string Db(double x)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", x > 0.0 ? 20.0 * std::log10(x) : -INFINITY);
  return buf;
}

// Peak and RMS as a whole-file summary states them: one sum of squares,
// over channel 0's samples, then channel 1's.
std::string Levels(const std::vector<double>& interleaved, int channels)
{
  double peak = 0.0, sum = 0.0;
  const size_t frames = interleaved.size() / channels;
  for (int c = 0; c < channels; ++c)
    for (size_t i = 0; i < frames; ++i) {
      const double v = interleaved[i * channels + c];
      peak = std::max(peak, std::fabs(v));
      sum += v * v;
    }
  return "peak " + Db(peak) + " dBFS, RMS " + Db(interleaved.empty() ? 0.0 : std::sqrt(sum / interleaved.size())) +
         " dBFS";
}

struct Case;

class OrvandelStream : public ToolTestFixture
{
protected:
  // A float WAV of `frames` frames whose data is cut after `held` frames
  // (the header still declares them all). Returns the path.
  std::string WriteCut(const std::string& name, const std::vector<double>& samples, int channels, int held)
  {
    const std::string path = WriteSound(name, samples, channels, kRate);
    const size_t frames = samples.size() / channels;
    fs::resize_file(path, fs::file_size(path) - (frames - held) * channels * sizeof(float));
    return path;
  }

  // The file's bytes through a pipe, named as /dev/fd/N, that a thread
  // fills. Close() ends it once the run is over.
  struct Pipe
  {
    std::string path;
    int readEnd = -1;
    std::thread writer;
    bool open = false;
    void Close()
    {
      if (!open) return;
      close(readEnd);  // a writer still waiting gets EPIPE
      writer.join();
      open = false;
    }
    ~Pipe() { Close(); }
  };

  // `pause`, when given, runs after the first `split` bytes went in.
  void Feed(Pipe* p, std::string bytes, size_t split = 0, std::function<void()> pause = nullptr)
  {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    p->readEnd = fds[0];
    p->path = "/dev/fd/" + std::to_string(fds[0]);
    p->open = true;
    const int writeEnd = fds[1];
    p->writer = std::thread([writeEnd, bytes = std::move(bytes), split, pause] {
      // A reader that stops early makes write fail with EPIPE; the
      // signal, directed at this thread, stays blocked.
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &set, nullptr);
      auto put = [&](size_t from, size_t to) {
        while (from < to) {
          const ssize_t n = write(writeEnd, bytes.data() + from, to - from);
          if (n <= 0) return false;
          from += static_cast<size_t>(n);
        }
        return true;
      };
      if (put(0, pause ? split : 0) && pause) pause();
      put(pause ? split : 0, bytes.size());
      close(writeEnd);
    });
  }

  struct CaseRun
  {
    Outcome outcome;
    std::string warning;            // what the run must say on stderr
    std::vector<double> main, key;  // the frames the files hold
  };

  // Runs `command IN out.wav --block N OPTIONS [--sidechain KEY]` on the
  // case's files, cut as it says.
  CaseRun RunCase(const Case& k, const std::string& command, std::vector<std::string> options);

  // The names in the test folder other than `inputs`.
  std::vector<std::string> Others(const std::vector<std::string>& inputs) const
  {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (std::find(inputs.begin(), inputs.end(), e.path().string()) == inputs.end())
        names.push_back(e.path().filename().string());
    return names;
  }
};

// The whole effect over whole buffers, set up as render sets it up; returns
// the written channels, interleaved, and the summary line.
std::vector<double> RenderInProcess(const std::vector<std::string>& settings, const std::vector<double>& main,
                                    int channels, const std::vector<double>& key, int keyChannels, int block,
                                    std::string* summary)
{
  auto plug = std::make_unique<DravoltOrvandel>();
  plug->PrepareToPlay(48000.0, block);
  ApplySettings(*plug, settings);
  const int frames = static_cast<int>(main.size() / channels);
  const int nMain = channels == 1 && keyChannels ? 2 : channels;
  const int nIn = nMain + keyChannels;
  const int nOut = nIn == 4 && channels == 1 ? 2 : channels;
  EXPECT_TRUE(plug->SetChannelConfiguration(nIn, nOut));
  plug->PrepareToPlay(kRate, block);
  std::vector<std::vector<double>> in(nIn, std::vector<double>(frames)), out(nOut, std::vector<double>(frames));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < nMain; ++c)
      in[c][i] = main[static_cast<size_t>(i) * channels + c % channels];
    for (int c = 0; c < keyChannels; ++c)
      in[nMain + c][i] = key[static_cast<size_t>(i) * keyChannels + c];
  }
  double lowest = 1.0;
  std::vector<double*> ip(nIn), op(nOut);
  for (int first = 0; first < frames; first += block) {
    for (int c = 0; c < nIn; ++c)
      ip[c] = in[c].data() + first;
    for (int c = 0; c < nOut; ++c)
      op[c] = out[c].data() + first;
    plug->ProcessReplacing(ip.data(), op.data(), std::min(block, frames - first));
    lowest = std::min(lowest, plug->GetLastGainReduction());
  }
  std::vector<double> written(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      written[static_cast<size_t>(i) * channels + c] = out[c][i];
  char gr[32];
  std::snprintf(gr, sizeof gr, "%.1f", std::fabs(20.0 * std::log10(std::fabs(lowest))) + 0.0);
  *summary = "config " + std::to_string(nIn) + "-" + std::to_string(nOut) + ", " + std::to_string(kRate) + " Hz, " +
             std::to_string(frames) + " frames; input " + Levels(main, channels) + "; output " +
             Levels(written, channels) + "; largest gain reduction " + gr + " dB\n";
  return written;
}

// One model over the whole buffer as `model --threshold -30 [--ratio 8]
// --hiss off --sat 200` drives it; returns the written channels and the CSV.
std::vector<double> ModelInProcess(const std::string& kind, const std::vector<double>& main, int channels,
                                   const std::vector<double>& key, int keyChannels, int block, std::string* csv)
{
  auto make = [](auto model) -> std::unique_ptr<AudioCompressor> {
    model->SetHiss(false);
    model->SetDrive(1.0);
    return model;
  };
  std::unique_ptr<AudioCompressor> model = kind == "VCA"    ? make(std::make_unique<VCACompressor>())
                                           : kind == "FET"  ? make(std::make_unique<VintageFETCompressor>())
                                           : kind == "OPTO" ? make(std::make_unique<VintageOptoCompressor>())
                                                            : make(std::make_unique<expander>());
  model->SetMaxBlockSize(block);
  model->SetSampleRate(kRate);
  model->SetOversampling(1);
  if (kind != "OPTO") {
    model->SetAttack(0.0);
    model->SetRelease(0.0);
    model->SetRatio(7.0 / 19.0);
  }
  model->SetThreshold(0.5);
  model->SetMix(1.0);
  model->SetExternalSidechain(keyChannels != 0);
  auto stereo = [](const std::vector<double>& x, int ch) {
    std::vector<double> s(x.size() / ch * 2);
    for (size_t i = 0; i < x.size() / ch; ++i)
      for (int c = 0; c < 2; ++c)
        s[2 * i + c] = x[i * ch + c % ch];
    return s;
  };
  std::vector<double> both = stereo(main, channels);
  const std::vector<double> external = keyChannels ? stereo(key, keyChannels) : std::vector<double>();
  const long long frames = static_cast<long long>(both.size() / 2);
  *csv = "block,first_frame,gain,gain_db\n";
  for (long long first = 0, index = 0; first < frames; first += block, ++index) {
    const int n = static_cast<int>(std::min<long long>(block, frames - first));
    const double* source = keyChannels ? external.data() + 2 * first : both.data() + 2 * first;
    std::vector<double> sidechain(source, source + 2 * n);
    model->Process(both.data() + 2 * first, n, sidechain.data());
    const double gain = model->GetGainReduction();
    char line[96];
    std::snprintf(line, sizeof line, "%lld,%lld,%.9g,%.6f\n", index, first, gain, 20.0 * std::log10(gain));
    *csv += line;
  }
  std::vector<double> written(static_cast<size_t>(frames) * channels);
  for (long long i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      written[static_cast<size_t>(i) * channels + c] = both[2 * i + c];
  return written;
}

// The cases of both commands: files of a few chunks, lengths and blocks that
// do not line up with the chunks, sidechains, files cut short.
struct Case
{
  const char* what;
  int channels, keyChannels, frames;
  int held;  // frames the files hold (their headers declare `frames`)
  int block;
  std::vector<std::string> settings;  // render only
  const char* model;                  // model only
};

const Case kCases[] = {
  {"stereo, blocks that fill a chunk", 2, 0, 2 * C + 1000, 2 * C + 1000, 512,
   {"Model=FET", "Threshold=-30", "Ratio=8", "Attack=0.5"}, "VCA"},
  {"mono, blocks that do not divide the chunk", 1, 0, 2 * C + 777, 2 * C + 777, 1000,
   {"Model=OPTO", "Threshold=-40"}, "FET"},
  {"stereo with a stereo sidechain", 2, 2, 2 * C + 3, 2 * C + 3, 700,
   {"Sidechain=EXT.", "Threshold=-30", "Ratio=8"}, "OPTO"},
  {"mono with a mono sidechain", 1, 1, 2 * C + 4321, 2 * C + 4321, 5000,
   {"Sidechain=EXT.", "Threshold=-30", "Model=EXP."}, "EXP."},
  {"mono with a stereo sidechain", 1, 2, 2 * C + 99, 2 * C + 99, 7,
   {"Sidechain=EXT.", "Threshold=-30"}, "VCA"},
  {"blocks longer than a chunk", 2, 0, 2 * 20000 + 1, 2 * 20000 + 1, 20000, {"Threshold=-30"}, "FET"},
  {"a file cut short", 2, 0, 2 * C + 3000, 2 * C + 5, 300, {"Threshold=-30", "Oversampling=2"}, "VCA"},
  {"both files cut short alike", 1, 2, 3 * C, 2 * C - 1, 512, {"Sidechain=EXT.", "Threshold=-30"}, "OPTO"},
};

OrvandelStream::CaseRun OrvandelStream::RunCase(const Case& k, const std::string& command,
                                                std::vector<std::string> options)
{
  const std::vector<double> main = Bursts(k.channels, k.frames, 0), key = Bursts(k.keyChannels, k.frames, 1);
  const std::string in = WriteCut("in.wav", main, k.channels, k.held);
  std::vector<std::string> args = {command, in, Path("out.wav"), "--block", std::to_string(k.block)};
  args.insert(args.end(), options.begin(), options.end());
  if (k.keyChannels)
    args.insert(args.end(), {"--sidechain", WriteCut("key.wav", key, k.keyChannels, k.held)});
  CaseRun run;
  run.outcome = Orvandel(args);
  if (k.held != k.frames)
    run.warning = "orvandel " + command + ": warning: '" + in + "' ends before its header says; processing the " +
                  std::to_string(k.held) + " frames it holds\n";
  run.main.assign(main.begin(), main.begin() + static_cast<size_t>(k.held) * k.channels);
  run.key.assign(key.begin(), key.begin() + static_cast<size_t>(k.held) * k.keyChannels);
  return run;
}

} // namespace

TEST_F(OrvandelStream, RenderEqualsTheWholeFileInProcess)
{
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> settings;
    for (const std::string& s : k.settings)
      settings.insert(settings.end(), {"--set", s});
    const CaseRun run = RunCase(k, "render", settings);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.err;
    EXPECT_EQ(run.outcome.err, run.warning);

    std::string summary;
    const std::vector<double> expected =
      RenderInProcess(k.settings, run.main, k.channels, run.key, k.keyChannels, k.block, &summary);
    const Sound output = Read(Path("out.wav"));
    ASSERT_EQ(output.channels, k.channels);
    EXPECT_TRUE(AsFloat(output.samples) == AsFloat(expected));
    EXPECT_EQ(run.outcome.out, summary);
    // The same bytes as libsndfile writes for the whole buffer at once.
    EXPECT_TRUE(WithoutTimeStamp(Bytes(Path("out.wav"))) ==
                WithoutTimeStamp(Bytes(WriteSound("expected.wav", expected, k.channels, kRate))));
  }
}

TEST_F(OrvandelStream, ModelEqualsTheWholeFileInProcess)
{
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> options = {"--model", k.model, "--threshold", "-30", "--hiss", "off",
                                        "--sat",   "200",   "--gr",        Path("gr.csv")};
    if (std::string(k.model) != "OPTO")
      options.insert(options.end(), {"--ratio", "8"});
    const CaseRun run = RunCase(k, "model", options);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.err;
    EXPECT_EQ(run.outcome.err, run.warning);

    std::string csv;
    const std::vector<double> expected =
      ModelInProcess(k.model, run.main, k.channels, run.key, k.keyChannels, k.block, &csv);
    const Sound output = Read(Path("out.wav"));
    ASSERT_EQ(output.channels, k.channels);
    EXPECT_TRUE(AsFloat(output.samples) == AsFloat(expected));
    EXPECT_TRUE(Bytes(Path("gr.csv")) == csv);
  }
}

// The sidechain's length is that of the frames it holds, compared with the
// input's: where the headers differ before anything is processed, where only
// the end of a pipe shows it after the input was processed. Either way the
// message gives both lengths and nothing is written. Headers that differ
// while the frames held do not (a FLAC cut short) are no reason to refuse.
TEST_F(OrvandelStream, ASidechainOfAnotherLengthIsRefused)
{
  const int frames = 2 * C + 10;
  const std::vector<double> main = Bursts(2, frames, 0);
  const std::string in = WriteSound("in.wav", main, 2, kRate);
  const std::string shorter = WriteSound("shorter.wav", Bursts(1, frames - 1, 1), 1, kRate);
  const std::string cut = WriteCut("cut.wav", main, 2, C + 5);
  const std::string cutBytes = Bytes(cut);
  auto refusal = [](const std::string& command, const std::string& key, int keyFrames, int inFrames) {
    return "orvandel " + command + ": sidechain '" + key + "' has " + std::to_string(keyFrames) +
           " frames, the input " + std::to_string(inFrames) + "\n";
  };
  auto warning = [](const std::string& command, const std::string& file, int held) {
    return "orvandel " + command + ": warning: '" + file + "' ends before its header says; processing the " +
           std::to_string(held) + " frames it holds\n";
  };
  const std::string flac = WriteSound("in.flac", main, 2, kRate, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  fs::resize_file(flac, fs::file_size(flac) * 3 / 4);
  std::vector<double> decoded(main.size());
  SF_INFO info{};
  SNDFILE* f = sf_open(flac.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  const int held = static_cast<int>(sf_readf_double(f, decoded.data(), info.frames));
  sf_close(f);
  ASSERT_EQ(info.frames, frames);
  ASSERT_GT(held, 0);
  ASSERT_LT(held, frames);
  decoded.resize(static_cast<size_t>(held) * 2);
  const std::string flacHeld = WriteSound("held.wav", decoded, 2, kRate);
  const std::string keyHeld = WriteSound("key-held.wav", Bursts(1, held, 1), 1, kRate);

  for (const std::string command : {"render", "model"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> outputs = {Path("out.wav")};
    if (command == "model")
      outputs.insert(outputs.end(), {"--gr", Path("gr.csv")});
    auto run = [&](const std::string& input, const std::string& key) {
      std::vector<std::string> args = {command, input};
      args.insert(args.end(), outputs.begin(), outputs.end());
      args.insert(args.end(), {"--sidechain", key});
      return Orvandel(args);
    };
    const std::vector<std::string> inputs = {in, shorter, cut, flac, flacHeld, keyHeld};

    Outcome r = run(in, shorter);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, refusal(command, shorter, frames - 1, frames));
    EXPECT_TRUE(Others(inputs).empty());

    r = run(cut, in);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, warning(command, cut, C + 5) + refusal(command, in, frames, C + 5));
    EXPECT_TRUE(Others(inputs).empty());

    // Through a pipe the header's length is all there is until the data
    // ends: the sidechain ends first, then the input.
    {
      Pipe key;
      Feed(&key, cutBytes);
      r = run(in, key.path);
      key.Close();
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.err, refusal(command, key.path, C + 5, frames));
      EXPECT_TRUE(Others(inputs).empty());
    }
    {
      Pipe input;
      Feed(&input, cutBytes);
      r = run(input.path, in);
      input.Close();
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.err, warning(command, input.path, C + 5) + refusal(command, in, frames, C + 5));
      EXPECT_TRUE(Others(inputs).empty());
    }

    r = run(flacHeld, keyHeld);
    ASSERT_EQ(r.code, 0) << r.err;
    const Sound expected = Read(Path("out.wav"));
    r = run(flac, keyHeld);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, warning(command, flac, held));
    EXPECT_TRUE(Read(Path("out.wav")).samples == expected.samples);
    fs::remove(Path("out.wav"));
    fs::remove(Path("gr.csv"));
  }
}

// The output takes the first frames before the input's last ones exist: the
// input comes through a pipe that stops after two chunks until an output
// file in the folder has grown.
TEST_F(OrvandelStream, TheOutputIsWrittenWhileTheInputIsRead)
{
  const int frames = 4 * C;
  const std::string wav = Bytes(WriteSound("whole.wav", Bursts(2, frames, 0), 2, kRate));
  const size_t split = wav.size() - static_cast<size_t>(2 * C) * 2 * sizeof(float);
  for (const std::vector<std::string>& tail :
       {std::vector<std::string>{"render"}, std::vector<std::string>{"model", "--gr", Path("gr.csv")}}) {
    SCOPED_TRACE(tail[0]);
    bool grew = false;
    Pipe input;
    Feed(&input, wav, split, [&] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!grew && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : Others({Path("whole.wav")})) {
          std::error_code gone;
          grew = grew || fs::file_size(Path(name), gone) > 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    std::vector<std::string> args = {tail[0], input.path, Path("out.wav")};
    args.insert(args.end(), tail.begin() + 1, tail.end());
    const Outcome r = Orvandel(args);
    input.Close();
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(grew) << "nothing was written before the whole input was there";
    EXPECT_EQ(Read(Path("out.wav")).samples.size(), static_cast<size_t>(frames) * 2);
    fs::remove(Path("out.wav"));
    fs::remove(Path("gr.csv"));
  }
}
