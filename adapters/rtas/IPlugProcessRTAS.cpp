/*
 * Connects the real-time process to its effect, and attaches itself at construction. Each render
 * first rebinds the host's channel counts, then processes or passes through according to the
 * bypass state. Buffered MIDI packets become the effect's messages. Latency comes from the effect,
 * and 0 is reported when there is no effect.
 */
#include "adapters/rtas/IPlugProcessRTAS.h"

#include "adapters/rtas/IPlugRTAS.h"
#include "framework/IPlugStructs.h"

IPlugProcessRTAS::IPlugProcessRTAS(OSType plugID) : IPlugProcess(plugID)
{
  if (mPlug) mPlug->AttachProcess(this);
}

void IPlugProcessRTAS::RenderBlock(float** inputs, float** outputs, int32_t frames)
{
  if (!mPlug) return;
  mPlug->SetIOConnections(GetNumInputs(), GetNumOutputs());
  if (IsBypassed())
    mPlug->PassThroughBlock(inputs, outputs, frames);
  else
    mPlug->ProcessBlock(inputs, outputs, frames);
}

void IPlugProcessRTAS::DeliverMidi()
{
  // The effect pointer is checked on every iteration. Each packet's timestamp becomes the message
  // offset, and its three data bytes become the status and two data bytes.
  for (int i = 0; mPlug && i < mNumMidiPackets; ++i)
  {
    const DirectMidiPacket& packet = mMidiBuffer[i];
    IMidiMessage msg;
    msg.mOffset = packet.mTimestamp;
    msg.mStatus = packet.mData[0];
    msg.mData1 = packet.mData[1];
    msg.mData2 = packet.mData[2];
    mPlug->ProcessMidiMessage(&msg);
  }
  // The count is reset even when no effect is attached, so packets never build up across calls.
  mNumMidiPackets = 0;
}

ComponentResult IPlugProcessRTAS::ReportLatency(int32_t* samples)
{
  if (samples) *samples = mPlug ? mPlug->GetLatency() : 0;
  return noErr;
}

// This process never obtains a transport interface (mTransport stays null).
double IPlugProcessRTAS::GetTempo()
{
  return 0.0;
}

void IPlugProcessRTAS::GetTimeSig(int*, int*) {}

int IPlugProcessRTAS::GetSamplePos()
{
  return 0;
}

void IPlugProcessRTAS::GetTime(double*, double*, double*, double*, int*, int*, double*, double*, bool*, bool*) {}
