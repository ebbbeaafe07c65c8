#pragma once
// A host stream over bytes in memory that can misbehave as host streams do:
// deliver at most a few bytes per call, fail or report success with nothing
// at the end of its data, and refuse writes beyond a limit.
#include <cstdint>
#include <vector>

#include "platform/vst3/IBStream.h"
#include "tests/hosts/vst3/HostObject.h"

class MemoryStream : public HostObject<Steinberg::IBStream>
{
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                      Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

  std::vector<uint8_t> mBytes;
  size_t mPos = 0;
  int mMaxChunk = 0;           // bytes per call at most; 0: no limit
  bool mFailAtEnd = true;      // a read at the end fails (else: success, 0 bytes)
  long long mWriteLimit = -1;  // total bytes a write may reach; -1: no limit
};
