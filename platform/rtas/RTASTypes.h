#pragma once
// Plain types of the RTAS/TDM plug-in library as our code uses them.
#include <cstdint>

typedef int32_t ComponentResult;  // 0 or a negative library/host error
typedef uint32_t OSType;          // four-character code, most significant byte first
typedef unsigned char Boolean;
typedef void* GrafPtr;            // a host port handle

// Rectangles and points of the host's drawing model, 16-bit, top/left first.
struct Rect
{
  int16_t top = 0, left = 0, bottom = 0, right = 0;
};

struct Point
{
  int16_t v = 0, h = 0;
};

constexpr ComponentResult noErr = 0;
// A chunk ID or chunk index that is not the plug-in's.
constexpr ComponentResult kUnknownChunkErr = -7157;
// NewPlugIn found no process group.
constexpr ComponentResult kNoProcessGroupErr = -7003;
// Any other failure of the plug-in's open.
constexpr ComponentResult kPlugInOpenErr = -7401;

// The value the host passes to the library's open call.
constexpr int32_t kWinPlugInOpenMagic = 73;
