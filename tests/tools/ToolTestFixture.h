#pragma once
// What the tool tests share: a temporary folder per test, sound files written
// and read through libsndfile, and the tool run in-process.
#include "tools/orvandel/Commands.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

struct Sound
{
  int rate = 0, channels = 0, format = 0;
  std::vector<double> samples;  // interleaved
};

struct Outcome
{
  int code;
  std::string out, err;
};

// A folder of its own per test and process; the tool's TMPDIR (where it keeps
// what a FIFO or device is to receive) points there during the test, so runs
// at once never meet and a file left behind shows.
class ToolTestFixture : public testing::Test
{
protected:
  void SetUp() override
  {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir = Base() / (std::string("orvandel-") + info->test_suite_name() + "-" + info->name() + "-" +
                    std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("TMPDIR", dir.c_str(), 1);
  }
  void TearDown() override
  {
    if (OriginalTmpdir().empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", OriginalTmpdir().c_str(), 1);
    std::filesystem::remove_all(dir);
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  size_t FileCount() const
  {
    return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
  }

  // A file's bytes; empty when it cannot be read.
  static std::string Bytes(const std::string& path)
  {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

  // A WAV's bytes with the time stamp of its PEAK chunk (the time of
  // writing) zeroed.
  static std::string WithoutTimeStamp(std::string wav)
  {
    const size_t peak = wav.find("PEAK");
    if (peak != std::string::npos && peak + 16 <= wav.size())
      wav.replace(peak + 12, 4, 4, '\0');
    return wav;
  }

  // Writes interleaved samples into the test folder; returns the path.
  std::string WriteSound(const std::string& name, const std::vector<double>& samples, int channels, int rate,
                         int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) const
  {
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(Path(name).c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr);
    if (f)
    {
      sf_writef_double(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
      sf_close(f);
    }
    return Path(name);
  }

  // An empty Sound when the file cannot be read.
  static Sound Read(const std::string& path)
  {
    SF_INFO info {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    Sound s;
    if (!f) return s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.format = info.format;
    s.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_double(f, s.samples.data(), info.frames);
    sf_close(f);
    return s;
  }

  static Outcome Orvandel(const std::vector<std::string>& args)
  {
    std::ostringstream out, err;
    const int code = RunOrvandel(args, out, err);
    return {code, out.str(), err.str()};
  }

  std::filesystem::path dir;

private:
  // The temporary folder and TMPDIR as the test program found them.
  static const std::string& OriginalTmpdir()
  {
    static const std::string value = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    return value;
  }
  static const std::filesystem::path& Base()
  {
    OriginalTmpdir();
    static const std::filesystem::path base = std::filesystem::temp_directory_path();
    return base;
  }
};
