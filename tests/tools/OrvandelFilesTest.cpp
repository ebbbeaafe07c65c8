// What the tool does to the files it is given: outputs that are devices,
// FIFOs or links, outputs that name an input, commands with two outputs,
// damaged inputs, and the conventions of its command line.
#include "tests/tools/ToolTestFixture.h"

#include "effect/DravoltOrvandel.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ParamSettings.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class OrvandelFiles : public ToolTestFixture
{
protected:
  std::string Input(const std::string& name, int frames = 4800)
  {
    std::vector<double> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
      s[2 * i] = s[2 * i + 1] = 0.5 * std::sin(2 * 3.141592653589793 * 220.0 * i / 48000);
    return WriteSound(name, s, 2, 48000);
  }

  static std::string Bytes(const std::string& path)
  {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  static bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }
};

} // namespace

// A FIFO stays a FIFO and receives the WAV; a symbolic link stays a link and
// its target receives the WAV.
TEST_F(OrvandelFiles, FifosAndLinksAreWrittenThrough)
{
  const std::string in = Input("in.wav");
  const std::string fifo = Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The reader drains the FIFO while the tool runs; a writer of our own
  // keeps it from seeing the end before the tool is done, and lets it see the
  // end then even when the tool never opened the FIFO.
  const int readEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(readEnd, 0);
  const int ownWriter = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(ownWriter, 0);
  std::string received;
  std::thread reader([&] {
    char buf[4096];
    for (;;) {
      pollfd p{readEnd, POLLIN, 0};
      poll(&p, 1, 100);
      const ssize_t n = read(readEnd, buf, sizeof buf);
      if (n == 0) break;
      if (n > 0) received.append(buf, static_cast<size_t>(n));
    }
  });
  const Outcome r = Orvandel({"render", in, fifo});
  close(ownWriter);
  reader.join();
  close(readEnd);
  EXPECT_EQ(r.code, 0) << r.err;
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(received.compare(0, 4, "RIFF"), 0);
  EXPECT_GT(received.size(), 4800u * 8);

  const std::string target = Path("target.wav"), link = Path("link.wav");
  Put(target, "previous");
  fs::create_symlink("target.wav", link);
  ASSERT_EQ(Orvandel({"model", in, link}).code, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target).samples.size(), 9600u);
  // A dangling link: its target is created.
  fs::create_symlink("new.wav", Path("dangling.wav"));
  ASSERT_EQ(Orvandel({"render", in, Path("dangling.wav")}).code, 0);
  EXPECT_TRUE(fs::is_symlink(Path("dangling.wav")));
  EXPECT_EQ(Read(Path("new.wav")).samples.size(), 9600u);
  EXPECT_EQ(FileCount(), 6u);  // no temporary file left
}

// No output may be an input, whatever path names it; nothing is written.
TEST_F(OrvandelFiles, AnOutputNamingAnInputIsRefused)
{
  const std::string in = Input("in.wav"), key = Input("key.wav");
  ASSERT_EQ(link(in.c_str(), Path("hard.wav").c_str()), 0);
  fs::create_symlink("in.wav", Path("soft.wav"));
  const std::string inBytes = Bytes(in), keyBytes = Bytes(key);
  const std::vector<std::vector<std::string>> cases = {
    {"render", in, in},
    {"render", in, Path("hard.wav")},
    {"render", in, Path("soft.wav")},
    {"render", in, Path("./in.wav")},
    {"render", in, key, "--sidechain", key},
    {"model", in, in},
    {"model", in, Path("out.wav"), "--gr", Path("hard.wav")},
    {"model", in, Path("out.wav"), "--sidechain", key, "--gr", key},
    {"model", in, Path("out.wav"), "--gr", Path("out.wav")},
    {"snapshot", Path("soft.wav"), "--render", in},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[2]);
    const Outcome r = Orvandel(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("is the same file as"), std::string::npos) << r.err;
    EXPECT_TRUE(Bytes(in) == inBytes);
    EXPECT_TRUE(Bytes(key) == keyBytes);
    EXPECT_FALSE(fs::exists(Path("out.wav")));
    EXPECT_EQ(FileCount(), 4u);
  }
}

