// orvandel render, params and signal, run in-process on files written here.
#include "tests/tools/ToolTestFixture.h"

#include "effect/DravoltOrvandel.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class OrvandelRender : public ToolTestFixture
{
protected:
  // Channel `c` is a sine at 150 + 70·c Hz scaled by `level`. Every 4800 frames the first 2400 are
  // at full level and the next 2400 at a tenth of it. For example, frame 3000 at the default level
  // has amplitude 0.05.
  std::string Write(const std::string& name, int channels, int frames = 9600, int rate = 48000, double level = 0.5)
  {
    std::vector<double> s(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        s[i * channels + c] = level * std::sin(2 * 3.141592653589793 * (150.0 + 70 * c) * i / rate) *
                              (i % 4800 < 2400 ? 1.0 : 0.1);
    return WriteSound(name, s, channels, rate);
  }
};

} // namespace

TEST_F(OrvandelRender, StereoThroughTheWholeEffectMatchesTheEffectInProcess)
{
  const std::string in = Write("in.wav", 2);
  // `--set NAME=VALUE` and `--set=NAME=VALUE` are both used.
  const Outcome r = Orvandel({"render", in, Path("out.wav"), "--set", "Model=FET", "--set", "Threshold=-20",
                              "--set", "Ratio=4", "--set=Attack=0.5", "--set", "Oversampling=2", "--block", "256"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Standard output starts with the channel configuration, rate and frame count of the run.
  EXPECT_NE(r.out.find("config 2-2, 48000 Hz, 9600 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("largest gain reduction"), std::string::npos);

  const Sound input = Read(in), output = Read(Path("out.wav"));
  EXPECT_EQ(output.rate, 48000);
  ASSERT_EQ(output.channels, 2);
  ASSERT_EQ(output.samples.size(), input.samples.size());

  DravoltOrvandel plug;
  plug.PrepareToPlay(48000, 256);
  // Each value is set and then announced through `OnParamChange`, as the host side would do.
  auto set = [&](int idx, double v) {
    plug.GetParam(idx)->Set(v);
    plug.OnParamChange(idx);
  };
  set(kModel, kModelFET);
  set(kThreshold, -20);
  set(kRatio, 4);
  set(kAttack, 0.5);
  set(kOversampling, 1);
  // The model is set before the attack because 0.5 ms is in range only for FET. Oversampling value
  // 1 is the factor 2 given on the command line.
  plug.SetChannelConfiguration(2, 2);
  plug.Reset();
  // The interleaved input is split into planar buffers for `ProcessReplacing`.
  std::vector<double> l(9600), rr(9600), ol(9600), orr(9600);
  for (int i = 0; i < 9600; ++i) {
    l[i] = input.samples[2 * i];
    rr[i] = input.samples[2 * i + 1];
  }
  // 9600 frames make 37 blocks of 256 and one of 128, matching `--block 256`.
  for (int first = 0; first < 9600; first += 256) {
    double* in2[2] = {l.data() + first, rr.data() + first};
    double* out2[2] = {ol.data() + first, orr.data() + first};
    plug.ProcessReplacing(in2, out2, std::min(256, 9600 - first));
  }
  for (int i = 0; i < 9600; ++i) {
    ASSERT_NEAR(output.samples[2 * i], ol[i], 1e-6 * std::max(1.0, std::fabs(ol[i]))) << i;
    ASSERT_NEAR(output.samples[2 * i + 1], orr[i], 1e-6 * std::max(1.0, std::fabs(orr[i]))) << i;
  }
}

TEST_F(OrvandelRender, BypassIsTheInputTimesTheInputGain)
{
  const std::string in = Write("in.wav", 1);
  const Outcome r = Orvandel({"render", in, Path("out.wav"), "--set", "Bypass=on", "--set", "Input=-6"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("config 1-1"), std::string::npos) << r.out;
  const Sound input = Read(in), output = Read(Path("out.wav"));
  ASSERT_EQ(output.channels, 1);
  ASSERT_EQ(output.samples.size(), input.samples.size());
  // −6 dB gives a gain of 10^(−6/20), about 0.501.
  const double g = std::pow(10.0, -6.0 / 20.0);
  for (size_t i = 0; i < input.samples.size(); ++i)
    ASSERT_NEAR(output.samples[i], input.samples[i] * g, 1e-7);
}

TEST_F(OrvandelRender, ConfigurationFollowsTheFiles)
{
  const std::string mono = Write("mono.wav", 1), stereo = Write("stereo.wav", 2);
  // Pairs of main and key files with the configuration the tool must print and the channels of the
  // file it writes.
  struct Case
  {
    std::string main, key, config;
    int channels;
  } cases[] = {
    {mono, "", "config 1-1", 1},           {stereo, "", "config 2-2", 2},
    {stereo, mono, "config 3-2", 2},       {stereo, stereo, "config 4-2", 2},
    {mono, mono, "config 3-1", 1},         {mono, stereo, "config 4-2", 1},
  };
  for (const Case& c : cases) {
    // `Sidechain=EXT.` is set in every case; without a key file the configuration stays 1-1 or
    // 2-2.
    std::vector<std::string> args = {"render", c.main, Path("out.wav"), "--set", "Sidechain=EXT."};
    if (!c.key.empty()) {
      args.push_back("--sidechain");
      args.push_back(c.key);
    }
    const Outcome r = Orvandel(args);
    ASSERT_EQ(r.code, 0) << r.err;
    // `compare(0, n, …) == 0` checks that standard output begins with the configuration.
    EXPECT_EQ(r.out.compare(0, c.config.size(), c.config), 0) << r.out;
    EXPECT_EQ(Read(Path("out.wav")).channels, c.channels);
  }
}

TEST_F(OrvandelRender, SettingsTakeTheModelFirst)
{
  const std::string in = Write("in.wav", 2);
  // 0.5 ms is an attack only FET shows; the order on the line does not matter.
  EXPECT_EQ(Orvandel({"render", in, Path("a.wav"), "--set", "Attack=0.5", "--set", "Model=FET"}).code, 0);
  const Outcome r = Orvandel({"render", in, Path("b.wav"), "--set", "Attack=0.5"});
  // Under the default model, 0.5 ms is out of range and the message states the valid range.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "orvandel render: invalid value '0.5' for Attack (1 to 30 ms)\n");
}

TEST_F(OrvandelRender, ErrorsAreOneLineAndLeaveNoFile)
{
  const std::string in = Write("in.wav", 2);
  const std::string shortKey = Write("short.wav", 2, 4800);
  const std::string slowKey = Write("slow.wav", 2, 9600, 44100);
  struct Case
  {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
    {{"--set", "Knee=3"}, "unknown parameter 'Knee' (parameters: Threshold, Ratio, Attack, Release, Model"},
    {{"--set", "Model=Tube"}, "invalid value 'Tube' for Model (VCA, FET, OPTO, EXP.)"},
    {{"--set", "Threshold=-61"}, "invalid value '-61' for Threshold (-60 to 0 dB)"},
    {{"--set", "Ratio=2.5"}, "invalid value '2.5' for Ratio (1 to 20 (: 1), whole numbers)"},
    {{"--set", "Hiss=maybe"}, "invalid value 'maybe' for Hiss (off, on)"},
    {{"--set", "Oversampling=3"}, "invalid value '3' for Oversampling (the factor 1, 2 or 4, or 1x, 2x, 4x)"},
    {{"--set", "Threshold"}, "--set takes NAME=VALUE, not 'Threshold'"},
    {{"--set"}, "option '--set' needs NAME=VALUE"},
    {{"--block", "0"}, "--block 0 is out of range"},
    {{"--sidechain", shortKey}, "frames, the input"},
    {{"--sidechain", slowKey}, "runs at 44100 Hz"},
    {{"--sidechain", Path("missing.wav")}, "cannot read"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"render", in, Path("out.wav")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = Orvandel(args);
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.wav"))) << c.message;
  }
  // Only `in.wav`, `short.wav` and `slow.wav` remain after all the failures.
  EXPECT_EQ(FileCount(), 3u);  // the three inputs only
}

TEST_F(OrvandelRender, TextsSelectTheirValues)
{
  const std::string in = Write("in.wav", 2);
  // "2" is the text of factor 2 (value 1); "4" of factor 4 (value 2).
  for (const char* os : {"0", "2", "4"})
    EXPECT_EQ(Orvandel({"render", in, Path("out.wav"), "--set", std::string("Oversampling=") + os}).code, 0) << os;
  // Two settings in one run, the second with a space in its name.
  EXPECT_EQ(Orvandel({"render", in, Path("out.wav"), "--set", "Hiss=off", "--set", "Auto Output=on"}).code, 0);
  // A parameter name in lower case is accepted.
  EXPECT_EQ(Orvandel({"render", in, Path("out.wav"), "--set", "sidechain hp=200"}).code, 0);
}

TEST_F(OrvandelRender, ParamsPrintsTheTable)
{
  const Outcome r = Orvandel({"params"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);)
    rows.push_back(l);
  // A header row plus 21 more rows.
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[0].compare(0, 10, "index name"), 0);
  EXPECT_NE(rows[5].find("Model"), std::string::npos);
  EXPECT_NE(rows[5].find("3=\"EXP.\""), std::string::npos);
  // Row 3 is Attack, as Threshold, Ratio, Attack, Release and Model follow the header. Its range
  // shows 1 to 30.
  EXPECT_NE(rows[3].find("1         30"), std::string::npos) << rows[3];

  const Outcome fet = Orvandel({"params", "--set", "Model=FET"});
  // With `Model=FET` the same table shows Attack's range as 0.02 to 0.8.
  EXPECT_NE(fet.out.find("0.02      0.8"), std::string::npos) << fet.out;
  // `params` takes no positional argument.
  EXPECT_EQ(Orvandel({"params", "extra"}).code, 1);
}

TEST_F(OrvandelRender, SignalIsStereo48kAtMinusOneDb)
{
  const Outcome r = Orvandel({"signal", Path("sig.wav"), "--seconds", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Sound s = Read(Path("sig.wav"));
  EXPECT_EQ(s.rate, 48000);
  EXPECT_EQ(s.channels, 2);
  // One second at 48000 Hz over two channels gives 96000 samples.
  EXPECT_EQ(s.samples.size(), 96000u);
  double peak = 0;
  for (double v : s.samples)
    peak = std::max(peak, std::fabs(v));
  // The peak must be −1 dBFS, about 0.891, within 0.001 dB.
  EXPECT_NEAR(20 * std::log10(peak), -1.0, 1e-3);
}
