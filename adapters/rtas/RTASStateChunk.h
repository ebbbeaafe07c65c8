#pragma once
// The plug-in's one chunk: the instance state behind the library's 56-byte
// chunk header. Every read is checked before anything changes.
#include <cstdint>

#include "platform/rtas/SFicPlugInChunk.h"

class IPlugBase;

class RTASStateChunk
{
public:
  // Header plus state bytes; false when the state cannot be written.
  static bool Size(IPlugBase* plug, int32_t* size);
  // Writes the size field and the state; the host's record holds Size bytes.
  static bool Write(IPlugBase* plug, SFicPlugInChunk* chunk);
  // Restores the state of a record whose size field covers the header and a
  // whole, finite parameter block; false (nothing changed) otherwise.
  static bool Read(IPlugBase* plug, const SFicPlugInChunk* chunk);
  // Whether the record holds the current state; a short record is unequal.
  static bool Equals(IPlugBase* plug, const SFicPlugInChunk* chunk);
};
