#pragma once
// The library's effect process: chunks (the host stores them with its
// session) and the side-chain input.
#include <atomic>

#include "platform/rtas/CProcess.h"
#include "platform/rtas/SFicPlugInChunk.h"

class CEffectProcess : public virtual CProcess
{
public:
  // ---- Chunk hooks (the library's answers: none)
  virtual ComponentResult GetNumChunks(int32_t* count);
  virtual ComponentResult GetChunkID(int32_t index, OSType* chunkID);
  virtual ComponentResult GetChunkSize(OSType chunkID, int32_t* size);
  virtual ComponentResult GetChunk(OSType chunkID, SFicPlugInChunk* chunk);
  virtual ComponentResult SetChunk(OSType chunkID, SFicPlugInChunk* chunk);
  virtual ComponentResult CompareChunk(SFicPlugInChunk* chunk, Boolean* isEqual);

  // ---- Side-chain hooks (the library's own: the flag)
  // The flag is set from the host's thread and read by the render thread.
  virtual void SetSideChainOn() { SetSideChainFlag(true); }
  virtual void SetSideChainOff() { SetSideChainFlag(false); }
  bool IsSideChainOn() const { return mSideChainOn.load(std::memory_order_relaxed); }
  void SetSideChainFlag(bool on) { mSideChainOn.store(on, std::memory_order_relaxed); }

private:
  std::atomic<bool> mSideChainOn { false };
};
