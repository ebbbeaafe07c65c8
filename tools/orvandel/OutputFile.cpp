#include "tools/orvandel/OutputFile.h"

#include "tools/orvandel/ToolError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

std::string Reason(int errnoValue)
{
  return errnoValue ? std::strerror(errnoValue) : "the write failed";
}

std::string Folder(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a write through `path` reaches: symbolic links followed, also a
// dangling last one (writing through it creates its target).
std::string FollowLinks(const std::string& path)
{
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops)
  {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return p;
    const std::string link(buf.data(), static_cast<size_t>(n));
    p = (link[0] == '/') ? link : Folder(p) + "/" + link;
  }
  throw ToolError("cannot write '" + path + "': " + std::strerror(ELOOP));
}

// Writes all of [data, data + size) to fd; false with errno set on failure.
bool WriteAll(int fd, const char* data, size_t size)
{
  while (size > 0)
  {
    const ssize_t n = write(fd, data, size);
    if (n < 0)
    {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0)
    {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : mPath(path), mTarget(FollowLinks(path))
{
  if (path.empty()) throw ToolError("an output file name is empty");
  struct stat st;
  mode_t mode = 0644;
  if (stat(mTarget.c_str(), &st) == 0)
  {
    if (S_ISDIR(st.st_mode)) throw ToolError("cannot write '" + path + "': it is a folder");
    mInPlace = !S_ISREG(st.st_mode);
    mode = st.st_mode & 07777;
  }
  std::string pattern;
  if (mInPlace)
  {
    const char* tmp = std::getenv("TMPDIR");
    pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvandel-XXXXXX";
  }
  else
  {
    pattern = mTarget + ".tmp-XXXXXX";
  }
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw ToolError("cannot write '" + path + "': " + std::strerror(errno));
  mTemporary = name.data();
  if (!mInPlace) fchmod(fd, mode);
  close(fd);
}

OutputFile::~OutputFile()
{
  if (!mCommitted || mInPlace) std::remove(mTemporary.c_str());
}

void OutputFile::Fail(int errnoValue) const
{
  throw ToolError("cannot write '" + mPath + "': " + Reason(errnoValue));
}

void OutputFile::Write(const void* data, size_t size)
{
  const int fd = open(mTemporary.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) Fail(errno);
  if (!WriteAll(fd, static_cast<const char*>(data), size))
  {
    const int e = errno;
    close(fd);
    Fail(e);
  }
  if (close(fd) != 0) Fail(errno);
}

// Copies the temporary file into the target, which stays the same file.
void OutputFile::WriteThrough() const
{
  const int in = open(mTemporary.c_str(), O_RDONLY);
  if (in < 0) Fail(errno);
  const int out = open(mTarget.c_str(), O_WRONLY);
  if (out < 0)
  {
    const int e = errno;
    close(in);
    Fail(e);
  }
  char buf[65536];
  int failure = 0;
  for (;;)
  {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failure = errno;
    if (n <= 0) break;
    if (!WriteAll(out, buf, static_cast<size_t>(n)))
    {
      failure = errno;
      break;
    }
  }
  close(in);
  if (close(out) != 0 && !failure) failure = errno;
  if (failure) Fail(failure);
}

// Renames the temporary file onto the target; an existing target stays
// reachable under *backup (a hard link) until the command is done.
void OutputFile::PutInPlace(std::string* backup)
{
  backup->clear();
  if (access(mTarget.c_str(), F_OK) == 0)
  {
    const std::string name = mTemporary + ".old";
    if (link(mTarget.c_str(), name.c_str()) == 0) *backup = name;
  }
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
  {
    const int e = errno;
    if (!backup->empty()) unlink(backup->c_str());
    backup->clear();
    Fail(e);
  }
  mCommitted = true;
}

void OutputFile::CommitAll(const std::vector<OutputFile*>& outputs)
{
  struct Done
  {
    OutputFile* file;
    std::string backup;
  };
  std::vector<Done> done;
  auto undo = [&done] {
    for (Done& d : done)
    {
      if (!d.backup.empty())
        std::rename(d.backup.c_str(), d.file->mTarget.c_str());
      else
        unlink(d.file->mTarget.c_str());
      d.file->mCommitted = false;
    }
  };
  try
  {
    // Files replaced by a rename first: they can be put back. Devices and
    // FIFOs last, since what they took cannot be.
    for (OutputFile* f : outputs)
    {
      if (f->mInPlace) continue;
      done.push_back({f, std::string()});
      f->PutInPlace(&done.back().backup);
    }
    for (OutputFile* f : outputs)
    {
      if (!f->mInPlace) continue;
      f->WriteThrough();
      f->mCommitted = true;
    }
  }
  catch (...)
  {
    if (!done.empty() && !done.back().file->mCommitted) done.pop_back();
    undo();
    throw;
  }
  for (Done& d : done)
    if (!d.backup.empty()) unlink(d.backup.c_str());
}

void OutputFile::CheckDistinct(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs)
{
  // A file is known by its device and inode; one that does not exist yet by
  // its full path.
  struct Named
  {
    std::string path;
    bool exists;
    struct stat st;
    std::string full;
  };
  auto identify = [](const std::string& path) {
    Named n{path, false, {}, {}};
    n.exists = stat(path.c_str(), &n.st) == 0;
    if (!n.exists)
    {
      std::error_code error;
      n.full = std::filesystem::weakly_canonical(FollowLinks(path), error).string();
    }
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
                                 : (!o.exists && !n.full.empty() && o.full == n.full);
      if (same)
        throw ToolError("'" + out + "' is the same file as the " + (i < nInputs ? "input" : "output") + " '" +
                        o.path + "'; nothing was written");
    }
    seen.push_back(n);
  }
}
