/*
 * Default real-time answers: zero latency, the host's maximum quantum, and a fixed-size MIDI
 * buffer filled in arrival order.
 */
#include "platform/rtas/CEffectProcessRTAS.h"

#include "platform/rtas/DAEHost.h"

ComponentResult CEffectProcessRTAS::ReportLatency(int32_t* samples)
{
  // A null pointer is tolerated; the latency reported is always zero here.
  if (samples) *samples = 0;
  return noErr;
}

int CEffectProcessRTAS::GetMaximumRTASQuantum() const
{
  return DAEHost::MaximumRTASQuantum();
}

bool CEffectProcessRTAS::HostBufferMidi(int32_t timestamp, unsigned char status, unsigned char data1,
                                        unsigned char data2)
{
  // With kMidiBufferSize (64) packets waiting, the packet is dropped and false returned; the count
  // never passes 64, so the index below stays in bounds.
  if (mNumMidiPackets >= kMidiBufferSize) return false;
  DirectMidiPacket& packet = mMidiBuffer[mNumMidiPackets++];
  packet.mTimestamp = timestamp;
  packet.mData[0] = status;
  packet.mData[1] = data1;
  packet.mData[2] = data2;
  return true;
}
