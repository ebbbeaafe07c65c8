#pragma once
// The library's effect process: chunks (the host stores them with its
// session) and the side-chain input.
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
  virtual void SetSideChainOn() { mSideChainOn = true; }
  virtual void SetSideChainOff() { mSideChainOn = false; }
  bool IsSideChainOn() const { return mSideChainOn; }
  void SetSideChainFlag(bool on) { mSideChainOn = on; }

private:
  bool mSideChainOn = false;
};
