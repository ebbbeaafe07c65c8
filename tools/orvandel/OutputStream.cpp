/*
 * Gathers writes to an output's temporary file in a buffer of up to 64 KiB and writes it with
 * pwrite at mStart, the file offset where the buffer begins, so a Seek back can overwrite earlier
 * bytes. The first failure is kept in mError, and Write, Flush and Seek then do nothing more.
 * Close, or ThrowIfFailed, turns it into the output's ToolError.
 */
#include "tools/orvandel/OutputStream.h"

#include "tools/orvandel/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// Outputs past 2 GiB need 64-bit file offsets, in the 32-bit build too.
static_assert(sizeof(off_t) >= 8, "build with _FILE_OFFSET_BITS=64");

namespace {

constexpr size_t kBufferBytes = size_t(1) << 16;

} // namespace

OutputStream::OutputStream(const OutputFile& output) : mOutput(output)
{
  mFd = output.OpenTemporary();
  if (mFd < 0)
    output.Fail(errno);
  mBuffer.reserve(kBufferBytes);
}

OutputStream::~OutputStream()
{
  if (mFd >= 0)
    close(mFd);
}

bool OutputStream::Write(const void* data, size_t size)
{
  const char* p = static_cast<const char*>(data);
  while (size > 0 && !mError) {
    // The buffer is flushed only once full, so it never holds more than kBufferBytes.
    if (mBuffer.size() == kBufferBytes && !Flush())
      break;
    const size_t n = std::min(size, kBufferBytes - mBuffer.size());
    mBuffer.insert(mBuffer.end(), p, p + n);
    p += n;
    size -= n;
  }
  return !mError;
}

bool OutputStream::Flush()
{
  size_t done = 0;
  while (done < mBuffer.size() && !mError) {
    const ssize_t n = pwrite(mFd, mBuffer.data() + done, mBuffer.size() - done, static_cast<off_t>(mStart + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      mError = n < 0 ? errno : ENOSPC;  // nothing written: as WriteAll reports it
    else
      done += static_cast<size_t>(n);
  }
  if (mError)
    return false;
  mStart += static_cast<long long>(done);
  // mLength is the furthest offset flushed so far; Length adds any unflushed bytes past it.
  mLength = std::max(mLength, mStart);
  mBuffer.clear();
  return true;
}

bool OutputStream::Seek(long long position)
{
  if (mError)
    return false;
  // Seeking to where the stream already is keeps the buffer without writing it.
  if (position == Position())
    return true;
  if (position < 0) {
    mError = EINVAL;
    return false;
  }
  if (!Flush())
    return false;
  mStart = position;
  return true;
}

long long OutputStream::Length() const
{
  return std::max(mLength, Position());
}

void OutputStream::ThrowIfFailed() const
{
  if (mError)
    mOutput.Fail(mError);
}

void OutputStream::Close()
{
  if (mFd >= 0) {
    // A failed flush is left in mError and is thrown below, after the descriptor is closed.
    Flush();
    if (close(mFd) != 0 && !mError)
      mError = errno;
    mFd = -1;
  }
  ThrowIfFailed();
}
