// The RTAS chunk reader in the shared state fuzzer: arbitrary bytes as the
// host's chunk record, read and compared. The record holds at least its
// header and never fewer bytes than its size field names (the host's part).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

#include "adapters/rtas/RTASStateChunk.h"
#include "framework/IPlugBase.h"

void FuzzRTASChunk(IPlugBase* plug, FuzzedDataProvider& in)
{
  std::vector<unsigned char> record = in.ConsumeRemainingBytes<unsigned char>();
  record.resize(std::max(record.size(), (size_t) kSFicPlugInChunkHeaderSize));
  auto* chunk = (SFicPlugInChunk*) record.data();
  if (chunk->fSize > (int32_t) record.size()) chunk->fSize = (int32_t) record.size();
  RTASStateChunk::Equals(plug, chunk);
  RTASStateChunk::Read(plug, chunk);
}
