#pragma once
// Growable byte buffer holding serialized state; the caller keeps the read
// position. Values are stored little-endian whatever the machine.
#include <cstdint>
#include "platform/wdl/heapbuf.h"

class StateChunk
{
public:
  StateChunk() = default;
  StateChunk(const StateChunk&) = delete;
  StateChunk& operator=(const StateChunk&) = delete;

  int PutBytes(const void* data, int n);
  int Put(int32_t value);
  int Put(double value);

  // Each returns the position after the read, or -1 (copying nothing) when
  // the position is negative or fewer than n bytes remain.
  int GetBytes(void* out, int n, int pos) const;
  int Get(int32_t* value, int pos) const;
  int Get(double* value, int pos) const;

  int Size() const { return mBytes.GetSize(); }
  void Clear() { mBytes.Resize(0); }
  const unsigned char* GetBytes() const { return (const unsigned char*) mBytes.Get(); }
  unsigned char* GetBytes() { return (unsigned char*) mBytes.Get(); }
  void Resize(int n) { mBytes.Resize(n); }

private:
  WDL_HeapBuf mBytes { 4096 };
};

// Little-endian helpers for fixed-size values.
void PutLE64(unsigned char* dst, double value);
double GetLE64(const unsigned char* src);
void PutLE32(unsigned char* dst, int32_t value);
int32_t GetLE32(const unsigned char* src);
