#pragma once
// The library's chunk record: a 56-byte header, then the chunk's data. The
// host allocates it with the size the plug-in reported; everything is in host
// byte order (little-endian on the Windows and Mac Intel hosts).
#include <cstddef>
#include <cstdint>

struct SFicPlugInChunk
{
  int32_t fSize;            // total bytes: header + data
  int32_t fVersion;         // library and host fields
  int32_t fManufacturerID;
  int32_t fProductID;
  int32_t fTypeID;
  int32_t fChunkID;         // the chunk's four-character ID
  char fName[32];           // library and host field
  unsigned char fData[1];   // fSize - 56 bytes in fact
};

constexpr int kSFicPlugInChunkHeaderSize = 56;
static_assert(offsetof(SFicPlugInChunk, fChunkID) == 20, "chunk ID at offset 20");
static_assert(offsetof(SFicPlugInChunk, fData) == kSFicPlugInChunkHeaderSize, "data at offset 56");
