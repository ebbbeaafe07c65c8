/*
 * Creates a uniquely named temporary file next to the target with mkstemp and keeps its descriptor
 * until ReleaseDescriptor or Commit. Commit closes any descriptor still held and renames the file
 * onto the target. The destructor closes any descriptor still held and removes the temporary file
 * unless Commit succeeded.
 */
#include "tools/orvandel/TemporaryOutput.h"

#include "tools/orvandel/ToolError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TemporaryOutput::TemporaryOutput(const std::string& target) : mTarget(target)
{
  std::string pattern = target + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  mFd = mkstemp(name.data());
  if (mFd < 0)
    throw ToolError("cannot create '" + target + "': " + std::strerror(errno));
  mTemporary = name.data();
  // mkstemp creates the file with mode 0600; this widens it to 0644 for the file left behind after
  // Commit.
  fchmod(mFd, 0644);
}

TemporaryOutput::~TemporaryOutput()
{
  if (mFd >= 0)
    close(mFd);
  if (!mCommitted)
    std::remove(mTemporary.c_str());
}

int TemporaryOutput::ReleaseDescriptor()
{
  const int fd = mFd;
  mFd = -1;
  return fd;
}

void TemporaryOutput::Commit()
{
  if (mFd >= 0) {
    close(mFd);
    mFd = -1;
  }
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
    throw ToolError("cannot write '" + mTarget + "': " + std::strerror(errno));
  mCommitted = true;
}
