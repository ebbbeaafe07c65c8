#include "tools/orvandel/OutputFile.h"

#include "framework/PosixFile.h"
#include "tools/orvandel/ToolError.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Copies the rest of `in` to `out`; 0, or the errno of the failure.
int CopyAll(int in, int out)
{
  char buf[65536];
  for (;;)
  {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!WriteAll(out, buf, static_cast<size_t>(n))) return errno;
  }
}

// What a SIGINT, SIGTERM or SIGHUP undoes before the process dies, one entry per
// output file: its temporary file to remove; once it is in place and until
// the commit is settled, its backup to rename back onto it, or for a new
// file the file itself to remove. Fixed buffers, so that the handler only
// reads memory and calls unlink and rename.
struct Undo
{
  volatile sig_atomic_t used;
  char path[PATH_MAX + 8];  // a temporary name with ".old" appended fits
  char restore[PATH_MAX];   // empty: remove path
};
Undo gUndo[8];

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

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
    rename(u.path, u.restore);
  else
    unlink(u.path);
}

// Call with interrupts held. False when a path does not fit.
bool SetUndo(int entry, const std::string& path, const std::string& restore)
{
  Undo& u = gUndo[entry];
  if (path.size() >= sizeof u.path || restore.size() >= sizeof u.restore) return false;
  u.used = 0;
  std::memcpy(u.path, path.c_str(), path.size() + 1);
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
// an ignored or otherwise handled signal is left as it is.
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
}

// Turns SIGPIPE into a failed write (EPIPE) while a FIFO or device is
// written, so that a reader that goes away is reported and what the commit
// had already replaced is put back.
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

} // namespace

int (*OutputFile::sMakeHardLink)(const char*, const char*) = link;

OutputFile::OutputFile(const std::string& path) : mPath(path)
{
  if (path.empty()) throw ToolError("an output file name is empty");
  bool throughLink = false;
  mTarget = FollowLinks(path, &throughLink);
  struct stat st;
  mode_t mode = 0644;
  if (stat(mTarget.c_str(), &st) == 0)
  {
    if (S_ISDIR(st.st_mode)) throw ToolError("cannot write '" + path + "': it is a folder");
    mInPlace = !S_ISREG(st.st_mode) || throughLink;
    mode = st.st_mode & 07777;
    struct stat out;
    mStandardOutput = fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino;
  }
  // Names of a fixed length, so that any name the target may have fits.
  std::string pattern;
  if (mInPlace)
  {
    const char* tmp = std::getenv("TMPDIR");
    pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvandel-XXXXXX";
  }
  else
  {
    pattern = FolderOf(mTarget) + ".orvandel-XXXXXX";
  }
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  CatchInterrupts();
  const InterruptsHeld held;
  for (int i = 0; i < static_cast<int>(std::size(gUndo)) && mUndo < 0; ++i)
    if (!gUndo[i].used) mUndo = i;
  if (mUndo < 0) throw ToolError("cannot write '" + path + "': too many output files");
  const int fd = mkstemp(name.data());
  if (fd < 0) throw ToolError("cannot write '" + path + "': " + std::strerror(errno));
  mTemporary = name.data();
  if (!mInPlace) fchmod(fd, mode);
  close(fd);
  // The entry takes the temporary name and later, for a rename, the target.
  if ((!mInPlace && mTarget.size() >= sizeof gUndo[0].restore) || !SetUndo(mUndo, mTemporary, std::string()))
  {
    unlink(mTemporary.c_str());
    mUndo = -1;
    Fail(ENAMETOOLONG);
  }
}

OutputFile::~OutputFile()
{
  if (mUndo < 0) return;
  const InterruptsHeld held;
  RunUndo(gUndo[mUndo]);  // the temporary file
  ReleaseUndo(&mUndo);
}

void OutputFile::Fail(int errnoValue) const
{
  throw ToolError("cannot write '" + mPath + "': " + Reason(errnoValue));
}

// Copies the temporary file into the target, which stays the same file.
void OutputFile::WriteThrough() const
{
  const PipeSignalIgnored pipeSignal;
  const int in = open(mTemporary.c_str(), O_RDONLY);
  if (in < 0) Fail(errno);
  // O_TRUNC matters only for a regular file reached through its descriptor's
  // link (one deleted, say); FIFOs and devices ignore it.
  const int out = open(mTarget.c_str(), O_WRONLY | O_TRUNC);
  if (out < 0)
  {
    const int e = errno;
    close(in);
    Fail(e);
  }
  int failure = CopyAll(in, out);
  close(in);
  if (close(out) != 0 && !failure) failure = errno;
  if (failure) Fail(failure);
}

// Keeps the existing target under a backup name: a hard link, or a copy with
// its owner and mode where no link can be made. Throws, leaving no backup,
// when neither works.
std::string OutputFile::KeepBackup() const
{
  const std::string name = mTemporary + ".old";
  if (sMakeHardLink(mTarget.c_str(), name.c_str()) == 0) return name;
  const int in = open(mTarget.c_str(), O_RDONLY);
  if (in < 0) Fail(errno);
  struct stat st;
  int failure = fstat(in, &st) == 0 ? 0 : errno;
  const int out = failure ? -1 : open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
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
    if (out >= 0) unlink(name.c_str());
    Fail(failure);
  }
  return name;
}

// Renames the temporary file onto the target. Until the commit is settled
// the entry says how to undo that: the backup renamed back onto the target,
// or a new target removed.
void OutputFile::PutInPlace()
{
  const InterruptsHeld held;
  const std::string backup = access(mTarget.c_str(), F_OK) == 0 ? KeepBackup() : std::string();
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
  {
    const int e = errno;
    if (!backup.empty()) unlink(backup.c_str());
    Fail(e);
  }
  if (backup.empty())
    SetUndo(mUndo, mTarget, std::string());
  else
    SetUndo(mUndo, backup, mTarget);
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
    if (u.restore[0]) unlink(u.path);  // the backup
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
      const bool same = n.exists ? (o.exists && o.st.st_dev == n.st.st_dev && o.st.st_ino == n.st.st_ino)
                                 : (!o.exists && n.folderKnown && o.folderKnown && o.st.st_dev == n.st.st_dev &&
                                    o.st.st_ino == n.st.st_ino && o.name == n.name);
      if (same)
        throw ToolError("'" + out + "' is the same file as the " + (i < nInputs ? "input" : "output") + " '" +
                        o.path + "'; nothing was written");
    }
    seen.push_back(n);
  }
}
