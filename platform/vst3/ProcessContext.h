/*
 * Mirrors the transport record a host passes with each processing call. Most fields mean something
 * only when their flag is set in state, and the static asserts pin the layout the host writes.
 */
#pragma once
// The host's transport at a processing call. 112 bytes on every target.
#include <cstddef>
#include "platform/vst3/VstTypes.h"

namespace Steinberg
{
namespace Vst
{
struct Chord
{
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate
{
  enum FrameRateFlags
  {
    kPullDownRate = 1 << 0,
    kDropRate = 1 << 1,
  };

  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext
{
  enum StatesAndFlags
  {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };

  // state is followed by 4 bytes of padding, so sampleRate, the first double, starts at offset 8.
  uint32 state;
  double sampleRate;
  int64 projectTimeSamples;
  int64 systemTime;
  int64 continousTimeSamples;
  double projectTimeMusic;  // quarter notes
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  // Chord takes 4 bytes (two uint8 and an int16), and after the time signature's two int32 at 80
  // and 84 it lands at 88.
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8, "ProcessContext");
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, tempo) == 72 &&
                offsetof(ProcessContext, chord) == 88 && offsetof(ProcessContext, frameRate) == 96 &&
                offsetof(ProcessContext, samplesToNextClock) == 104,
              "ProcessContext offsets");
}  // namespace Vst
}  // namespace Steinberg
