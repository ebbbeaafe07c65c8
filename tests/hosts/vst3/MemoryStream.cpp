/*
 * Implements IBStream reads, writes and seeks over mBytes at position mPos. Per-call chunk limits,
 * the end-of-data answer and a total write limit are set through the public fields. Reads and
 * writes share mPos, and seeks beyond the current size are refused, so only writes grow mBytes.
 */
#include "tests/hosts/vst3/MemoryStream.h"

#include <cstring>

using namespace Steinberg;

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead) *numBytesRead = 0;
  if (!buffer || numBytes < 0) return kInvalidArgument;
  size_t n = (size_t) numBytes;
  if (mMaxChunk > 0 && n > (size_t) mMaxChunk) n = (size_t) mMaxChunk;
  // Caps n at what remains: with 10 bytes, mPos 8 and numBytes 5, n becomes 2.
  if (n > mBytes.size() - mPos) n = mBytes.size() - mPos;
  if (n == 0 && numBytes > 0) return mFailAtEnd ? kResultFalse : kResultOk;
  std::memcpy(buffer, mBytes.data() + mPos, n);
  mPos += n;
  if (numBytesRead) *numBytesRead = (int32) n;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten) *numBytesWritten = 0;
  if (!buffer || numBytes < 0) return kInvalidArgument;
  size_t n = (size_t) numBytes;
  if (mMaxChunk > 0 && n > (size_t) mMaxChunk) n = (size_t) mMaxChunk;
  // With mWriteLimit 10, mPos 8 and n 5, the write is cut to 2 bytes; at or past the limit n
  // becomes 0 and the write fails.
  if (mWriteLimit >= 0 && (long long) (mPos + n) > mWriteLimit)
    n = mWriteLimit > (long long) mPos ? (size_t) (mWriteLimit - (long long) mPos) : 0;
  if (n == 0 && numBytes > 0) return kResultFalse;
  if (mPos + n > mBytes.size()) mBytes.resize(mPos + n);
  std::memcpy(mBytes.data() + mPos, buffer, n);
  mPos += n;
  if (numBytesWritten) *numBytesWritten = (int32) n;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  // Any mode other than set or current counts from the end of the data.
  int64 base = mode == kIBSeekSet ? 0 : (mode == kIBSeekCur ? (int64) mPos : (int64) mBytes.size());
  if (base + pos < 0 || base + pos > (int64) mBytes.size()) return kResultFalse;
  mPos = (size_t) (base + pos);
  if (result) *result = (int64) mPos;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
  if (!pos) return kInvalidArgument;
  *pos = (int64) mPos;
  return kResultOk;
}
