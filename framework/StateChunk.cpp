/*
 * Appends fixed-size values to a growing byte buffer and reads them back at caller-kept positions.
 * Put methods return the new size, and Get methods return the next read position or -1. The LE
 * helpers fix the byte order by shifting, so chunks read the same on any host.
 */
#include "framework/StateChunk.h"

#include <cstring>

void PutLE64(unsigned char* dst, double value)
{
  uint64_t bits;
  // memcpy takes the double's bit pattern without aliasing it through a pointer cast.
  std::memcpy(&bits, &value, 8);
  for (int i = 0; i < 8; ++i) dst[i] = (unsigned char) (bits >> (8 * i));
}

double GetLE64(const unsigned char* src)
{
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= (uint64_t) src[i] << (8 * i);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

void PutLE32(unsigned char* dst, int32_t value)
{
  const uint32_t bits = (uint32_t) value;
  for (int i = 0; i < 4; ++i) dst[i] = (unsigned char) (bits >> (8 * i));
}

int32_t GetLE32(const unsigned char* src)
{
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= (uint32_t) src[i] << (8 * i);
  return (int32_t) bits;
}

int StateChunk::PutBytes(const void* data, int n)
{
  const int size = Size();
  // A null or empty write appends nothing and still reports the current size.
  if (n <= 0 || !data) return size;
  mBytes.Resize(size + n);
  std::memcpy(GetBytes() + size, data, (size_t) n);
  return Size();
}

int StateChunk::Put(int32_t value)
{
  unsigned char b[4];
  PutLE32(b, value);
  return PutBytes(b, 4);
}

int StateChunk::Put(double value)
{
  unsigned char b[8];
  PutLE64(b, value);
  return PutBytes(b, 8);
}

int StateChunk::GetBytes(void* out, int n, int pos) const
{
  // Written as Size() - pos < n rather than pos + n > Size(), so a large n cannot overflow the
  // sum.
  if (pos < 0 || n < 0 || pos > Size() || Size() - pos < n) return -1;
  if (n > 0) std::memcpy(out, GetBytes() + pos, (size_t) n);
  return pos + n;
}

int StateChunk::Get(int32_t* value, int pos) const
{
  unsigned char b[4];
  const int next = GetBytes(b, 4, pos);
  // On a failed read, *value keeps its old contents.
  if (next >= 0) *value = GetLE32(b);
  return next;
}

int StateChunk::Get(double* value, int pos) const
{
  unsigned char b[8];
  const int next = GetBytes(b, 8, pos);
  if (next >= 0) *value = GetLE64(b);
  return next;
}
