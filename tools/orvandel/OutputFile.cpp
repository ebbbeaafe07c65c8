#include "tools/orvandel/OutputFile.h"

#include "framework/PosixFile.h"
#include "tools/orvandel/ToolError.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <unistd.h>

namespace {

std::string Reason(int errnoValue)
{
  return errnoValue ? std::strerror(errnoValue) : "the write failed";
}

// The path a write through `path` reaches, links followed; *throughLink
// tells that the file is reachable only through that link.
std::string FollowLinks(const std::string& path, bool* throughLink = nullptr)
{
  std::string target;
  if (!::FollowLinks(path, &target, throughLink))
    throw ToolError("cannot write '" + path + "': " + std::strerror(errno));
  return target;
}

// Copies the rest of `in` to `out`, or with an offset into `out` from there
// on (pwrite); 0, or the errno of the failure.
int CopyAll(int in, int out, off_t offset = -1)
{
  char buf[65536];
  for (;;)
  {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (offset < 0)
    {
      if (!WriteAll(out, buf, static_cast<size_t>(n))) return errno;
      continue;
    }
    for (ssize_t done = 0; done < n;)
    {
      const ssize_t w = pwrite(out, buf + done, static_cast<size_t>(n - done), offset);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      if (w == 0) return ENOSPC;
      done += w;
      offset += w;
    }
  }
}

// What a SIGINT, SIGTERM, SIGHUP or SIGPIPE undoes before the process dies,
// one entry per output file: its temporary file to remove; once it is in
// place and until the commit is settled, its backup to rename back onto it,
// or for a new file the file itself to remove. Names are taken in the
// folder the output holds open, wherever it went. Fixed buffers, so that
// the handler only reads memory and calls unlinkat and renameat.
struct Undo
{
  volatile sig_atomic_t used;
  int folder;
  char name[NAME_MAX + 1];     // a temporary or backup name, or the target's
  char restore[NAME_MAX + 1];  // empty: remove name
};
Undo gUndo[8];

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Holds the interrupts back while the files and their entries change.
class InterruptsHeld
{
public:
  InterruptsHeld()
  {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kInterrupts)
      sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &mOld);
  }
  ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &mOld, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
  sigset_t mOld;
};

void RunUndo(const Undo& u)
{
  if (!u.used) return;
  if (u.restore[0])
    renameat(u.folder, u.name, u.folder, u.restore);
  else
    unlinkat(u.folder, u.name, 0);
}

// Call with interrupts held. False when a name does not fit.
bool SetUndo(int entry, int folder, const std::string& name, const std::string& restore)
{
  Undo& u = gUndo[entry];
  if (name.size() >= sizeof u.name || restore.size() >= sizeof u.restore) return false;
  u.used = 0;
  u.folder = folder;
  std::memcpy(u.name, name.c_str(), name.size() + 1);
  std::memcpy(u.restore, restore.c_str(), restore.size() + 1);
  u.used = 1;
  return true;
}

// Call with interrupts held.
void ReleaseUndo(int* entry)
{
  gUndo[*entry].used = 0;
  *entry = -1;
}

