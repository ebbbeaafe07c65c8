// Saving and reading preset files on every kind of path: a save is written
// whole or leaves every existing file as it was; reads take regular files
// only and never wait.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "extras/PresetFiles.h"
#include "tests/extras/ExtrasPlug.h"
#include "tests/extras/TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "extras/WholeFile.h"

namespace
{
const char* const kIds[] = { "kThreshold", "kRatio", "kBypass", "kModel" };

// Every writer of a preset file, each on a plug-in of two slots.
struct Writer
{
  const char* what;
  bool (*write)(ExtrasPlug* plug, const char* path);
};
const Writer kWriters[] = {
  { "program file", [](ExtrasPlug* p, const char* path) { const WDL_String s(path); return p->WriteProgramFile(&s); } },
  { "bank file", [](ExtrasPlug* p, const char* path) { const WDL_String s(path); return p->WriteBankFile(&s); } },
  { "preset source", [](ExtrasPlug* p, const char* path) { return p->WritePresetSource(path, kIds); } },
  { "current preset blob", [](ExtrasPlug* p, const char* path) { return p->WriteCurrentPresetBlob(path); } },
  { "all preset blobs", [](ExtrasPlug* p, const char* path) { return p->WriteAllPresetBlobs(path); } },
};

bool Write(const Writer& w, const std::string& path)
{
  ExtrasPlug plug(2, false, 4);
  plug.CreateDefaultPresets("-", 1);
  return w.write(&plug, path.c_str());
}

const std::vector<unsigned char> kOld = { 'o', 'l', 'd', ' ', 'p', 'r', 'e', 's', 'e', 't' };

#ifndef _WIN32
bool IsLink(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsCharDevice(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Runs f in a child process: its result, or 100 + the signal that ended it.
template <typename F>
int InChild(F f)
{
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

bool SameSignals(const sigset_t& a, const sigset_t& b)
{
  for (int s = 1; s < NSIG; ++s)
    if (sigismember(&a, s) != sigismember(&b, s)) return false;
  return true;
}
#endif
}  // namespace

// A disk that fills up during the save: every writer reports the failure,
// an existing file (or a link's target) keeps its bytes, none is made where
// there was none, a link stays, and no temporary file is left behind.
TEST(PresetWrites, FailedSaveLeavesTheOldFile)
{
#ifdef _WIN32
  GTEST_SKIP() << "a full disk is made with a POSIX file-size limit";
#else
  const struct { const char* what; bool exists; bool throughLink; } kTargets[] = {
    { "existing file", true, false },
    { "link to an existing file", true, true },
    { "new file", false, false },
    { "dangling link", false, true },
  };
  for (const Writer& w : kWriters)
  {
    for (const auto& t : kTargets)
    {
      const std::string what = std::string(w.what) + " to a " + t.what;
      ScratchFolder folder("full_disk");
      const std::string file = folder / "old.fxp", link = folder / "link.fxp";
      std::set<std::string> entries;
      if (t.exists)
      {
        WriteFileBytes(file, kOld);
        entries.insert("old.fxp");
      }
      if (t.throughLink)
      {
        ASSERT_EQ(symlink("old.fxp", link.c_str()), 0);
        entries.insert("link.fxp");
      }

      // In a child, so the limit binds nothing else: 20 bytes, less than any
      // of these files, with the signal ignored so a write fails with EFBIG.
      const int result = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        limit.rlim_cur = 20;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        errno = 0;
        if (Write(w, t.throughLink ? link : file)) return 1;
        return errno == EFBIG ? 0 : 2;
      });
      EXPECT_EQ(result, 0) << what << ": 1 saved, 2 another reason than EFBIG, 3 no limit, 100+ a signal";
      if (t.exists)
      {
        EXPECT_EQ(ReadFileBytes(file), kOld) << what;
      }
      EXPECT_EQ(IsLink(link), t.throughLink) << what;
      EXPECT_EQ(folder.Entries(), entries) << what;
    }
  }
#endif
}

// A device is written in place and never removed, also through a link:
// /dev/full refuses the bytes, /dev/null takes them.
TEST(PresetWrites, DeviceIsWrittenInPlace)
{
#ifdef _WIN32
  GTEST_SKIP() << "uses the POSIX devices /dev/full and /dev/null";
#else
  ASSERT_TRUE(IsCharDevice("/dev/full") && IsCharDevice("/dev/null")) << "this system lacks /dev/full or /dev/null";
  const struct { const char* device; bool throughLink; bool saved; int error; } kCases[] = {
    { "/dev/full", false, false, ENOSPC }, { "/dev/full", true, false, ENOSPC },
    { "/dev/null", false, true, 0 },      { "/dev/null", true, true, 0 },
  };
  for (const auto& c : kCases)
  {
    for (const Writer& w : kWriters)
    {
      const std::string what = std::string(w.what) + " to " + c.device + (c.throughLink ? " through a link" : "");
      ScratchFolder folder("device");
      const std::string link = folder / "device.fxp";
      if (c.throughLink)
      {
        ASSERT_EQ(symlink(c.device, link.c_str()), 0);
      }
      errno = 0;
      const bool saved = Write(w, c.throughLink ? link : c.device);
      const int error = errno;
      EXPECT_EQ(saved, c.saved) << what;
      EXPECT_EQ(saved ? 0 : error, c.error) << what;
      EXPECT_TRUE(IsCharDevice(c.device)) << what;
      EXPECT_EQ(IsLink(link), c.throughLink) << what;
      EXPECT_EQ(folder.Entries().size(), c.throughLink ? 1u : 0u) << what;
    }
  }
#endif
}

// A save through a descriptor's link reaches the file the descriptor has
// open, however long its path, and no file a shorter spelling of that path
// names; a pipe's link, which names no path, takes the bytes in place.
TEST(PresetWrites, DescriptorLinkReachesItsFile)
{
#ifdef _WIN32
  GTEST_SKIP() << "uses the POSIX descriptor links of /proc/self/fd";
#else
  struct stat proc;
  ASSERT_EQ(stat("/proc/self/fd", &proc), 0) << "this system lacks /proc/self/fd";
  ExtrasPlug plug(1, false, 4);
  const std::vector<unsigned char> expected = MakeProgramFile(&plug);
  auto save = [&plug](const std::string& path) {
    const WDL_String s(path.c_str());
    return plug.WriteProgramFile(&s);
  };
  ScratchFolder folder("fd");
  // Longer than the 64 bytes a /proc link reports as its size.
  const std::string name = "preset-" + std::string(70, 'x') + ".fxp";
  std::set<std::string> entries;
  for (size_t n = 1; n <= name.size(); ++n)
  {
    WriteFileBytes(folder / name.substr(0, n).c_str(), kOld);
    entries.insert(name.substr(0, n));
  }
  const int fd = open((folder / name.c_str()).c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(save("/proc/self/fd/" + std::to_string(fd)));
  close(fd);
  EXPECT_EQ(ReadFileBytes(folder / name.c_str()), expected);
  for (size_t n = 1; n < name.size(); ++n) EXPECT_EQ(ReadFileBytes(folder / name.substr(0, n).c_str()), kOld) << n;
  EXPECT_EQ(folder.Entries(), entries);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::vector<unsigned char> got;
  std::thread reader([&] {
    unsigned char buf[4096];
    for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) got.insert(got.end(), buf, buf + n);
  });
  EXPECT_TRUE(save("/proc/self/fd/" + std::to_string(ends[1])));
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(got, expected);
#endif
}

// A save through the link of a descriptor open on a file writes that very
// file, which the caller then reads through the same descriptor: it keeps its
// name and inode and holds the preset alone, also where it held more bytes.
TEST(PresetWrites, DescriptorReadsBackWhatWasSaved)
{
#ifdef _WIN32
  GTEST_SKIP() << "uses the POSIX descriptor links of /proc/self/fd and /dev/fd";
#else
  ExtrasPlug plug(1, false, 4);
  const std::vector<unsigned char> expected = MakeProgramFile(&plug);
  std::vector<unsigned char> longer = expected;
  longer.insert(longer.end(), 100, 'x');
  const struct { const char* links; const std::vector<unsigned char>& old; } kCases[] = {
    { "/proc/self/fd/", kOld },
    { "/proc/self/fd/", longer },
    { "/dev/fd/", kOld },
    { "/dev/fd/", longer },
  };
  for (const auto& c : kCases)
  {
    const std::string what = std::string(c.links) + ", " + std::to_string(c.old.size()) + " bytes before";
    ScratchFolder folder("fd_read_back");
    const std::string path = folder / "p.fxp";
    WriteFileBytes(path, c.old);
    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0) << what;
    const std::string link = c.links + std::to_string(fd);
    struct stat before, reached;
    ASSERT_EQ(fstat(fd, &before), 0) << what;
    ASSERT_TRUE(stat(link.c_str(), &reached) == 0 && reached.st_dev == before.st_dev &&
                reached.st_ino == before.st_ino)
      << what << ": the link does not reach the descriptor's file on this system";

    const WDL_String s(link.c_str());
    EXPECT_TRUE(plug.WriteProgramFile(&s)) << what;

    struct stat after, named;
    ASSERT_EQ(fstat(fd, &after), 0) << what;
    EXPECT_EQ(after.st_nlink, 1u) << what << ": the descriptor's file lost its name";
    EXPECT_EQ(after.st_size, (off_t) expected.size()) << what;
    EXPECT_TRUE(stat(path.c_str(), &named) == 0 && named.st_dev == before.st_dev && named.st_ino == before.st_ino)
      << what << ": the name is on another file now";
    std::vector<unsigned char> got(expected.size() + 200);
    const ssize_t n = pread(fd, got.data(), got.size(), 0);
    got.resize(n < 0 ? 0 : (size_t) n);
    EXPECT_EQ(got, expected) << what;
    close(fd);
    EXPECT_EQ(folder.Entries(), std::set<std::string> { "p.fxp" }) << what;
  }
#endif
}

