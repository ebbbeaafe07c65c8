// orvandel snapshot, run in-process: the editor drawn into a PNG file with
// settings and after a render, and its failures leaving no file behind.
#include "tests/tools/ToolTestFixture.h"

#include "platform/lice/lice.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class OrvandelSnapshot : public ToolTestFixture
{
protected:
  int Run(const std::vector<std::string>& args)
  {
    std::ostringstream out;
    err.str("");
    return RunOrvandel(args, out, err);
  }

  // Two seconds of loud bursts, stereo.
  std::string WriteBursts()
  {
    const int rate = 48000, frames = 2 * rate;
    std::vector<double> s(frames * 2);
    for (int i = 0; i < frames; ++i)
      s[2 * i] = s[2 * i + 1] = (float) (0.9 * std::sin(2 * 3.141592653589793 * 110.0 * i / rate) *
                                          (i % 12000 < 6000 ? 1.0 : 0.05));
    return WriteSound("bursts.wav", s, 2, rate);
  }

  std::ostringstream err;
};

std::unique_ptr<LICE_IBitmap> Load(const std::string& path)
{
  return std::unique_ptr<LICE_IBitmap>(LICE_LoadPNG(path.c_str()));
}

// Pixels differing between two pictures of the same size inside a rectangle.
int Differing(const LICE_IBitmap* a, const LICE_IBitmap* b, int l, int t, int r, int bottom)
{
  int n = 0;
  for (int y = t; y < bottom; ++y)
    for (int x = l; x < r; ++x) n += a->getBits()[y * a->getRowSpan() + x] != b->getBits()[y * b->getRowSpan() + x];
  return n;
}

} // namespace

TEST_F(OrvandelSnapshot, DrawsTheEditorWithSettingsAndAfterARender)
{
  ASSERT_EQ(Run({ "snapshot", Path("defaults.png") }), 0) << err.str();
  ASSERT_EQ(Run({ "snapshot", Path("opto.png"), "--set", "Model=OPTO", "--set", "Bypass=on" }), 0) << err.str();
  ASSERT_EQ(Run({ "snapshot", Path("render.png"), "--render", WriteBursts(), "--set", "Threshold=-30" }), 0)
    << err.str();
  auto defaults = Load(Path("defaults.png")), opto = Load(Path("opto.png")), render = Load(Path("render.png"));
  ASSERT_TRUE(defaults && opto && render);
  EXPECT_EQ(defaults->getWidth(), 800);
  EXPECT_EQ(defaults->getHeight(), 600);
  // The Model row and the Bypass button change; the traces stay empty.
  EXPECT_GT(Differing(defaults.get(), opto.get(), 23, 404, 263, 436), 100);
  EXPECT_GT(Differing(defaults.get(), opto.get(), 167, 495, 227, 527), 100);
  EXPECT_EQ(Differing(defaults.get(), opto.get(), 440, 60, 780, 340), 0);
  // After the render the traces (96 points, one per 1000 frames) and the meter show.
  EXPECT_GT(Differing(defaults.get(), render.get(), 21, 60, 117, 340), 100);
  EXPECT_EQ(Differing(defaults.get(), render.get(), 440, 60, 780, 340), 0);
  EXPECT_GT(Differing(defaults.get(), render.get(), 130, 60, 340, 120), 100);
}

TEST_F(OrvandelSnapshot, FailuresLeaveNoFile)
{
  struct Case { std::vector<std::string> args; const char* message; };
  const Case cases[] = {
    { { "snapshot" }, "expected OUT.png" },
    { { "snapshot", Path("a.png"), Path("b.png") }, "expected OUT.png" },
    { { "snapshot", Path("a.png"), "--set", "Model=LOUD" }, "Model" },
    { { "snapshot", Path("a.png"), "--render", Path("missing.wav") }, "missing.wav" },
    { { "snapshot", Path("a.png"), "--zoom", "2" }, "--zoom" },
    { { "snapshot", Path("no-such-folder/a.png") }, "no-such-folder" },
  };
  for (const Case& k : cases)
  {
    EXPECT_NE(Run(k.args), 0) << k.args.size();
    const std::string message = err.str();
    EXPECT_NE(message.find(k.message), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  EXPECT_TRUE(fs::is_empty(dir));
}
