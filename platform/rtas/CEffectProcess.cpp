/*
 * Default chunk answers: the process reports zero chunks, and every chunk query, read, write or
 * comparison fails with kUnknownChunkErr, so a host asking anyway gets an error, not data.
 */
#include "platform/rtas/CEffectProcess.h"

ComponentResult CEffectProcess::GetNumChunks(int32_t* count)
{
  // A null count pointer is tolerated and still answers noErr.
  if (count) *count = 0;
  return noErr;
}

ComponentResult CEffectProcess::GetChunkID(int32_t, OSType*)
{
  return kUnknownChunkErr;
}

ComponentResult CEffectProcess::GetChunkSize(OSType, int32_t*)
{
  return kUnknownChunkErr;
}

ComponentResult CEffectProcess::GetChunk(OSType, SFicPlugInChunk*)
{
  return kUnknownChunkErr;
}

ComponentResult CEffectProcess::SetChunk(OSType, SFicPlugInChunk*)
{
  return kUnknownChunkErr;
}

ComponentResult CEffectProcess::CompareChunk(SFicPlugInChunk*, Boolean*)
{
  return kUnknownChunkErr;
}
