// What the tool does to the files it is given: outputs that are devices,
// FIFOs or links, outputs that name an input, commands with two outputs,
// damaged inputs, and the conventions of its command line.
#include "tests/tools/ToolTestFixture.h"

#include "effect/DravoltOrvandel.h"
#include "tools/orvandel/AudioFile.h"
#include "tools/orvandel/OutputFile.h"
#include "tools/orvandel/ParamSettings.h"
#include "framework/PosixFile.h"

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
#include <iostream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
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

  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  static bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

  // Everything a descriptor gives until its end.
  static std::string Drain(int fd)
  {
    std::string all;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      all.append(buf, static_cast<size_t>(n));
    }
    return all;
  }

  struct ChildRun
  {
    int status;       // as waitpid gives it
    std::string err;  // the tool's standard error
  };

  // Runs the tool in a child process with the signal actions a shell gives a
  // command. `prepare` runs in the child first (its descriptors); `during`
  // runs in the parent while the child runs. The tool's messages are
  // returned; with `standardError` the tool writes its own standard error
  // (the pipe they are returned through, unless `prepare` changes that).
  static ChildRun RunInChild(const std::vector<std::string>& args, const std::function<void()>& prepare,
                             const std::function<void()>& during = [] {}, bool standardError = false)
  {
    int errPipe[2];
    if (pipe(errPipe) != 0) return {-1, "no pipe"};
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
      close(errPipe[0]);
      for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ})
        std::signal(s, SIG_DFL);
      alarm(60);  // a run that hangs fails the test
      if (standardError) {
        dup2(errPipe[1], STDERR_FILENO);
        close(errPipe[1]);
      }
      prepare();
      if (standardError) {
        const int code = RunOrvandel(args, std::cout, std::cerr);
        std::cout.flush();
        _exit(code);
      }
      std::ostringstream err;
      const int code = RunOrvandel(args, std::cout, err);
      std::cout.flush();
      const std::string text = err.str();
      if (write(errPipe[1], text.data(), text.size()) < 0) _exit(4);
      _exit(code);
    }
    close(errPipe[1]);
    if (child < 0) {
      close(errPipe[0]);
      return {-1, "no child"};
    }
    during();
    ChildRun run{0, Drain(errPipe[0])};
    close(errPipe[0]);
    waitpid(child, &run.status, 0);
    return run;
  }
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
    // The node must open (a folder mounted nodev refuses that) and refuse
    // every byte as a full disk does.
    const int probe = open(full.c_str(), O_WRONLY);
    if (probe < 0)
      GTEST_SKIP() << "SKIPPED the full-disk cases: a device node cannot be opened in " << dir << " ("
                   << std::strerror(errno) << ")";
    const ssize_t n = write(probe, "x", 1);
    const int e = errno;
    close(probe);
    if (n >= 0 || e != ENOSPC)
      GTEST_SKIP() << "SKIPPED the full-disk cases: the device node in " << dir << " does not act as a full disk";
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
    int (*real)(int, const char*, const char*) = OutputFile::sMakeHardLink;
    RefusedLinks()
    {
      refusals = 0;
      OutputFile::sMakeHardLink = [](int, const char*, const char*) {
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

// A run interrupted by SIGINT, SIGTERM or SIGHUP removes its temporary files, puts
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
      if (e.path().filename().string().rfind(".orvandel-", 0) == 0) return true;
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
    // Its terminal closed.
    {"hung up", {"model", in, out, "--gr", fifo}, SIGHUP, [&] { return Bytes(out) != "previous"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(out, "previous");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      for (int s : {SIGINT, SIGTERM, SIGHUP})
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

// A FIFO output whose reader goes away fails the run with a message, as a
// full disk would: the other output, already in place, is put back, and no
// temporary file is left. The run starts as a shell pipeline's, SIGPIPE
// with its default action.
TEST_F(OrvandelFiles, AFifoWhoseReaderGoesAwayFailsTheRun)
{
  const std::string in = Input("in.wav", 48000);  // more than a pipe holds
  const std::string fifo = Path("out.fifo"), csv = Path("gr.csv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  Put(csv, "old csv");
  size_t received = 0;
  const ChildRun run = RunInChild({"model", in, fifo, "--gr", csv}, [] {}, [&] {
    const int reader = open(fifo.c_str(), O_RDONLY);
    char buf[100];
    while (reader >= 0 && received < sizeof buf) {
      const ssize_t n = read(reader, buf, sizeof buf - received);
      if (n <= 0) break;
      received += static_cast<size_t>(n);
    }
    if (reader >= 0) close(reader);
  });
  EXPECT_EQ(received, 100u);
  ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0);
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.err, "orvandel model: cannot write '" + fifo + "': Broken pipe\n");
  EXPECT_TRUE(Bytes(csv) == "old csv");
  EXPECT_EQ(FileCount(), 3u);  // in.wav, the FIFO, gr.csv: no backup, no temporary (TMPDIR is here)
}

// Descriptor links reach the file their descriptor has open, however long
// its path: /proc/self/fd/N, /dev/fd/N and /dev/stdout write that very file
// in place (it keeps its name and inode, and a caller reads the output back
// through its descriptor) and no other, also where a path cut short would
// name another file. The summary line goes to standard error when the WAV
// goes to standard output.
TEST_F(OrvandelFiles, DescriptorLinks)
{
  const std::string in = Input("in.wav");
  ASSERT_EQ(Orvandel({"render", in, Path("reference.wav")}).code, 0);
  const std::string referenceBytes = Bytes(Path("reference.wav"));
  const Sound reference = Read(Path("reference.wav"));
  const uintmax_t referenceSize = referenceBytes.size();
  ASSERT_EQ(reference.samples.size(), 9600u);
  // The target's path is longer than the 64 bytes a /proc link reports as
  // its size; every shorter spelling of its name is a file of its own.
  fs::create_directory(Path("sub"));
  const std::string name = "mix-" + std::string(70, 'x') + ".wav";
  const std::string target = Path("sub/" + name);
  for (size_t n = 1; n < name.size(); ++n)
    Put(Path("sub/" + name.substr(0, n)), "other");
  auto othersIntact = [&] {
    for (size_t n = 1; n < name.size(); ++n)
      if (Bytes(Path("sub/" + name.substr(0, n))) != "other") return false;
    // and nothing but the target besides them
    return static_cast<size_t>(std::distance(fs::directory_iterator(Path("sub")), fs::directory_iterator())) ==
           name.size();
  };
  // The target, holding more than the WAV will, open for reading back.
  auto openTarget = [&] {
    const int fd = open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const std::string longer(referenceSize + 1000, 'x');
    if (fd >= 0 && write(fd, longer.data(), longer.size()) != static_cast<ssize_t>(longer.size())) return -1;
    return fd;
  };
  // What the descriptor's file holds now, read through the descriptor; the
  // file must still be the one at its path.
  auto throughDescriptor = [&](int fd) {
    struct stat byFd, byPath;
    EXPECT_EQ(fstat(fd, &byFd), 0);
    EXPECT_EQ(stat(target.c_str(), &byPath), 0);
    EXPECT_EQ(byFd.st_ino, byPath.st_ino) << "the descriptor's file is no longer at its path";
    EXPECT_EQ(byFd.st_nlink, 1u);
    std::string all(static_cast<size_t>(byFd.st_size), '\0');
    EXPECT_EQ(pread(fd, &all[0], all.size(), 0), static_cast<ssize_t>(all.size()));
    return all;
  };

  for (const std::string link : {"/proc/self/fd/", "/dev/fd/"}) {
    SCOPED_TRACE(link);
    const int fd = openTarget();
    ASSERT_GE(fd, 0);
    const Outcome r = Orvandel({"render", in, link + std::to_string(fd)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("config 2-2", 0), 0u) << r.out;
    EXPECT_TRUE(WithoutTimeStamp(throughDescriptor(fd)) == WithoutTimeStamp(referenceBytes));
    close(fd);
    EXPECT_EQ(Read(target).samples, reference.samples);
    EXPECT_TRUE(othersIntact());
  }

  {
    // A deleted file's link names no path either: the file is written in
    // place through it, and holds the WAV alone.
    SCOPED_TRACE("a deleted file");
    const int fd = open(Path("deleted.wav").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(unlink(Path("deleted.wav").c_str()), 0);
    const std::string longer(referenceSize + 1000, 'x');
    ASSERT_EQ(write(fd, longer.data(), longer.size()), static_cast<ssize_t>(longer.size()));
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const Outcome r = Orvandel({"render", in, link});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read(link).samples, reference.samples);
    EXPECT_EQ(lseek(fd, 0, SEEK_END), static_cast<off_t>(referenceSize));
    close(fd);
  }

  {
    // Standard output shares the test's descriptor of the file.
    SCOPED_TRACE("/dev/stdout on a file");
    const int fd = openTarget();
    ASSERT_GE(fd, 0);
    const ChildRun run = RunInChild({"render", in, "/dev/stdout"}, [&] { dup2(fd, STDOUT_FILENO); });
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << " " << run.err;
    EXPECT_EQ(run.err.rfind("config 2-2", 0), 0u) << run.err;
    EXPECT_TRUE(WithoutTimeStamp(throughDescriptor(fd)) == WithoutTimeStamp(referenceBytes));
    close(fd);
    EXPECT_TRUE(othersIntact());
  }

  // A pipe's link and a socket's name no path; a socket's cannot even be
  // opened. The WAV goes into them through the descriptor itself.
  for (const bool socket : {false, true}) {
    SCOPED_TRACE(socket ? "/dev/stdout on a socket" : "/dev/stdout on a pipe");
    int ends[2];
    ASSERT_EQ(socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends), 0);
    const int readEnd = ends[0], writeEnd = ends[1];
    std::string received;
    const ChildRun run = RunInChild(
      {"render", in, "/dev/stdout"}, [&] { dup2(writeEnd, STDOUT_FILENO); },
      [&] {
        close(writeEnd);
        received = Drain(readEnd);
        close(readEnd);
      });
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << " " << run.err;
    EXPECT_EQ(run.err.rfind("config 2-2", 0), 0u) << run.err;
    EXPECT_TRUE(WithoutTimeStamp(received) == WithoutTimeStamp(referenceBytes));
  }

  {
    // A descriptor open for reading only is refused before anything is
    // read or written.
    SCOPED_TRACE("read only");
    Put(target, "previous");
    const int fd = open(target.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string link = "/dev/fd/" + std::to_string(fd);
    const Outcome r = Orvandel({"render", Path("missing.wav"), link});
    close(fd);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "orvandel render: cannot write '" + link + "': Bad file descriptor\n");
    EXPECT_TRUE(Bytes(target) == "previous");
  }
  EXPECT_EQ(FileCount(), 3u);  // in, reference, sub
}

// Where an output is the file standard error writes, the messages keep off
// it: a warning goes to standard output, and the output receives the WAV
// alone. Where standard output and standard error both write outputs, the
// run is refused.
TEST_F(OrvandelFiles, MessagesKeepOffAnOutputOnStandardError)
{
  const std::string in = Input("in.wav", 4800);
  const std::string cut = Path("cut.wav");
  fs::copy_file(in, cut);
  fs::resize_file(cut, fs::file_size(cut) - 4800 * 8 / 2);
  const Outcome reference = Orvandel({"render", cut, Path("reference.wav")});
  ASSERT_EQ(reference.code, 0);
  ASSERT_FALSE(reference.err.empty());  // the warning

  const std::string stdoutFile = Path("stdout.txt");
  const ChildRun run = RunInChild(
    {"render", cut, "/dev/stderr"},
    [&] { dup2(open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO); }, [] {}, true);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_TRUE(WithoutTimeStamp(run.err) == WithoutTimeStamp(Bytes(Path("reference.wav"))));
  EXPECT_EQ(Bytes(stdoutFile), reference.err + reference.out);

  const ChildRun both =
    RunInChild({"render", cut, "/dev/stdout"}, [] { dup2(STDERR_FILENO, STDOUT_FILENO); }, [] {}, true);
  ASSERT_TRUE(WIFEXITED(both.status)) << both.status;
  EXPECT_EQ(WEXITSTATUS(both.status), 1);
  EXPECT_TRUE(both.err == "orvandel render: standard output and standard error both write the outputs, which leaves "
                          "the messages nowhere to go; nothing was written\n")
    << both.err.size() << " bytes: " << both.err.substr(0, 100);
  EXPECT_EQ(FileCount(), 4u);  // in, cut, reference, stdout.txt
}

// A run that standard error's reader leaves (SIGPIPE while it warns) or that
// passes a file size limit (ulimit -f) fails as a run: the outputs are as
// they were, no temporary file is left, and the size limit is reported.
TEST_F(OrvandelFiles, ARunStoppedByAGoneReaderOrASizeLimitLeavesNothing)
{
  const std::string in = Input("in.wav", 48000);
  const std::string cut = Path("cut.wav");
  fs::copy_file(in, cut);
  fs::resize_file(cut, fs::file_size(cut) - 1000 * 8);
  const std::string out = Path("out.wav"), csv = Path("gr.csv");
  struct Case
  {
    const char* what;
    std::function<void()> prepare;
    int signal;           // the child dies of it; 0: it exits 1
    std::string message;  // on standard error
  } cases[] = {
    {"standard error's reader gone", [] {
       int ends[2];
       if (pipe(ends) == 0) {
         close(ends[0]);
         dup2(ends[1], STDERR_FILENO);
       }
     }, SIGPIPE, ""},
    {"a file size limit", [] {
       rlimit small{100000, RLIM_INFINITY};
       setrlimit(RLIMIT_FSIZE, &small);
     }, 0, "orvandel model: cannot write '" + out + "': File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(out, "previous");
    Put(csv, "old csv");
    const ChildRun run = RunInChild({"model", cut, out, "--gr", csv}, c.prepare, [] {}, true);
    if (c.signal) {
      ASSERT_TRUE(WIFSIGNALED(run.status)) << "exit status " << run.status;
      EXPECT_EQ(WTERMSIG(run.status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << WTERMSIG(run.status);
      EXPECT_EQ(WEXITSTATUS(run.status), 1);
    }
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(Bytes(out) == "previous");
    EXPECT_TRUE(Bytes(csv) == "old csv");
    EXPECT_EQ(FileCount(), 4u);  // in, cut, out, csv: nothing else
  }
}

// An output's folder moved away while the run reads its input: the run
// fails, and the temporary files it had made in that folder are gone from
// it wherever it went.
TEST_F(OrvandelFiles, AFolderMovedDuringTheRunKeepsNothingOfIt)
{
  const std::string in = Input("in.wav", 4 * 16384);
  const std::string wav = Bytes(in);
  const std::string folder = Path("out"), moved = Path("moved"), fifo = Path("in.fifo");
  fs::create_directory(folder);
  Put(folder + "/kept.txt", "kept");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  bool renamed = false;
  // The input's first half, then the folder moved once the output has grown
  // in it, then the rest.
  std::thread writer([&] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    const int fd = open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const size_t half = wav.size() / 2;
    bool ok = WriteAll(fd, wav.data(), half);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ok && !renamed && std::chrono::steady_clock::now() < deadline) {
      bool grown = false;
      for (const auto& e : fs::directory_iterator(folder)) {
        std::error_code gone;
        grown = grown || (e.path().filename().string().rfind(".orvandel-", 0) == 0 && fs::file_size(e.path(), gone) > 0);
      }
      if (grown)
        renamed = rename(folder.c_str(), moved.c_str()) == 0;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ok) WriteAll(fd, wav.data() + half, wav.size() - half);
    close(fd);
  });
  const Outcome r = Orvandel({"model", fifo, folder + "/x.wav", "--gr", folder + "/x.csv"});
  writer.join();
  ASSERT_TRUE(renamed) << "the output never grew: " << r.err;
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "orvandel model: cannot write '" + folder + "/x.wav': No such file or directory\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(moved))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"kept.txt"});
  EXPECT_FALSE(fs::exists(folder));
}

// Files past 2 GiB, sparse so that they take no room: an existing output
// keeps its mode, and an input's length is read (its output would pass the
// WAV format's 4 GiB, which is refused before any frame is processed).
TEST_F(OrvandelFiles, FilesPast2GiB)
{
  const std::string in = Input("in.wav");
  const std::string out = Path("out.wav");
  {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, 0600), 0);
    ASSERT_EQ(ftruncate(fd, (off_t(5) << 29)), 0) << std::strerror(errno);  // 2.5 GiB
    close(fd);
  }
  const Outcome r = Orvandel({"render", in, out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read(out).samples.size(), 9600u);
  EXPECT_EQ(fs::status(out).permissions(), fs::perms(0600));

  // A 16-bit stereo WAV of 2^29 + 16 frames: 2 GiB of data, 4 GiB as float.
  const std::string big = Path("big.wav");
  {
    const uint32_t frames = (1u << 29) + 16, data = frames * 4;
    std::string header = "RIFF....WAVEfmt ";
    auto le = [&](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i)
        header += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le(16, 4);
    le(1, 2);          // PCM
    le(2, 2);          // channels
    le(48000, 4);
    le(48000 * 4, 4);  // bytes per second
    le(4, 2);          // block
    le(16, 2);         // bits
    header += "data";
    le(data, 4);
    const uint32_t riff = static_cast<uint32_t>(header.size() - 8) + data;
    for (int i = 0; i < 4; ++i)
      header[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    Put(big, header);
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(header.size()) + data), 0) << std::strerror(errno);
  }
  // Processing would write far past this limit before the 4 GiB.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  for (const char* command : {"render", "model"}) {
    SCOPED_TRACE(command);
    Put(out, "previous");
    rlimit small = old;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome refused = Orvandel({command, big, out});
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, std::string("orvandel ") + command + ": cannot write '" + out +
                             "': a WAV file holds at most 4 GiB, and the output is longer\n");
    EXPECT_TRUE(Bytes(out) == "previous");
  }
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(FileCount(), 3u);
}

