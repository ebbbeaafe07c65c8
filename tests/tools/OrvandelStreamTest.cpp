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
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

  // Opens the pipe and starts its writer thread, which runs `write` on the
  // write end and closes it.
  static void Start(Pipe* p, std::function<void(int writeEnd)> write)
  {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    p->readEnd = fds[0];
    p->path = "/dev/fd/" + std::to_string(fds[0]);
    p->open = true;
    const int writeEnd = fds[1];
    p->writer = std::thread([writeEnd, write = std::move(write)] {
      // A reader that stops early makes write fail with EPIPE; the
      // signal, directed at this thread, stays blocked.
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &set, nullptr);
      write(writeEnd);
      close(writeEnd);
    });
  }

  // `bytes`, then zeros without end, until the reader goes away or 60 s
  // have passed; *endless says which.
  void FeedEndless(Pipe* p, std::string bytes, bool* endless)
  {
    *endless = true;
    Start(p, [bytes = std::move(bytes), endless](int writeEnd) {
      const std::string zeros(65536, '\0');
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool open = write(writeEnd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
      while (open && std::chrono::steady_clock::now() < deadline)
        open = write(writeEnd, zeros.data(), zeros.size()) > 0;
      *endless = !open;
    });
  }

  // `pause`, when given, runs after the first `split` bytes went in.
  void Feed(Pipe* p, std::string bytes, size_t split = 0, std::function<void()> pause = nullptr)
  {
    Start(p, [bytes = std::move(bytes), split, pause](int writeEnd) {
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

// The header of an AU stream whose data size is unknown (0xFFFFFFFF), 32-bit
// float samples at 48 kHz.
std::string UnknownLengthAu(int channels)
{
  std::string h = ".snd";
  for (const uint32_t v : {24u, 0xFFFFFFFFu, 6u, 48000u, static_cast<uint32_t>(channels)})
    for (int shift = 24; shift >= 0; shift -= 8)
      h += static_cast<char>((v >> shift) & 0xFF);
  return h;
}

// A FLAC's bytes with the length in its STREAMINFO block (36 bits from the
// low half of byte 21) set to 0, as an encoder writing to a pipe leaves it;
// without `frames`, only its metadata blocks: an empty file.
std::string Unrecorded(std::string flac, bool frames)
{
  if (flac.size() < 26 || flac.compare(0, 4, "fLaC") != 0)
    return std::string();
  flac[21] = static_cast<char>(flac[21] & 0xF0);
  std::fill(flac.begin() + 22, flac.begin() + 26, '\0');
  size_t end = 4;
  for (bool last = false; !last && end + 4 <= flac.size();) {
    last = (static_cast<unsigned char>(flac[end]) & 0x80) != 0;
    end += 4 + ((static_cast<size_t>(static_cast<unsigned char>(flac[end + 1])) << 16) |
                (static_cast<size_t>(static_cast<unsigned char>(flac[end + 2])) << 8) |
                static_cast<unsigned char>(flac[end + 3]));
  }
  return frames ? flac : flac.substr(0, end);
}

// Whether libsndfile reads the file and takes its length as unknown.
bool OfUnknownLength(const std::string& path)
{
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f)
    sf_close(f);
  return f && info.frames == SF_COUNT_MAX;
}

// A stream that goes on past the other file's end is not read to an end it
// may never have: the run fails at once, saying the stream holds at least
// the frames read so far, in either role.
TEST_F(OrvandelStream, AStreamThatGoesOnFailsWhenTheOtherFileEnds)
{
  const int frames = 2 * C + 10;
  const std::string file = WriteSound("file.wav", Bursts(2, frames, 0), 2, kRate);
  const std::string atLeast = "at least " + std::to_string((frames / C + 1) * C);
  for (const bool streamIsSidechain : {true, false}) {
    SCOPED_TRACE(streamIsSidechain ? "the sidechain goes on" : "the input goes on");
    bool endless = false;
    Pipe stream;
    FeedEndless(&stream, UnknownLengthAu(2), &endless);
    const Outcome r = streamIsSidechain ? Orvandel({"render", file, Path("out.wav"), "--sidechain", stream.path})
                                        : Orvandel({"render", stream.path, Path("out.wav"), "--sidechain", file});
    stream.Close();
    EXPECT_TRUE(endless) << "the stream ended by its deadline: the run waited for it";
    EXPECT_EQ(r.code, 1);
    const std::string sidechain = streamIsSidechain ? stream.path : file;
    const std::string sidechainFrames = streamIsSidechain ? atLeast : std::to_string(frames);
    const std::string inputFrames = streamIsSidechain ? std::to_string(frames) : atLeast;
    EXPECT_EQ(r.err, "orvandel render: sidechain '" + sidechain + "' has " + sidechainFrames + " frames, the input " +
                       inputFrames + "\n");
    EXPECT_FALSE(fs::exists(Path("out.wav")));
  }
}

// A header that gives no length promises nothing: an AU or Ogg stream from a
// pipe, and a FLAC whose encoder could not go back to write its length, are
// processed to their end without a warning, also beside a sidechain.
TEST_F(OrvandelStream, InputsOfUnknownLengthAreNotCutShort)
{
  const int frames = 2 * C + 10;
  const std::vector<double> samples = Bursts(2, frames, 0);
  std::string au = UnknownLengthAu(2);
  for (const double v : samples) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
      au += static_cast<char>((bits >> shift) & 0xFF);
  }
  const std::string ogg = Bytes(WriteSound("in.ogg", samples, 2, kRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
  const int oggFrames = static_cast<int>(Read(Path("in.ogg")).samples.size() / 2);
  const std::string flac = WriteSound("whole.flac", samples, 2, kRate, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  const std::string unknownFlac = Path("unknown.flac");
  std::ofstream(unknownFlac, std::ios::binary) << Unrecorded(Bytes(flac), true);
  ASSERT_TRUE(OfUnknownLength(unknownFlac));
  const std::string same = WriteSound("same.wav", Bursts(1, frames, 1), 1, kRate);
  const std::string shorter = WriteSound("shorter.wav", Bursts(1, frames - 7, 1), 1, kRate);

  struct Case
  {
    const char* what;
    std::string pipeBytes;  // the input through a pipe, or
    std::string file;       // the input as a file
    int held;
    std::vector<std::string> sidechain;
    std::string err;
  };
  const std::string lengths = "orvandel render: sidechain '" + shorter + "' has " + std::to_string(frames - 7) +
                              " frames, the input " + std::to_string(frames) + "\n";
  const Case cases[] = {
    {"an AU stream", au, "", frames, {}, ""},
    {"an AU stream beside a sidechain", au, "", frames, {"--sidechain", same}, ""},
    {"an Ogg Vorbis stream", ogg, "", oggFrames, {}, ""},
    {"a FLAC of unrecorded length", "", unknownFlac, frames, {}, ""},
    {"the same beside a sidechain of its frames", "", unknownFlac, frames, {"--sidechain", same}, ""},
    {"the same beside a shorter sidechain", "", unknownFlac, frames, {"--sidechain", shorter}, lengths},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe input;
    if (!c.pipeBytes.empty())
      Feed(&input, c.pipeBytes);
    std::vector<std::string> args = {"render", c.file.empty() ? input.path : c.file, Path("out.wav")};
    args.insert(args.end(), c.sidechain.begin(), c.sidechain.end());
    const Outcome r = Orvandel(args);
    input.Close();
    EXPECT_EQ(r.err, c.err);
    if (c.err.empty()) {
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(Read(Path("out.wav")).samples.size(), static_cast<size_t>(c.held) * 2);
    } else {
      EXPECT_EQ(r.code, 1);
      EXPECT_FALSE(fs::exists(Path("out.wav")));
    }
    fs::remove(Path("out.wav"));
  }
}

// FLAC files beside a sidechain whose header gives another length are
// counted to their end and read again: whole ones (which libsndfile does not
// seek back in once read to their end), ones cut short and empty ones of
// unrecorded length, as the input and as the sidechain. What they hold is
// compared, and a difference named by both lengths.
TEST_F(OrvandelStream, FlacFilesBesideASidechainOfAnotherHeader)
{
  const int frames = 2 * C + 10;
  const std::vector<double> main = Bursts(2, frames, 0);
  const std::string whole = WriteSound("whole.flac", main, 2, kRate, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  const std::string wholeBytes = Bytes(whole);
  // The frames a FLAC cut to `size` bytes holds, and whether libsndfile
  // seeks back to its start once it was read to its end.
  auto probe = [&](size_t size, int* held) {
    std::ofstream(Path("cut.flac"), std::ios::binary) << wholeBytes.substr(0, size);
    SF_INFO info{};
    SNDFILE* f = sf_open(Path("cut.flac").c_str(), SFM_READ, &info);
    if (!f) return false;
    std::vector<double> scratch(static_cast<size_t>(C) * 2);
    *held = 0;
    for (sf_count_t n; (n = sf_readf_double(f, scratch.data(), C)) > 0;)
      *held += static_cast<int>(n);
    const bool seeks = sf_seek(f, 0, SEEK_SET) == 0;
    sf_close(f);
    return seeks;
  };
  // A cut where that seek fails, if this libsndfile has one.
  int held = 0;
  size_t cut = wholeBytes.size() / 4;
  while (cut < wholeBytes.size() && probe(cut, &held))
    cut += 97;
  if (cut >= wholeBytes.size()) {
    std::cout << "NOTE: no cut of this FLAC that libsndfile refuses to seek back in; the cut case uses 3/4 of it\n";
    probe(wholeBytes.size() * 3 / 4, &held);
  }
  ASSERT_GT(held, 0);
  ASSERT_LT(held, frames);
  const std::string cutFlac = Path("cut.flac");
  std::vector<double> decoded(static_cast<size_t>(held) * 2);
  {
    SF_INFO info{};
    SNDFILE* f = sf_open(cutFlac.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    sf_readf_double(f, decoded.data(), held);
    sf_close(f);
  }
  const std::string cutHeld = WriteSound("cut-held.wav", decoded, 2, kRate);
  const std::string empty = Path("empty.flac");
  std::ofstream(empty, std::ios::binary) << Unrecorded(Bytes(Path("whole.flac")), false);
  ASSERT_TRUE(OfUnknownLength(empty));
  const std::string keyHeld = WriteSound("key-held.wav", Bursts(1, held, 1), 1, kRate);
  const std::string keyShort = WriteSound("key-short.wav", Bursts(1, frames - 1, 1), 1, kRate);
  const std::string keyWhole = WriteSound("key-whole.wav", Bursts(1, frames, 1), 1, kRate);
  const std::string cutWarning = "orvandel render: warning: '" + cutFlac + "' ends before its header says; " +
                                 "processing the " + std::to_string(held) + " frames it holds\n";
  auto lengths = [](const std::string& key, int keyFrames, int inFrames) {
    return "orvandel render: sidechain '" + key + "' has " + std::to_string(keyFrames) + " frames, the input " +
           std::to_string(inFrames) + "\n";
  };
  struct Case
  {
    const char* what;
    std::string in, key, err, expected;  // expected: the same render from intact files
  } cases[] = {
    {"a whole FLAC, a shorter sidechain", whole, keyShort, lengths(keyShort, frames - 1, frames), ""},
    {"a shorter input, a whole FLAC sidechain", keyShort, whole, lengths(whole, frames, frames - 1), ""},
    {"a FLAC cut short, a sidechain of its frames", cutFlac, keyHeld, cutWarning, cutHeld},
    {"a FLAC cut short, a longer sidechain", cutFlac, keyWhole, cutWarning + lengths(keyWhole, frames, held), ""},
    {"an input of the frames a FLAC sidechain holds", keyHeld, cutFlac, "", ""},
    {"an empty FLAC of unrecorded length", empty, keyShort, lengths(keyShort, frames - 1, 0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome r = Orvandel({"render", c.in, Path("out.wav"), "--sidechain", c.key});
    EXPECT_EQ(r.err, c.err);
    const bool refused = c.err.find("frames, the input") != std::string::npos;
    EXPECT_EQ(r.code, refused ? 1 : 0);
    EXPECT_EQ(fs::exists(Path("out.wav")), !refused);
    if (!c.expected.empty()) {
      const Sound got = Read(Path("out.wav"));
      ASSERT_EQ(Orvandel({"render", c.expected, Path("expected.wav"), "--sidechain", c.key}).code, 0);
      EXPECT_TRUE(got.samples == Read(Path("expected.wav")).samples);
    }
    fs::remove(Path("out.wav"));
  }
}

// A named FIFO as the input is opened once: a writer that writes the whole
// file and closes as soon as the tool has opened it loses nothing, and the
// run does not wait for another writer.
TEST_F(OrvandelStream, AFifoInputIsOpenedOnce)
{
  const int frames = 4000;  // fits in a pipe's buffer, so the writer never waits
  const std::string wav = Bytes(WriteSound("whole.wav", Bursts(2, frames, 0), 2, kRate));
  const std::string fifo = Path("in.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::cout.flush();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);  // a run left waiting for a writer dies of SIGALRM
      std::signal(SIGALRM, SIG_DFL);
      _exit(Orvandel({"render", fifo, Path("out.wav")}).code);
    }
    const int fd = open(fifo.c_str(), O_WRONLY);  // returns once the tool opened the FIFO
    ASSERT_GE(fd, 0);
    // A reader gone makes the write fail rather than end the test program.
    const auto oldAction = std::signal(SIGPIPE, SIG_IGN);
    const ssize_t written = write(fd, wav.data(), wav.size());
    close(fd);
    std::signal(SIGPIPE, oldAction);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(written, static_cast<ssize_t>(wav.size()));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(Path("out.wav")).samples.size(), static_cast<size_t>(frames) * 2);
    fs::remove(Path("out.wav"));
  }
}
