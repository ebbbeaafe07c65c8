#pragma once
// Basic types, result codes, identifiers and the calling convention of the
// VST 3 binary interface, written for Windows x86, Windows x86-64 and Linux
// x86-64. Records keep their natural alignment: no pack pragma may reach them.
#include <cstdint>
#include <cstring>

// Interface methods and the factory entry point: __stdcall on Windows (it
// matters on x86 only), the platform default elsewhere.
#ifdef _WIN32
#define PLUGIN_API __stdcall
#else
#define PLUGIN_API
#endif

namespace Steinberg
{
using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;  // UTF-16 everywhere (wchar_t is 4 bytes on Linux)
using TChar = char16;
using UCoord = int32;
using FIDString = const char8*;
using CString = const char8*;
typedef char16 String128[128];
typedef char TUID[16];

// Result codes: COM values on Windows, small numbers elsewhere. A "true"
// answer is 0.
#ifdef _WIN32
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

// An identifier as its 16 stored bytes; passes where a TUID is expected.
struct Uid
{
  char bytes[16];

  constexpr operator const char*() const { return bytes; }
};

// Builds the 16 bytes of the identifier l1 l2 l3 l4 in the platform's order:
// on Windows the COM GUID layout (l1 and the two halves of l2 little-endian),
// elsewhere the four words big-endian. l3 and l4 are big-endian on both.
constexpr Uid MakeUid(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
  Uid u {};
  auto put = [&u](int at, uint32 word, bool littleEndian) {
    for (int i = 0; i < 4; ++i)
    {
      const int shift = littleEndian ? 8 * i : 8 * (3 - i);
      u.bytes[at + i] = static_cast<char>(static_cast<uint8>(word >> shift));
    }
  };
#ifdef _WIN32
  put(0, l1, true);
  u.bytes[4] = static_cast<char>(static_cast<uint8>(l2 >> 16));
  u.bytes[5] = static_cast<char>(static_cast<uint8>(l2 >> 24));
  u.bytes[6] = static_cast<char>(static_cast<uint8>(l2));
  u.bytes[7] = static_cast<char>(static_cast<uint8>(l2 >> 8));
#else
  put(0, l1, false);
  put(4, l2, false);
#endif
  put(8, l3, false);
  put(12, l4, false);
  return u;
}

constexpr bool UidBytesAre(const Uid& u, const uint8 (&expected)[16])
{
  for (int i = 0; i < 16; ++i)
    if (static_cast<uint8>(u.bytes[i]) != expected[i]) return false;
  return true;
}

// Identifiers compare as 16 bytes, never word by word.
inline bool UidEquals(const char* iid, const Uid& uid)
{
  return iid && std::memcmp(iid, uid.bytes, 16) == 0;
}

static_assert(sizeof(TBool) == 1 && sizeof(char16) == 2 && sizeof(tresult) == 4, "basic type sizes");
static_assert(sizeof(TUID) == 16 && sizeof(String128) == 256 && sizeof(Uid) == 16, "identifier and text sizes");

// The worked example: IComponent, E831FF31 F2D54301 928EBBEE 25697802.
#ifdef _WIN32
static_assert(UidBytesAre(MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802),
                          { 0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69,
                            0x78, 0x02 }),
              "COM byte order");
#else
static_assert(UidBytesAre(MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802),
                          { 0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69,
                            0x78, 0x02 }),
              "big-endian byte order");
#endif
}  // namespace Steinberg
