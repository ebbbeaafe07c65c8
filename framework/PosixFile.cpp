#include "framework/PosixFile.h"

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool FollowLinks(const std::string& path, std::string* target)
{
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops)
  {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    {
      *target = p;
      return true;
    }
    std::vector<char> buf((size_t) (st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return false;
    if (n == 0)
    {
      errno = ENOENT;
      return false;
    }
    const std::string link(buf.data(), (size_t) n);
    const size_t slash = p.rfind('/');
    p = (link[0] == '/' || slash == std::string::npos) ? link : p.substr(0, slash + 1) + link;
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
