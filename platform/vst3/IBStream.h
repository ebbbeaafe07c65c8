#pragma once
// A host's byte stream (state saving and restoring). Reads and writes may
// deliver fewer bytes than asked for.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
class IBStream : public FUnknown
{
public:
  enum IStreamSeekMode
  {
    kIBSeekSet = 0,
    kIBSeekCur = 1,
    kIBSeekEnd = 2,
  };

  // numBytesRead / numBytesWritten may be null.
  virtual tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult PLUGIN_API tell(int64* pos) = 0;

  static constexpr Uid iid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};
static_assert(sizeof(IBStream) == sizeof(void*), "an interface is one pointer");
}  // namespace Steinberg
