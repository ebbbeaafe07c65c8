#include "framework/PosixFile.h"

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

bool SameFile(const struct stat& a, const struct stat& b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
    std::string link;
    if (!ReadLink(p, &link)) return false;
    if (link.empty())
    {
      errno = ENOENT;
      return false;
    }
    const size_t slash = p.rfind('/');
    const std::string next = (link[0] == '/' || slash == std::string::npos) ? link : p.substr(0, slash + 1) + link;
    // Where the link reaches a file, its text must lead there too.
    struct stat reached, named;
    if (stat(p.c_str(), &reached) == 0 && (stat(next.c_str(), &named) != 0 || !SameFile(reached, named)))
    {
      *target = p;
      if (throughLink) *throughLink = true;
      return true;
    }
    p = next;
  }
  errno = ELOOP;
  return false;
}

bool WriteAll(int fd, const void* data, size_t size)
{
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (size > 0)
  {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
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
