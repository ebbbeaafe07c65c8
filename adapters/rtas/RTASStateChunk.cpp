/*
 * Converts between the effect's serialized state and the host's chunk record, whose size field
 * counts the fixed header plus the state bytes. Size and Write serialize the state afresh on each
 * call. Read checks the parameter block before restoring anything, and Equals compares the record
 * with the current state in place.
 */
#include "adapters/rtas/RTASStateChunk.h"

#include <cstring>

#include "framework/IPlugBase.h"

bool RTASStateChunk::Size(IPlugBase* plug, int32_t* size)
{
  StateChunk state;
  if (!plug || !size || !plug->SerializeState(&state)) return false;
  *size = state.Size() + kSFicPlugInChunkHeaderSize;
  return true;
}

bool RTASStateChunk::Write(IPlugBase* plug, SFicPlugInChunk* chunk)
{
  StateChunk state;
  if (!plug || !chunk || !plug->SerializeState(&state)) return false;
  chunk->fSize = state.Size() + kSFicPlugInChunkHeaderSize;
  if (state.Size() > 0) std::memcpy(chunk->fData, state.GetBytes(), (size_t) state.Size());
  return true;
}

bool RTASStateChunk::Read(IPlugBase* plug, const SFicPlugInChunk* chunk)
{
  // A size smaller than the header is refused before the subtraction, so n is never negative.
  if (!plug || !chunk || chunk->fSize < kSFicPlugInChunkHeaderSize) return false;
  const int n = chunk->fSize - kSFicPlugInChunkHeaderSize;
  StateChunk state;
  if (n > 0) state.PutBytes(chunk->fData, n);
  if (!plug->CheckParamBlock(&state, 0)) return false;
  plug->UnserializeState(&state, 0);
  return true;
}

bool RTASStateChunk::Equals(IPlugBase* plug, const SFicPlugInChunk* chunk)
{
  if (!plug || !chunk || chunk->fSize < kSFicPlugInChunkHeaderSize) return false;
  const int n = chunk->fSize - kSFicPlugInChunkHeaderSize;
  // A record must hold at least 8 bytes per parameter; 4 parameters need 32 bytes.
  if (n < 8 * plug->NParams()) return false;
  return plug->StateEquals(chunk->fData, n, 0);
}
