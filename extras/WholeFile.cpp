#include "extras/WholeFile.h"

#include "framework/PosixFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
bool Refuse(int error)
{
  errno = error;
  return false;
}

// Name of a new temporary file in the folder of target (the path up to its
// last separator), distinct per process and per attempt.
std::string TemporaryName(const std::string& target, unsigned long pid)
{
  static std::atomic<unsigned> counter { 0 };
#ifdef _WIN32
  const size_t cut = target.find_last_of("/\\:");
#else
  const size_t cut = target.rfind('/');
#endif
  const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
  return folder + ".orv-preset-" + std::to_string(pid) + "-" + std::to_string(counter++) + ".tmp";
}

constexpr int kTemporaryAttempts = 100;

#ifdef _WIN32

int ErrnoOf(DWORD error)
{
  switch (error)
  {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EIO;
  }
}

bool Fail(DWORD error)
{
  return Refuse(ErrnoOf(error));
}

bool WriteAll(HANDLE h, const unsigned char* p, size_t size)
{
  while (size > 0)
  {
    const DWORD n = size > 0x40000000u ? 0x40000000u : (DWORD) size;
    DWORD written = 0;
    if (!WriteFile(h, p, n, &written, nullptr)) return false;
    if (written == 0)
    {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    p += written;
    size -= written;
  }
  return true;
}

// Writes, optionally flushes, and closes h; the last error is the first
// failure's.
bool WriteAndClose(HANDLE h, const unsigned char* p, size_t size, bool flush)
{
  bool ok = WriteAll(h, p, size) && (!flush || FlushFileBuffers(h));
  const DWORD error = GetLastError();
  if (!CloseHandle(h) && ok) return false;
  SetLastError(error);
  return ok;
}

// The file a write through path reaches: a symbolic link's final target.
bool FinalPath(const char* path, std::string* out)
{
  const HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char buf[MAX_PATH * 4];
  const DWORD n = GetFinalPathNameByHandleA(h, buf, sizeof(buf), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (n == 0 || n >= sizeof(buf))
  {
    SetLastError(n ? ERROR_FILENAME_EXCED_RANGE : error);
    return false;
  }
  out->assign(buf, n);
  return true;
}

// Type of an existing file (FILE_TYPE_DISK, _CHAR, _PIPE), or FILE_TYPE_UNKNOWN.
DWORD TypeOf(const std::string& path)
{
  const HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FILE_TYPE_UNKNOWN;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type;
}

bool ReadRegular(const char* path, std::vector<unsigned char>* out)
{
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Refuse(EISDIR);
  const HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
  LARGE_INTEGER size {};
  int failure = 0;
  if (GetFileType(h) != FILE_TYPE_DISK)
    failure = EINVAL;
  else if (!GetFileSizeEx(h, &size))
    failure = ErrnoOf(GetLastError());
  else if (size.QuadPart < 0 || (unsigned long long) size.QuadPart > kMaxWholeFileSize)
    failure = EFBIG;
  if (!failure)
  {
    out->resize((size_t) size.QuadPart);
    size_t got = 0;
    DWORD n = 1;
    while (got < out->size() && n > 0)
    {
      if (!ReadFile(h, out->data() + got, (DWORD) (out->size() - got), &n, nullptr))
        failure = ErrnoOf(GetLastError());
      got += n;
    }
    out->resize(got);
  }
  CloseHandle(h);
  return !failure || Refuse(failure);
}

bool Save(const char* path, const unsigned char* bytes, size_t size)
{
  std::string target = path;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES)
  {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Refuse(EISDIR);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !FinalPath(path, &target)) return Fail(GetLastError());
  }
  // Only a file the caller may write is replaced.
  const DWORD targetAttributes = GetFileAttributesA(target.c_str());
  if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY))
    return Refuse(EACCES);
  const DWORD type = TypeOf(target);
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE)
  {
    // A device or pipe takes the bytes in place.
    const HANDLE h = CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    return WriteAndClose(h, bytes, size, false) || Fail(GetLastError());
  }

  std::string temporary;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryAttempts && h == INVALID_HANDLE_VALUE; ++attempt)
  {
    temporary = TemporaryName(target, GetCurrentProcessId());
    h = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
  if (WriteAndClose(h, bytes, size, true) &&
      MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD error = GetLastError();
  DeleteFileA(temporary.c_str());
  return Fail(error);
}

#else

// Writes, optionally syncs, and closes fd; errno is the first failure's. A
// file system that cannot sync (EINVAL, ENOTSUP) still takes the bytes.
bool WriteAndClose(int fd, const unsigned char* p, size_t size, bool sync)
{
  bool ok = WriteAll(fd, p, size) && (!sync || fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
  const int error = errno;
  if (close(fd) != 0 && ok) return false;
  errno = error;
  return ok;
}

// WriteAndClose for a file written in place, which may be a pipe or FIFO
// whose reader is gone: that fails with EPIPE without SIGPIPE reaching the
// host. The signal is blocked in this thread for the write, the one the write
// raised is taken, and the thread's mask is put back as it was; a SIGPIPE
// already pending stays pending.
bool WriteInPlace(int fd, const unsigned char* p, size_t size)
{
  sigset_t pipeOnly, saved, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  const int blocked = pthread_sigmask(SIG_BLOCK, &pipeOnly, &saved);
  if (blocked != 0)
  {
    close(fd);
    return Refuse(blocked);
  }
  const bool wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  const bool ok = WriteAndClose(fd, p, size, false);
  const int error = errno;
  if (!ok && error == EPIPE && !wasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1)
  {
    int taken = 0;
    sigwait(&pipeOnly, &taken);
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  errno = error;
  return ok;
}

// A new file, or one replacing a regular file of the given mode (mode < 0: a
// new file, made with the process's umask).
bool Replace(const std::string& target, int mode, const unsigned char* p, size_t size)
{
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt)
  {
    temporary = TemporaryName(target, (unsigned long) getpid());
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return false;
  bool ok = mode < 0 || fchmod(fd, (mode_t) mode) == 0;
  if (ok)
    ok = WriteAndClose(fd, p, size, true) && std::rename(temporary.c_str(), target.c_str()) == 0;
  else
    close(fd);
  if (ok) return true;
  const int error = errno;
  unlink(temporary.c_str());
  return Refuse(error);
}

int RefusalOf(const struct stat& st)
{
  return S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL;
}

bool ReadRegular(const char* path, std::vector<unsigned char>* out)
{
  // The type is known before the file is opened, so no device is opened;
  // O_NONBLOCK keeps a FIFO put there meanwhile from waiting for a writer.
  struct stat st;
  if (stat(path, &st) != 0) return false;
  if (RefusalOf(st)) return Refuse(RefusalOf(st));
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int failure = fstat(fd, &st) != 0 ? errno : RefusalOf(st);
  if (!failure && (unsigned long long) st.st_size > kMaxWholeFileSize) failure = EFBIG;
  if (!failure)
  {
    out->resize((size_t) st.st_size);
    size_t got = 0;
    while (got < out->size())
    {
      const ssize_t n = read(fd, out->data() + got, out->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failure = errno;
      if (n <= 0) break;
      got += (size_t) n;
    }
    out->resize(got);
  }
  close(fd);
  return !failure || Refuse(failure);
}

bool Save(const char* path, const unsigned char* bytes, size_t size)
{
  std::string target;
  bool throughLink = false;
  if (!FollowLinks(path, &target, &throughLink)) return false;
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT && Replace(target, -1, bytes, size);
  if (S_ISDIR(st.st_mode)) return Refuse(EISDIR);
  if (S_ISREG(st.st_mode) && !throughLink)
  {
    // Only a file the caller may write is replaced, as writing it in place
    // would have required.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return Replace(target, (int) (st.st_mode & 07777), bytes, size);
  }

  // A device or FIFO, or a file reachable only through a descriptor's link,
  // takes the bytes in place; a FIFO waits for its reader as any writer would.
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | (S_ISREG(st.st_mode) ? O_TRUNC : 0));
  return fd >= 0 && WriteInPlace(fd, bytes, size);
}

#endif
}  // namespace

bool ReadWholeFile(const char* path, std::vector<unsigned char>* out)
{
  out->clear();
  if (!path || !*path) return Refuse(ENOENT);
  if (ReadRegular(path, out)) return true;
  out->clear();
  return false;
}

bool WriteWholeFile(const char* path, const void* data, size_t size, bool text)
{
  if (!path || !*path) return Refuse(ENOENT);
  const unsigned char* bytes = (const unsigned char*) data;
#ifdef _WIN32
  // Text files carry CR LF here.
  std::string crlf;
  if (text)
  {
    for (size_t i = 0; i < size; ++i)
    {
      if (bytes[i] == '\n') crlf += '\r';
      crlf += (char) bytes[i];
    }
    bytes = (const unsigned char*) crlf.data();
    size = crlf.size();
  }
#else
  (void) text;
#endif
  return Save(path, bytes, size);
}