// A save into a pipe or FIFO whose reader is gone fails with EPIPE and leaves
// the process alive with SIGPIPE at its default action: the signal that write
// raised is taken, one pending before stays pending, and the thread's signal
// mask is as it was.
TEST(PresetWrites, GoneReaderFailsWithoutSignal)
{
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no SIGPIPE";
#else
  struct stat proc;
  ASSERT_EQ(stat("/proc/self/fd", &proc), 0) << "this system lacks /proc/self/fd";
  const struct { const char* what; bool fifo; bool blocked; bool pending; } kCases[] = {
    { "pipe", false, false, false },
    { "pipe, SIGPIPE blocked", false, true, false },
    { "pipe, SIGPIPE blocked and pending", false, true, true },
    { "FIFO", true, false, false },
  };
  for (const auto& c : kCases)
  {
    ScratchFolder folder("gone_reader");
    const std::string fifo = folder / "p.fxp";
    if (c.fifo)
    {
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    const int result = InChild([&] {
      alarm(10);
      std::signal(SIGPIPE, SIG_DFL);
      // Another blocked signal too, so only the mask as it was passes.
      sigset_t mask;
      if (pthread_sigmask(SIG_SETMASK, nullptr, &mask) != 0) return 10;
      sigaddset(&mask, SIGUSR1);
      if (c.blocked)
        sigaddset(&mask, SIGPIPE);
      else
        sigdelset(&mask, SIGPIPE);
      if (pthread_sigmask(SIG_SETMASK, &mask, nullptr) != 0) return 10;
      if (c.pending && raise(SIGPIPE) != 0) return 10;

      bool saved = true;
      int error = 0;
      if (c.fifo)
      {
        // The reader takes one byte and goes while the save waits on the
        // full FIFO.
        std::thread reader([&] {
          const int fd = open(fifo.c_str(), O_RDONLY);
          unsigned char b;
          if (fd >= 0 && read(fd, &b, 1) >= 0) close(fd);
        });
        const std::vector<unsigned char> big((size_t) 4 << 20, 'x');
        errno = 0;
        saved = WriteWholeFile(fifo.c_str(), big.data(), big.size());
        error = errno;
        reader.join();
      }
      else
      {
        int ends[2];
        if (pipe(ends) != 0) return 10;
        close(ends[0]);
        ExtrasPlug plug(1, false, 4);
        const WDL_String path(("/proc/self/fd/" + std::to_string(ends[1])).c_str());
        errno = 0;
        saved = plug.WriteProgramFile(&path);
        error = errno;
      }
      if (saved) return 1;
      if (error != EPIPE) return 2;
      sigset_t after, pending;
      if (pthread_sigmask(SIG_SETMASK, nullptr, &after) != 0 || !SameSignals(after, mask)) return 3;
      if (sigpending(&pending) != 0 || (sigismember(&pending, SIGPIPE) == 1) != c.pending) return 4;
      return 0;
    });
    EXPECT_NE(result, 100 + SIGPIPE) << c.what << ": SIGPIPE ended the process";
    EXPECT_EQ(result, 0) << c.what << ": 1 saved, 2 another reason than EPIPE, 3 signal mask changed, 4 SIGPIPE "
                         << (c.pending ? "no longer" : "left") << " pending, 10 no setup, 100+ the signal that ended it";
  }
#endif
}

// A save reaches what the path names and keeps the path as it was: a file
// (and its mode), a link (also a dangling or relative one), a FIFO.
TEST(PresetWrites, EveryKindOfTargetIsWrittenWhole)
{
  ExtrasPlug plug(1, false, 4);
  const std::vector<unsigned char> expected = MakeProgramFile(&plug);
  auto save = [&plug](const std::string& path) {
    const WDL_String s(path.c_str());
    return plug.WriteProgramFile(&s);
  };

  std::vector<std::pair<const char*, std::string>> kCases = { { "new file", "" }, { "regular file", "file" } };
#ifdef _WIN32
  std::printf("skipped on Windows: the mode, link and FIFO cases\n");
#else
  kCases.insert(kCases.end(), { { "link to a file", "link" },
                                { "dangling link", "dangling" },
                                { "relative link into another folder", "relative" },
                                { "FIFO", "fifo" } });
#endif
  for (const auto& [what, setup] : kCases)
  {
    ScratchFolder folder("targets");
    const std::string path = folder / "p.fxp";
    std::string target = path;
    std::set<std::string> entries { "p.fxp" };
    if (setup == "file") WriteFileBytes(path, kOld);
#ifndef _WIN32
    if (setup == "file")
    {
      ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    }
    if (setup == "link" || setup == "dangling")
    {
      target = folder / "t.fxp";
      if (setup == "link") WriteFileBytes(target, kOld);
      ASSERT_EQ(symlink("t.fxp", path.c_str()), 0);
      entries.insert("t.fxp");
    }
    if (setup == "relative")
    {
      ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
      target = folder / "sub/t.fxp";
      WriteFileBytes(target, kOld);
      ASSERT_EQ(symlink("sub/t.fxp", path.c_str()), 0);
      entries.insert("sub");
    }
    if (setup == "fifo")
    {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      std::vector<unsigned char> got;
      std::thread reader([&] { got = ReadFileBytes(path); });
      EXPECT_TRUE(save(path)) << what;
      reader.join();
      EXPECT_EQ(got, expected) << what;
      struct stat st;
      EXPECT_TRUE(stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << what;
      EXPECT_EQ(folder.Entries(), entries) << what;
      continue;
    }
#endif
    EXPECT_TRUE(save(path)) << what;
    EXPECT_EQ(ReadFileBytes(target), expected) << what;
    EXPECT_EQ(folder.Entries(), entries) << what;
#ifndef _WIN32
    EXPECT_EQ(target != path, IsLink(path)) << what;
    if (setup == "file")
    {
      struct stat st;
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u) << what;
    }
#endif
  }
}

#ifdef _WIN32
// A file that is read-only, or that another program holds open, keeps its
// bytes, and no temporary file is left behind.
TEST(PresetWrites, RefusedReplaceKeepsTheOldFile)
{
  for (bool readOnly : { true, false })
  {
    const char* what = readOnly ? "read-only file" : "file held open";
    ScratchFolder folder("refused");
    const std::string path = folder / "p.fxp";
    WriteFileBytes(path, kOld);
    HANDLE held = INVALID_HANDLE_VALUE;
    if (readOnly)
    {
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    else
    {
      held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    for (const Writer& w : kWriters)
    {
      EXPECT_FALSE(Write(w, path)) << what << ", " << w.what;
      EXPECT_EQ(ReadFileBytes(path), kOld) << what << ", " << w.what;
      EXPECT_EQ(folder.Entries(), std::set<std::string> { "p.fxp" }) << what << ", " << w.what;
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}
#endif

// A folder is neither written nor read, and says so.
TEST(PresetWrites, FolderIsRefused)
{
  ScratchFolder folder("folder_target");
  const std::string path = folder / "presets.fxp";
  std::filesystem::create_directory(path);
  for (const Writer& w : kWriters)
  {
    errno = 0;
    const bool saved = Write(w, path);
    const int error = errno;
    EXPECT_FALSE(saved) << w.what;
    EXPECT_EQ(error, EISDIR) << w.what;
    EXPECT_TRUE(std::filesystem::is_directory(path)) << w.what;
  }
  EXPECT_EQ(folder.Entries(), std::set<std::string> { "presets.fxp" });
}

// Only regular files are read: a folder, a device and a FIFO without a
// writer are refused at once, with the reason in errno.
TEST(PresetReads, OnlyRegularFilesAreRead)
{
  ScratchFolder folder("read_kinds");
  std::vector<std::pair<std::string, int>> kCases = { { folder / "sub", EISDIR } };
  std::filesystem::create_directory(folder / "sub");
#ifdef _WIN32
  std::printf("skipped on Windows: the device and FIFO cases\n");
#else
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  kCases.push_back({ folder / "fifo", EINVAL });
  kCases.push_back({ "/dev/zero", EINVAL });
#endif
  ExtrasPlug plug(1, false, 4);
  for (const auto& c : kCases)
  {
    auto read = [&]() {
      const WDL_String path(c.first.c_str());
      std::vector<unsigned char> bytes = { 1 };
      errno = 0;
      const bool whole = ReadWholeFile(c.first.c_str(), &bytes);
      const int error = errno;
      const bool program = plug.ReadProgramFile(&path), bank = plug.ReadBankFile(&path);
      return whole || program || bank || !bytes.empty() ? 1 : error == c.second ? 0 : 2;
    };
#ifdef _WIN32
    EXPECT_EQ(read(), 0) << c.first << ": 1 read, 2 another reason";
#else
    // In a child that an alarm ends, so a read that waits fails the test.
    EXPECT_EQ(InChild([&] {
      alarm(10);
      return read();
    }),
              0)
      << c.first << ": 1 read, 2 another reason, " << 100 + SIGALRM << " waited";
#endif
  }
  EXPECT_EQ(plug.mCalls, std::vector<std::string> {});
}

// Files up to 64 MiB are read; a larger one is refused with EFBIG.
TEST(PresetReads, SizeIsCapped)
{
  ScratchFolder folder("read_size");
  const std::string path = folder / "big.fxb";
  WriteFileBytes(path, {});
  const struct { size_t size; bool read; } kCases[] = { { kMaxWholeFileSize, true }, { kMaxWholeFileSize + 1, false } };
  for (const auto& c : kCases)
  {
    std::filesystem::resize_file(path, c.size);
    std::vector<unsigned char> bytes;
    errno = 0;
    const bool read = ReadWholeFile(path.c_str(), &bytes);
    const int error = errno;
    EXPECT_EQ(read, c.read) << c.size;
    EXPECT_EQ(bytes.size(), c.read ? c.size : 0) << c.size;
    EXPECT_EQ(read ? 0 : error, c.read ? 0 : EFBIG) << c.size;
  }
}
