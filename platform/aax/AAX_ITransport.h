#pragma once
// The host's transport for the current block.
#include "platform/aax/AAX.h"

class AAX_ITransport
{
public:
  virtual ~AAX_ITransport() = default;
  virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
  virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
  // Position in ticks, 960000 per quarter note.
  virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
  // Position in samples of the session.
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sample) const = 0;
  // Loop flag and loop start and end, in ticks.
  virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTick, int64_t* endTick) const = 0;
};
