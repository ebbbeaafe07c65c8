// orvandel model, run in-process on files written here.
#include "tests/tools/ToolTestFixture.h"

#include "dsp/VCACompressor.h"
#include "dsp/VintageOptoCompressor.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793238462643383279502884;

// Fixture whose only addition is `WriteInput`; `Orvandel`, `Path`, `Read`, `WriteSound` and
// `FileCount` come from `ToolTestFixture`.
class OrvandelModel : public ToolTestFixture
{
protected:
  // A loud sine with a quieter passage, 16-bit PCM.
  std::string WriteInput(const std::string& name, int channels, int frames = 24000, int rate = 48000,
                         int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
  {
    // Interleaved buffer: sample `i * channels + c` is frame `i` of channel `c`. Channel `c` is a
    // sine at 220 + 110·c Hz, so 220 Hz, 330 Hz, 440 Hz for three channels.
    std::vector<double> s(static_cast<size_t>(frames) * channels);
    // The first half of the frames has amplitude 0.7 and the rest 0.05. With 24000 frames, frames
    // 0 to 11999 are loud and 12000 to 23999 quiet, so the compressor has both something to reduce
    // and something to recover from.
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        s[i * channels + c] = (i < frames / 2 ? 0.7 : 0.05) * std::sin(2 * kPi * (220.0 + 110 * c) * i / rate);
    return WriteSound(name, s, channels, rate, format);
  }
};

// The tool gives the same samples as the model run directly with the
// settings mapped as the effect maps them.
TEST_F(OrvandelModel, ProcessesAStereoWavLikeTheModelItself)
{
  const std::string in = WriteInput("in.wav", 2);
  // Mixes `--name value` with the `--attack=5.35` form, so both option spellings are exercised in
  // one run.
  const Outcome r = Orvandel({"model", in, Path("out.wav"), "--threshold", "-24", "--ratio", "8", "--attack=5.35",
                          "--release", "490", "--mix", "80", "--sat", "200", "--hiss", "off", "--oversampling", "2",
                          "--block", "256", "--gr", Path("gr.csv")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const Sound input = Read(in), output = Read(Path("out.wav"));
  EXPECT_EQ(output.rate, 48000);
  EXPECT_EQ(output.channels, 2);
  // The input is 16-bit PCM, but the output is checked to be a float WAV.
  EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ASSERT_EQ(output.samples.size(), input.samples.size());

  // The reference model gets the values the effect's normalised settings would give.
  VCACompressor model;
  model.SetHiss(false);
  model.SetDrive(1.0);
  model.SetMaxBlockSize(256);
  model.SetSampleRate(48000);
  model.SetOversampling(2);
  // Each setting maps linearly onto 0..1. Attack 1..30 ms gives (5.35 − 1) / 29 = 0.15. Release
  // 100..4000 ms gives (490 − 100) / 3900 = 0.1.
  model.SetAttack((5.35 - 1) / 29);
  model.SetRelease((490.0 - 100) / 3900);
  // Ratio 1..20 gives (8 − 1) / 19. Threshold 0..−60 dB gives 24 / 60 = 0.4. Mix 80 % becomes 0.8.
  model.SetRatio(7.0 / 19);
  model.SetThreshold(24.0 / 60);
  model.SetMix(0.8);
  std::vector<double> expected = input.samples;
  std::vector<std::string> gains;
  // `expected.size() / 2` is the stereo frame count. 24000 frames in steps of 256 make 93 full
  // blocks and a last one of 192 frames.
  for (size_t first = 0; first < expected.size() / 2; first += 256) {
    const int n = static_cast<int>(std::min<size_t>(256, expected.size() / 2 - first));
    // The sidechain is copied before `Process` overwrites the block in place, so the detector
    // hears the dry input, not the processed output.
    std::vector<double> sidechain(expected.begin() + 2 * first, expected.begin() + 2 * (first + n));
    model.Process(expected.data() + 2 * first, n, sidechain.data());
    // `std::to_string` keeps six decimals, which is why the CSV gains are later compared within
    // 1e-6.
    gains.push_back(std::to_string(model.GetGainReduction()));
  }
  // The tolerance is 1e-6 absolute for samples up to 1 in magnitude and relative above that.
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_NEAR(output.samples[i], expected[i], 1e-6 * std::max(1.0, std::fabs(expected[i]))) << i;

  // One CSV line per block, gains from the model.
  std::ifstream csv(Path("gr.csv"));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "block,first_frame,gain,gain_db");
  int blocks = 0;
  double lowest = 1.0;
  while (std::getline(csv, line)) {
    int index = -1;
    long long first = -1;
    double gain = 0, db = 0;
    // All four comma-separated fields must parse; a short or malformed row fails with the row
    // shown.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lld,%lf,%lf", &index, &first, &gain, &db), 4) << line;
    EXPECT_EQ(index, blocks);
    // Block `b` starts at frame 256·b, matching the loop above.
    EXPECT_EQ(first, 256LL * blocks);
    EXPECT_NEAR(gain, std::stod(gains[blocks]), 1e-6);
    EXPECT_NEAR(db, 20 * std::log10(gain), 1e-5);
    lowest = std::min(lowest, gain);
    ++blocks;
  }
  // (24000 + 255) / 256 = 94: one row per block, the short last block included.
  EXPECT_EQ(blocks, (24000 + 255) / 256);
  // At least one block must show more than about 6 dB of reduction, which the loud first half
  // should cause.
  EXPECT_LT(lowest, 0.5);
  EXPECT_EQ(FileCount(), 3u); // in, out, csv: no temporary left
}

// Mono in, mono out; a mono or stereo sidechain file drives the detector.
TEST_F(OrvandelModel, MonoInputAndExternalSidechain)
{
  // 9600 mono frames, and a 9600-frame stereo FLAC as the key.
  const std::string in = WriteInput("in.wav", 1, 9600);
  const std::string loud = WriteInput("sc.flac", 2, 9600, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  ASSERT_EQ(Orvandel({"model", in, Path("plain.wav"), "--model", "opto", "--threshold", "-30"}).code, 0);
  const Outcome r = Orvandel({"model", in, Path("keyed.wav"), "--model", "OPTO", "--threshold", "-30", "--sidechain", loud});
  ASSERT_EQ(r.code, 0) << r.err;
  const Sound plain = Read(Path("plain.wav")), keyed = Read(Path("keyed.wav"));
  EXPECT_EQ(plain.channels, 1);
  ASSERT_EQ(keyed.samples.size(), 9600u);
  // The key's second channel runs at 330 Hz, unlike the mono input, so detection and hence the
  // output differ.
  EXPECT_NE(plain.samples, keyed.samples);

  // The same file as its own sidechain equals the internal sidechain
  // (OPTO detects on the sidechain buffer in both cases).
  ASSERT_EQ(Orvandel({"model", in, Path("self.wav"), "--model", "OPTO", "--threshold", "-30", "--sidechain", in}).code, 0);
  EXPECT_EQ(Read(Path("self.wav")).samples, plain.samples);
}

// Every failure: one line on stderr, a non-zero exit, and no output file
// (an existing one stays as it was).
TEST_F(OrvandelModel, FailuresLeaveNoOutput)
{
  // Each file below exists to trip one check: three channels, a 44100 Hz key, a 4000-frame key
  // against 4800 frames, a 4000 Hz rate, and a text file posing as a WAV.
  const std::string stereo = WriteInput("in.wav", 2, 4800);
  const std::string threeChannels = WriteInput("three.wav", 3, 4800);
  const std::string otherRate = WriteInput("rate.wav", 2, 4800, 44100);
  const std::string shorter = WriteInput("short.wav", 2, 4000);
  const std::string lowRate = WriteInput("low.wav", 1, 400, 4000);
  std::ofstream(Path("garbage.wav")) << "not a sound file";
  const std::string out = Path("out.wav"), csv = Path("gr.csv");

  // Each argument list must fail. The list runs from unreadable files and out-of-range values to
  // unwritable outputs, a misspelt command and no arguments at all.
  const std::vector<std::vector<std::string>> cases = {
    {"model", Path("missing.wav"), out},
    {"model", Path("garbage.wav"), out},
    {"model", threeChannels, out},
    {"model", lowRate, out},
    {"model", stereo, out, "--sidechain", otherRate},
    {"model", stereo, out, "--sidechain", shorter},
    {"model", stereo, out, "--sidechain", Path("missing.wav")},
    {"model", stereo, out, "--threshold", "3"},
    {"model", stereo, out, "--threshold", "-20dB"},
    {"model", stereo, out, "--ratio", "21"},
    {"model", stereo, out, "--attack", "0.5"},  // below the VCA's 1 ms
    {"model", stereo, out, "--model", "FET", "--attack", "1"},
    {"model", stereo, out, "--model", "OPTO", "--release", "100"},
    {"model", stereo, out, "--mix", "101"},
    {"model", stereo, out, "--sat", "0"},
    {"model", stereo, out, "--hiss", "maybe"},
    {"model", stereo, out, "--oversampling", "3"},
    {"model", stereo, out, "--block", "0"},
    {"model", stereo, out, "--block", "10.5"},
    {"model", stereo, out, "--model", "TUBE"},
    {"model", stereo, out, "--knee", "3"},
    {"model", stereo, out, "--ratio"},
    {"model", stereo},
    {"model", stereo, out, "--gr", Path("no-such-folder/gr.csv")},
    {"model", stereo, Path("no-such-folder/out.wav")},
    {"mdoel", stereo, out},
    {},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const std::string& a : args)
      joined += a + " ";
    SCOPED_TRACE(joined);
    // Taken per case, so a temporary file left behind by any single run shows up as a changed
    // count.
    const size_t before = FileCount();
    const Outcome r = Orvandel(args);
    EXPECT_NE(r.code, 0);
    // With no arguments only the exit code is checked, not the message.
    if (!args.empty()) {
      ASSERT_FALSE(r.err.empty());
      // The first newline must be the last character, so the message is exactly one line.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
      // `rfind(…, 0) == 0` tests that the message starts with `orvandel`.
      EXPECT_EQ(r.err.rfind("orvandel", 0), 0u) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(csv));
    EXPECT_EQ(FileCount(), before);
  }

  // An existing output must survive a run that fails on its CSV path with its first line
  // unchanged.
  std::ofstream(out) << "previous";
  EXPECT_NE(Orvandel({"model", stereo, out, "--gr", Path("no-such-folder/gr.csv")}).code, 0);
  std::ifstream kept(out);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "previous");
}

TEST_F(OrvandelModel, EveryModelAndFactorRuns)
{
  const std::string in = WriteInput("in.wav", 2, 4800);
  // Five model names, `EXP.` and `exp` among them, times three factors make 15 runs, each only
  // checked to finish with finite samples.
  for (const char* model : {"VCA", "FET", "OPTO", "EXP.", "exp"}) {
    for (const char* factor : {"1", "2", "4"}) {
      const Outcome r = Orvandel({"model", in, Path("out.wav"), "--model", model, "--oversampling", factor,
                              "--threshold", "-20"});
      ASSERT_EQ(r.code, 0) << model << " " << factor << ": " << r.err;
      const Sound s = Read(Path("out.wav"));
      // 4800 stereo frames give 9600 samples.
      ASSERT_EQ(s.samples.size(), 9600u);
      for (double x : s.samples)
        ASSERT_TRUE(std::isfinite(x));
    }
  }
}

} // namespace
