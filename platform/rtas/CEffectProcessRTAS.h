#pragma once
// The library's real-time process: the host's render calls on 32-bit float
// buffers of at most the maximum quantum, the master bypass and latency, and
// the MIDI packets the library buffers for the process.
#include "platform/rtas/CEffectProcess.h"

// One buffered MIDI packet: its sample offset in the block, then the status
// byte and two data bytes.
struct DirectMidiPacket
{
  int32_t mTimestamp = 0;
  unsigned char mData[3] = {};
};

class CEffectProcessRTAS : public virtual CEffectProcess
{
public:
  static constexpr int kMidiBufferSize = 64;

  // The render hook: inputs (main channels, then the side-chain while it is
  // on) and outputs, frames at most the maximum quantum.
  virtual void RenderBlock(float** inputs, float** outputs, int32_t frames) = 0;
  virtual ComponentResult ReportLatency(int32_t* samples);
  // The largest frame count of a render call (see DAEHost).
  int GetMaximumRTASQuantum() const;
  // The bypass flag the master bypass control sets.
  bool IsBypassed() const { return IsMasterBypassed(); }

  // ---- Host side: one render call.
  void HostRender(float** inputs, float** outputs, int32_t frames) { RenderBlock(inputs, outputs, frames); }
  // A MIDI packet for the process; false when the buffer is full.
  bool HostBufferMidi(int32_t timestamp, unsigned char status, unsigned char data1, unsigned char data2);

protected:
  // The packets buffered since the process last took them, in arrival order.
  DirectMidiPacket mMidiBuffer[kMidiBufferSize];
  int mNumMidiPackets = 0;
};
