#pragma once
// The real-time process the effect types create: renders the host's blocks
// (passing them through while the master bypass is on) and answers the
// block-size, transport and latency queries.
#include "adapters/rtas/IPlugProcess.h"
#include "platform/rtas/CEffectProcessRTAS.h"

class IPlugProcessRTAS : public IPlugProcess, public CEffectProcessRTAS
{
public:
  explicit IPlugProcessRTAS(OSType plugID);

  void RenderBlock(float** inputs, float** outputs, int32_t frames) override;
  ComponentResult ReportLatency(int32_t* samples) override;
  // Hands every buffered MIDI packet to the effect's ProcessMidiMessage, in
  // order, and empties the buffer. Nothing in the deliverable calls it.
  void DeliverMidi();

  int GetMaxBlockSize() override { return GetMaximumRTASQuantum(); }
  // Without a transport interface: tempo 0, position 0, the outputs untouched.
  double GetTempo() override;
  void GetTimeSig(int* numerator, int* denominator) override;
  int GetSamplePos() override;
  void GetTime(double* samplePos, double* tempo, double* ppqPos, double* lastBar, int* numerator, int* denominator,
               double* cycleStart, double* cycleEnd, bool* transportRunning, bool* loopEnabled) override;
};
