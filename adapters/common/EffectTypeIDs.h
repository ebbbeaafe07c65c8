#pragma once
// Effect type IDs of the AAX and RTAS forms, one per channel-I/O pair of
// "1-1 2-1 3-1 2-2 3-2 4-2", in pair order. The native IDs serve the RTAS
// effect types and the AAX native components; the AudioSuite IDs the AAX
// components' offline form. The first two of each are fixed; the rest are
// ours and never change, since hosts store them in sessions.
#include <cstdint>
#include "framework/IPlugBase.h"

constexpr int kNumEffectTypeIDs = 6;

constexpr int32_t kNativeTypeIDs[kNumEffectTypeIDs] = {
  MakeFourCC('E', 'F', 'N', '1'),  // 1-1
  MakeFourCC('E', 'F', 'N', '2'),  // 2-1
  MakeFourCC('E', 'F', 'N', '3'),  // 3-1
  MakeFourCC('E', 'F', 'N', '4'),  // 2-2
  MakeFourCC('E', 'F', 'N', '5'),  // 3-2
  MakeFourCC('E', 'F', 'N', '6'),  // 4-2
};

constexpr int32_t kAudioSuiteTypeIDs[kNumEffectTypeIDs] = {
  MakeFourCC('E', 'F', 'A', '1'),
  MakeFourCC('E', 'F', 'A', '2'),
  MakeFourCC('E', 'F', 'A', '3'),
  MakeFourCC('E', 'F', 'A', '4'),
  MakeFourCC('E', 'F', 'A', '5'),
  MakeFourCC('E', 'F', 'A', '6'),
};