// Outputs may have names as long as the file system takes, new ones and
// ones written over themselves: the temporary and backup names do not grow
// with them.
TEST_F(OrvandelFiles, LongFileNamesAreWritten)
{
  const std::string in = Input("in.wav");
  for (const size_t length : {size_t(241), size_t(250), size_t(255)}) {
    SCOPED_TRACE(length);
    const std::string wav = Path(std::string(length - 4, 'w') + ".wav");
    const std::string csv = Path(std::string(length - 4, 'g') + ".csv");
    for (const char* round : {"new", "over itself"}) {
      SCOPED_TRACE(round);
      const Outcome r = Orvandel({"model", in, wav, "--gr", csv});
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(Read(wav).samples.size(), 9600u);
      EXPECT_EQ(Bytes(csv).compare(0, 6, "block,"), 0);
      EXPECT_EQ(FileCount(), 3u);
    }
    fs::remove(wav);
    fs::remove(csv);
  }
}

// Two new outputs in one folder seen through two mounts (a bind mount of the
// folder) are one file and are refused. Needs a private mount namespace.
TEST_F(OrvandelFiles, TwoOutputsInOneFolderThroughABindMountAreRefused)
{
  const std::string in = Input("in.wav");
  const std::string a = Path("a"), b = Path("b");
  fs::create_directory(a);
  fs::create_directory(b);
  int notes[2];
  ASSERT_EQ(pipe(notes), 0);
  const ChildRun run = RunInChild({"model", in, a + "/x.wav", "--gr", b + "/x.wav"}, [&] {
    close(notes[0]);
    const bool own = unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    const bool mounted = own && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         mount(a.c_str(), b.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (!mounted) {
      const std::string why = std::string(own ? "mount: " : "unshare: ") + std::strerror(errno);
      if (write(notes[1], why.data(), why.size()) < 0) _exit(5);
      _exit(77);
    }
    close(notes[1]);
  });
  close(notes[1]);
  const std::string why = Drain(notes[0]);
  close(notes[0]);
  if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 77)
    GTEST_SKIP() << "SKIPPED: no private mount namespace with a bind mount here (" << why << ")";
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_EQ(run.err, "orvandel model: '" + b + "/x.wav' is the same file as the output '" + a +
                       "/x.wav'; nothing was written\n");
  EXPECT_FALSE(fs::exists(a + "/x.wav"));
  EXPECT_TRUE(fs::is_empty(b));
}