extern "C" void OnInterrupt(int signalNumber)
{
  for (int i = static_cast<int>(std::size(gUndo)) - 1; i >= 0; --i)
    RunUndo(gUndo[i]);
  // Die of the signal, as without this handler.
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Sends the interrupts to OnInterrupt where they have their default action;
// an ignored or otherwise handled signal is left as it is. A SIGPIPE comes
// from a reader of the messages that went away: the run fails as it would
// by SIGPIPE, less what it left behind. A file size limit (SIGXFSZ) fails
// the write that passes it, with a message, instead of killing the process.
void CatchInterrupts()
{
  for (const int s : kInterrupts)
  {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int t : kInterrupts)
      sigaddset(&action.sa_mask, t);
    sigaction(s, &action, nullptr);
  }
  struct sigaction old {};
  if (sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
  {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
  }
}

// Turns SIGPIPE into a failed write (EPIPE) while a FIFO, pipe, socket or
// device is written, so that a reader that goes away is reported and what
// the commit had already replaced is put back.
class PipeSignalIgnored
{
public:
  PipeSignalIgnored()
  {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    mChanged = sigaction(SIGPIPE, &ignore, &mOld) == 0;
  }
  ~PipeSignalIgnored()
  {
    if (mChanged) sigaction(SIGPIPE, &mOld, nullptr);
  }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

private:
  struct sigaction mOld {};
  bool mChanged = false;
};

// The folder part of a path, with its separator ("" for a bare name).
std::string FolderOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether descriptor fd writes the file st describes.
bool Writes(int fd, const struct stat& st)
{
  struct stat own;
  return fstat(fd, &own) == 0 && SameFile(own, st);
}

// A folder held open for the *at calls; -1 with errno set.
int OpenFolder(const std::string& path)
{
#ifdef O_PATH
  return open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

// Makes a new file prefix + 6 characters in folder, mode 0600; returns its
// descriptor (-1 with errno set) and its name.
int MakeTemporary(int folder, const std::string& prefix, std::string* name)
{
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long sequence = 0;
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long x = (static_cast<unsigned long long>(now.tv_nsec) << 20) ^ static_cast<unsigned long long>(now.tv_sec) ^
                         (static_cast<unsigned long long>(getpid()) << 40) ^ (++sequence * 0x9E3779B97F4A7C15ull);
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    *name = prefix;
    for (int i = 0; i < 6; ++i)
    {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      *name += kLetters[x % (sizeof kLetters - 1)];
    }
    const int fd = openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

} // namespace

int (*OutputFile::sMakeHardLink)(int, const char*, const char*) = [](int folder, const char* existing,
                                                                     const char* backup) {
  return linkat(folder, existing, folder, backup, 0);
};

OutputFile::OutputFile(const std::string& path) : mPath(path)
{
  if (path.empty()) throw ToolError("an output file name is empty");
  CatchInterrupts();
  bool throughLink = false;
  mTarget = FollowLinks(path, &throughLink);
  struct stat st;
  mode_t mode = 0644;
  const bool exists = stat(mTarget.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) Fail(errno);
  if (exists)
  {
    if (S_ISDIR(st.st_mode)) throw ToolError("cannot write '" + path + "': it is a folder");
    mInPlace = !S_ISREG(st.st_mode) || throughLink;
    mode = st.st_mode & 07777;
    mCharacterDevice = S_ISCHR(st.st_mode);
    mStandardOutput = Writes(STDOUT_FILENO, st);
    mStandardError = Writes(STDERR_FILENO, st);
  }
  try
  {
    if (throughLink)
    {
      // Our own descriptor is written as it is: any file it has open,
      // sockets included, and only where it was opened for writing.
      const int own = OwnDescriptor(mTarget);
      if (own >= 0)
      {
        const int flags = fcntl(own, F_GETFL);
        if (flags < 0) Fail(errno);
        if ((flags & O_ACCMODE) == O_RDONLY) Fail(EBADF);
        mDescriptor = fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (mDescriptor < 0) Fail(errno);
      }
      else if (exists && S_ISSOCK(st.st_mode))
      {
        Fail(ENXIO);  // another process's socket cannot be opened
      }
    }
    if (mInPlace)
    {
      const char* tmp = std::getenv("TMPDIR");
      mFolderPath = tmp && *tmp ? tmp : "/tmp";
    }
    else
    {
      mFolderPath = FolderOf(mTarget);
      mName = mTarget.substr(mFolderPath.size());
      if (mName.size() > NAME_MAX) Fail(ENAMETOOLONG);
    }
    mFolder = OpenFolder(mFolderPath.empty() ? "." : mFolderPath);
    if (mFolder < 0) Fail(errno);

    const InterruptsHeld held;
    for (int i = 0; i < static_cast<int>(std::size(gUndo)) && mUndo < 0; ++i)
      if (!gUndo[i].used) mUndo = i;
    if (mUndo < 0) throw ToolError("cannot write '" + path + "': too many output files");
    // Names of a fixed length, so that any name the target may have fits.
    const int fd = MakeTemporary(mFolder, mInPlace ? "orvandel-" : ".orvandel-", &mTemporary);
    if (fd < 0)
    {
      mUndo = -1;
      Fail(errno);
    }
    if (!mInPlace) fchmod(fd, mode);
    close(fd);
    SetUndo(mUndo, mFolder, mTemporary, std::string());
  }
  catch (...)
  {
    if (mFolder >= 0) close(mFolder);
    if (mDescriptor >= 0) close(mDescriptor);
    throw;
  }
}

OutputFile::~OutputFile()
{
  if (mUndo >= 0)
  {
    const InterruptsHeld held;
    RunUndo(gUndo[mUndo]);  // the temporary file
    ReleaseUndo(&mUndo);
  }
  if (mFolder >= 0) close(mFolder);
  if (mDescriptor >= 0) close(mDescriptor);
}

std::string OutputFile::TemporaryPath() const
{
  return mFolderPath.empty() || mFolderPath.back() == '/' ? mFolderPath + mTemporary : mFolderPath + "/" + mTemporary;
}

int OutputFile::OpenTemporary() const
{
  return openat(mFolder, mTemporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

void OutputFile::Fail(int errnoValue) const
{
  throw ToolError("cannot write '" + mPath + "': " + Reason(errnoValue));
}

// Copies the temporary file into the target, which stays the same file.
void OutputFile::WriteThrough() const
{
  const PipeSignalIgnored pipeSignal;
  const int in = openat(mFolder, mTemporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail(errno);
  int failure = 0;
  struct stat st;
  if (mDescriptor >= 0 && fstat(mDescriptor, &st) == 0 && S_ISREG(st.st_mode))
  {
    // The descriptor's file receives the output alone, from its start; the
    // descriptor's own position does not move.
    failure = ftruncate(mDescriptor, 0) == 0 ? CopyAll(in, mDescriptor, 0) : errno;
  }
  else if (mDescriptor >= 0)
  {
    failure = CopyAll(in, mDescriptor);
  }
  else
  {
    // O_TRUNC matters only for a regular file reached through a descriptor's
    // link of another process; FIFOs and devices ignore it.
    const int out = open(mTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    failure = out < 0 ? errno : CopyAll(in, out);
    if (out >= 0 && close(out) != 0 && !failure) failure = errno;
  }
  close(in);
  if (failure) Fail(failure);
}

// Keeps the existing target under a backup name: a hard link, or a copy with
// its owner and mode where no link can be made. Throws, leaving no backup,
// when neither works.
std::string OutputFile::KeepBackup() const
{
  const std::string name = mTemporary + ".old";
  if (sMakeHardLink(mFolder, mName.c_str(), name.c_str()) == 0) return name;
  const int in = openat(mFolder, mName.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail(errno);
  struct stat st;
  int failure = fstat(in, &st) == 0 ? 0 : errno;
  const int out = failure ? -1 : openat(mFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (!failure && out < 0) failure = errno;
  if (!failure) failure = CopyAll(in, out);
  if (!failure && fchown(out, st.st_uid, st.st_gid) != 0)
  {
    // Only a privileged process can give the copy another owner.
  }
  if (!failure && fchmod(out, st.st_mode & 07777) != 0) failure = errno;
  close(in);
  if (out >= 0 && close(out) != 0 && !failure) failure = errno;
  if (failure)
  {
    if (out >= 0) unlinkat(mFolder, name.c_str(), 0);
    Fail(failure);
  }
  return name;
}

// Renames the temporary file onto the target, in the folder held since the
// start, which must still be the one the path names. Until the commit is
// settled the entry says how to undo that: the backup renamed back onto the
// target, or a new target removed.
void OutputFile::PutInPlace()
{
  const InterruptsHeld held;
  struct stat named, own;
  if (stat(mFolderPath.empty() ? "." : mFolderPath.c_str(), &named) != 0) Fail(errno);
  if (fstat(mFolder, &own) != 0) Fail(errno);
  if (!SameFile(named, own)) throw ToolError("cannot write '" + mPath + "': its folder was moved during the run");
  struct stat existing;
  const bool exists = fstatat(mFolder, mName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  const std::string backup = exists ? KeepBackup() : std::string();
  if (renameat(mFolder, mTemporary.c_str(), mFolder, mName.c_str()) != 0)
  {
    const int e = errno;
    if (!backup.empty()) unlinkat(mFolder, backup.c_str(), 0);
    Fail(e);
  }
  if (backup.empty())
    SetUndo(mUndo, mFolder, mName, std::string());
  else
    SetUndo(mUndo, mFolder, backup, mName);
}

void OutputFile::CommitAll(const std::vector<OutputFile*>& outputs)
{
  std::vector<OutputFile*> placed;
  placed.reserve(outputs.size());
  try
  {
    // Files replaced by a rename first: they can be put back. Devices and
    // FIFOs last, since what they took cannot be.
    for (OutputFile* f : outputs)
    {
      if (f->mInPlace) continue;
      f->PutInPlace();
      placed.push_back(f);
    }
    for (OutputFile* f : outputs)
      if (f->mInPlace) f->WriteThrough();
  }
  catch (...)
  {
    const InterruptsHeld held;
    for (auto f = placed.rbegin(); f != placed.rend(); ++f)
    {
      RunUndo(gUndo[(*f)->mUndo]);
      ReleaseUndo(&(*f)->mUndo);
    }
    throw;
  }
  const InterruptsHeld held;
  for (OutputFile* f : placed)
  {
    const Undo& u = gUndo[f->mUndo];
    if (u.restore[0]) unlinkat(u.folder, u.name, 0);  // the backup
    ReleaseUndo(&f->mUndo);
  }
}

void OutputFile::CheckDistinct(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs)
{
  // A file is known by its device and inode; one that does not exist yet by
  // the device and inode of the folder it would be made in, and its name
  // there. The kernel resolves the folder as it would for the write, links,
  // "." and ".." and mounts included.
  struct Named
  {
    std::string path;
    bool exists;
    bool folderKnown;
    struct stat st;  // the file's, or else its folder's
    std::string name;
  };
  auto identify = [](const std::string& path) {
    Named n{path, false, false, {}, {}};
    n.exists = stat(path.c_str(), &n.st) == 0;
    if (n.exists) return n;
    std::string target;
    if (!::FollowLinks(path, &target)) return n;
    const std::string folder = FolderOf(target);
    n.name = target.substr(folder.size());
    n.folderKnown = !n.name.empty() && stat(folder.empty() ? "." : folder.c_str(), &n.st) == 0;
    return n;
  };
  std::vector<Named> seen;
  for (const std::string& in : inputs)
    if (!in.empty()) seen.push_back(identify(in));
  const size_t nInputs = seen.size();
  for (const std::string& out : outputs)
  {
    if (out.empty()) continue;
    const Named n = identify(out);
    // Devices such as /dev/null may well be named twice.
    if (n.exists && S_ISCHR(n.st.st_mode)) continue;
    for (size_t i = 0; i < seen.size(); ++i)
    {
      const Named& o = seen[i];
      const bool same = n.exists ? (o.exists && SameFile(o.st, n.st))
                                 : (!o.exists && n.folderKnown && o.folderKnown && SameFile(o.st, n.st) &&
                                    o.name == n.name);
      if (same)
        throw ToolError("'" + out + "' is the same file as the " + (i < nInputs ? "input" : "output") + " '" +
                        o.path + "'; nothing was written");
    }
    seen.push_back(n);
  }
}
