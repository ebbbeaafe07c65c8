#include "framework/PosixFile.h"

#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace
{
// The text of a link, whatever its length: the size lstat gives is not
// always the text's (the /proc links report 64).
bool ReadLink(const std::string& path, std::string* text)
{
  std::vector<char> buf(256);
  for (;;)
  {
    const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if ((size_t) n < buf.size())
    {
      text->assign(buf.data(), (size_t) n);
      return true;
    }
    if (buf.size() >= (size_t) 1 << 20)
    {
      errno = ENAMETOOLONG;
      return false;
    }
    buf.resize(buf.size() * 2);
  }
}

// The folder part of a path without its last separator ("." for a bare name).
std::string Folder(const std::string& path)
{
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the link at path is a descriptor's link (/proc/PID/fd/N): it
// reaches the file the descriptor has open, whatever its text says.
bool IsDescriptorLink(const std::string& path)
{
#ifdef __linux__
  struct statfs fs;
  return statfs(Folder(path).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
  (void) path;
  return false;
#endif
}
}  // namespace

bool FollowLinks(const std::string& path, std::string* target, bool* throughLink)
{
  if (throughLink) *throughLink = false;
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops)
  {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    {
      *target = p;
      return true;
    }
    if (IsDescriptorLink(p))
    {
      *target = p;
      if (throughLink) *throughLink = true;
      return true;
    }
    std::string link;
    if (!ReadLink(p, &link)) return false;
    if (link.empty())
    {
      errno = ENOENT;
      return false;
    }
    const size_t slash = p.rfind('/');
    const std::string next = (link[0] == '/' || slash == std::string::npos) ? link : p.substr(0, slash + 1) + link;
    p = next;
  }
  errno = ELOOP;
  return false;
}

int OwnDescriptor(const std::string& link)
{
#ifdef __linux__
  const size_t slash = link.rfind('/');
  const std::string name = slash == std::string::npos ? link : link.substr(slash + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  if (!IsDescriptorLink(link)) return -1;
  char* resolved = realpath(Folder(link).c_str(), nullptr);
  if (!resolved) return -1;
  const std::string folder = resolved;
  free(resolved);
  // The process's table, seen as its own or as one of its threads'.
  const std::string process = "/proc/" + std::to_string((long) getpid());
  bool ours = folder == process + "/fd";
  if (!ours && folder.compare(0, process.size() + 6, process + "/task/") == 0)
  {
    const std::string rest = folder.substr(process.size() + 6);  // TID/fd
    const size_t cut = rest.find('/');
    ours = cut != std::string::npos && cut > 0 && rest.find_first_not_of("0123456789") == cut &&
           rest.compare(cut, std::string::npos, "/fd") == 0;
  }
  return ours ? atoi(name.c_str()) : -1;
#else
  (void) link;
  return -1;
#endif
}

bool WriteAll(int fd, const void* data, size_t size)
{
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (size > 0)
  {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    {
      // A descriptor set non-blocking by another process: wait until it
      // takes more.
      pollfd p1 { fd, POLLOUT, 0 };
      if (poll(&p1, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    if (n < 0) return false;
    if (n == 0)
    {
      errno = ENOSPC;
      return false;
    }
    p += n;
    size -= (size_t) n;
  }
  return true;
}
#endif