// The WAV format's sizes hold at most 4 GiB: an output that would be longer
// fails, leaving every file as it was, instead of getting a header whose
// sizes wrapped around. The limit is lowered here to the size of a short
// render: a file of exactly the limit is written, one byte less fails.
TEST_F(OrvandelFiles, AWavPastItsSizeLimitFails)
{
  const std::string in = Input("in.wav");
  ASSERT_EQ(Orvandel({"render", in, Path("whole.wav")}).code, 0);
  const long long size = static_cast<long long>(fs::file_size(Path("whole.wav")));
  struct Limit
  {
    long long old = FloatWavWriter::sMaxFileBytes;
    ~Limit() { FloatWavWriter::sMaxFileBytes = old; }
  } limit;
  const std::string out = Path("out.wav");
  for (const char* command : {"render", "model"}) {
    SCOPED_TRACE(command);
    Put(out, "previous");
    FloatWavWriter::sMaxFileBytes = size - 1;
    const Outcome refused = Orvandel({command, in, out});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, std::string("orvandel ") + command + ": cannot write '" + out +
                             "': a WAV file holds at most 4 GiB, and the output is longer\n");
    EXPECT_TRUE(Bytes(out) == "previous");
    EXPECT_EQ(FileCount(), 3u);
    FloatWavWriter::sMaxFileBytes = size;
    const Outcome written = Orvandel({command, in, out});
    EXPECT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(static_cast<long long>(fs::file_size(out)), size);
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