// Two outputs spelled differently that name one new file are refused too:
// relative or absolute, with "." or ".." or a link to a folder on the way.
TEST_F(OrvandelFiles, TwoOutputsNamingOneNewFileAreRefused)
{
  const std::string in = Input("in.wav");
  fs::create_directory(Path("sub"));
  fs::create_directory_symlink(".", Path("here"));
  struct InFolder
  {
    fs::path previous = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
  } inFolder(dir);
  const std::vector<std::vector<std::string>> cases = {
    {"out.wav", "./out.wav"},
    {"out.wav", Path("out.wav")},
    {Path("out.wav"), "sub/../out.wav"},
    {"out.wav", "here/out.wav"},
    {"here/sub/../out.wav", Path("./here/out.wav")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] + " and " + c[1]);
    const Outcome r = Orvandel({"model", in, c[0], "--gr", c[1]});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("is the same file as the output"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.wav")));
    EXPECT_EQ(FileCount(), 3u);
    fs::remove(Path("out.wav"));  // each case from the same start
  }
}

// The WAV and the gain CSV land together or not at all: when the second
// cannot be written, the first output keeps its old content.
TEST_F(OrvandelFiles, OutputsLandTogetherOrNotAtAll)
{
  const std::string in = Input("in.wav");
  const std::string out = Path("out.wav"), csv = Path("gr.csv");
  fs::create_directory(Path("folder"));
  Put(out, "previous");
  const Outcome r = Orvandel({"model", in, out, "--gr", Path("folder")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "orvandel model: cannot write '" + Path("folder") + "': it is a folder\n");
  EXPECT_TRUE(Bytes(out) == "previous");
  EXPECT_EQ(FileCount(), 3u);

  Put(csv, "old csv");
  ASSERT_EQ(Orvandel({"model", in, out, "--gr", csv}).code, 0);
  EXPECT_EQ(Read(out).samples.size(), 9600u);
  EXPECT_EQ(Bytes(csv).compare(0, 6, "block,"), 0);
  EXPECT_EQ(FileCount(), 4u);
}

// A write that fails names the output and the system's reason, and leaves
// every existing file as it was: a file size limit stops the temporary file,
// and a device of the test's own that always reports a full disk stops a
// write in place after the other output was already put in place.
TEST_F(OrvandelFiles, FailedWritesLeaveEveryFileAsItWas)
{
  const std::string in = Input("in.wav");
  const std::string out = Path("out.wav"), csv = Path("gr.csv");
  Put(out, "previous");
  {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome r = Orvandel({"render", in, out});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "orvandel render: cannot write '" + out + "': File too large\n");
    EXPECT_TRUE(Bytes(out) == "previous");
    EXPECT_EQ(FileCount(), 2u);
  }

  // Like /dev/full; made here so that a fault replaces only the test's file.
  const std::string full = Path("full");
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "SKIPPED the full-disk cases: cannot create a device node here (" << std::strerror(errno) << ")";
  {
    std::ofstream probe(full);
    probe << std::string(100, 'x') << std::flush;
    if (probe.good())
      GTEST_SKIP() << "SKIPPED the full-disk cases: device nodes do not work in " << dir;
  }
  const Outcome gr = Orvandel({"model", in, out, "--gr", full});
  EXPECT_EQ(gr.code, 1);
  EXPECT_EQ(gr.err, "orvandel model: cannot write '" + full + "': No space left on device\n");
  EXPECT_TRUE(Bytes(out) == "previous");
  const Outcome wav = Orvandel({"render", in, full});
  EXPECT_EQ(wav.code, 1);
  EXPECT_EQ(wav.err, "orvandel render: cannot write '" + full + "': No space left on device\n");
  struct stat st;
  ASSERT_EQ(lstat(full.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(FileCount(), 3u);
}

// Where an existing output cannot be kept as a hard link while the outputs
// are put in place, it is kept as a copy: a later failing output puts it back.
TEST_F(OrvandelFiles, AnOriginalThatCannotBeLinkedIsKeptAsACopy)
{
  struct stat device;
  if (stat("/dev/full", &device) != 0 || !S_ISCHR(device.st_mode))
    GTEST_SKIP() << "SKIPPED: no /dev/full device here";
  static int refusals = 0;
  struct RefusedLinks
  {
    int (*real)(const char*, const char*) = OutputFile::sMakeHardLink;
    RefusedLinks()
    {
      refusals = 0;
      OutputFile::sMakeHardLink = [](const char*, const char*) {
        ++refusals;
        errno = EPERM;
        return -1;
      };
    }
    ~RefusedLinks() { OutputFile::sMakeHardLink = real; }
  } refused;
  const std::string in = Input("in.wav");
  const std::string out = Path("out.wav"), csv = Path("gr.csv");
  Put(out, "previous");
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  const Outcome failed = Orvandel({"model", in, out, "--gr", "/dev/full"});
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.err, "orvandel model: cannot write '/dev/full': No space left on device\n");
  EXPECT_TRUE(Bytes(out) == "previous");
  EXPECT_EQ(FileCount(), 2u);

  Put(csv, "old csv");
  const Outcome done = Orvandel({"model", in, out, "--gr", csv});
  EXPECT_EQ(refusals, 3);
  EXPECT_EQ(done.code, 0) << done.err;
  EXPECT_EQ(Read(out).samples.size(), 9600u);
  EXPECT_EQ(Bytes(csv).compare(0, 6, "block,"), 0);
  EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
  EXPECT_EQ(FileCount(), 3u);  // no backup left
}

// A run interrupted by SIGINT or SIGTERM removes its temporary files, puts
// back an output it had already replaced, and still dies of the signal.
TEST_F(OrvandelFiles, AnInterruptedRunLeavesNoTemporaryFiles)
{
  const std::string in = Input("in.wav");
  const std::string out = Path("out.wav"), fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string tmp = Path("tmp");
  fs::create_directory(tmp);
  auto hasTemporary = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("out.wav.tmp-", 0) == 0) return true;
    return false;
  };
  struct Case
  {
    const char* what;
    std::vector<std::string> args;
    int signal;
    std::function<bool()> ready;  // the run has reached the state to interrupt
  } cases[] = {
    // Reading an input FIFO that no one writes: the new output is still a
    // temporary file beside it.
    {"waiting for the input", {"render", fifo, out}, SIGINT, hasTemporary},
    // Writing an output FIFO that no one reads: out.wav is already replaced,
    // the FIFO's content waits in a temporary file of TMPDIR.
    {"waiting for an output", {"model", in, out, "--gr", fifo}, SIGTERM, [&] { return Bytes(out) != "previous"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(out, "previous");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      for (int s : {SIGINT, SIGTERM})
        std::signal(s, SIG_DFL);  // as a shell starts a command
      _exit(Orvandel(c.args).code == 0 ? 0 : 3);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!c.ready() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool reached = c.ready();
    kill(child, reached ? c.signal : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(reached) << "the run never reached the state to interrupt";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_TRUE(Bytes(out) == "previous");
    EXPECT_FALSE(hasTemporary());
    EXPECT_EQ(FileCount(), 4u);  // in.wav, out.wav, fifo, tmp
    EXPECT_TRUE(fs::is_empty(tmp));
  }
}

// Damaged or unreadable inputs: a file cut short is processed as far as it
// goes with a warning; the others fail with a line a user can act on.
TEST_F(OrvandelFiles, DamagedInputs)
{
  const std::string in = Input("in.wav", 4800);
  const std::string cut = Path("cut.wav");
  fs::copy_file(in, cut);
  fs::resize_file(cut, fs::file_size(cut) - 4800 * 8 / 2);  // half the data gone
  const Outcome r = Orvandel({"render", cut, Path("out.wav")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "orvandel render: warning: '" + cut + "' ends before its header says; processing the 2400 frames it holds\n");
  EXPECT_EQ(Read(Path("out.wav")).samples.size(), 4800u);
  EXPECT_EQ(Orvandel({"model", cut, Path("out.wav")}).err.rfind("orvandel model: warning: ", 0), 0u);

  Put(Path("text.wav"), "RIFF....WAVEfmt not really a sound file");
  struct Case
  {
    std::string in, message;
  } cases[] = {
    {Path("text.wav"), "orvandel render: '" + Path("text.wav") + "' is not a supported or intact audio file\n"},
    {Path("missing.wav"), "orvandel render: cannot read '" + Path("missing.wav") + "': No such file or directory\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Orvandel({"render", c.in, Path("none.wav")}).err, c.message);
  EXPECT_FALSE(fs::exists(Path("none.wav")));
}

// Non-finite input samples are counted; the levels are those of the others.
TEST_F(OrvandelFiles, NonFiniteSamplesAreCounted)
{
  std::vector<double> s(9600, 0.25);
  s[10] = NAN;
  s[11] = INFINITY;
  s[500] = NAN;
  const std::string in = WriteSound("in.wav", s, 2, 48000);
  const Outcome r = Orvandel({"render", in, Path("out.wav")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("input peak -12.0 dBFS, RMS -12.0 dBFS, 3 non-finite samples;"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
}

TEST_F(OrvandelFiles, EveryCommandHasHelp)
{
  for (const char* command : {"model", "render", "params", "signal", "snapshot"}) {
    const Outcome r = Orvandel({command, "--help"});
    EXPECT_EQ(r.code, 0) << command;
    EXPECT_EQ(r.out.rfind(std::string("usage: orvandel ") + command + " ", 0), 0u) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  EXPECT_EQ(Orvandel({"render", "in.wav", "out.wav", "-h"}).code, 0);
}

// Display texts match in any letter case; Oversampling also takes its
// factors, in any numeric spelling, and the editor's labels.
TEST_F(OrvandelFiles, SettingsTakeTextsInAnyCaseAndOversamplingFactors)
{
  struct Case
  {
    const char* setting;
    int param;
    double value;
  } cases[] = {
    {"Model=fet", kModel, 1},          {"model=Opto", kModel, 2},        {"Model=exp.", kModel, 3},
    {"Sidechain=ext.", kSidechain, 1}, {"Hiss=OFF", kHiss, 0},
    {"Oversampling=0", kOversampling, 0}, {"Oversampling=1", kOversampling, 0},
    {"Oversampling=1x", kOversampling, 0}, {"Oversampling=2", kOversampling, 1},
    {"Oversampling=2X", kOversampling, 1}, {"Oversampling=4", kOversampling, 2},
    {"Oversampling=4x", kOversampling, 2},
    {"Oversampling=1.0", kOversampling, 0}, {"Oversampling=+1", kOversampling, 0},
    {"Oversampling=1e0", kOversampling, 0}, {"Oversampling=2.0", kOversampling, 1},
    {"Oversampling=+2", kOversampling, 1},  {"Oversampling=4.0", kOversampling, 2},
    {"Oversampling=4e0", kOversampling, 2}, {"Oversampling=0.4e1", kOversampling, 2},
  };
  for (const Case& c : cases) {
    auto plug = std::make_unique<DravoltOrvandel>();
    plug->PrepareToPlay(48000.0, 512);
    if (c.param == kOversampling) plug->GetParam(kOversampling)->Set(2);
    if (c.param == kHiss) plug->GetParam(kHiss)->Set(1);
    ApplySettings(*plug, {c.setting});
    EXPECT_EQ(plug->GetParam(c.param)->Value(), c.value) << c.setting;
  }
  // Numbers that are no factor are refused, "0" being a text, not a number.
  for (const char* bad : {"8x", "0.0", "-0", "3", "8", "1.5", "-1", "0x1", "inf", "nan", "1.0x", ""}) {
    SCOPED_TRACE(bad);
    auto plug = std::make_unique<DravoltOrvandel>();
    try {
      ApplySettings(*plug, {std::string("Oversampling=") + bad});
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("invalid value '") + bad +
                                           "' for Oversampling (the factor 1, 2 or 4, or 1x, 2x, 4x)");
    }
  }
}
