#include "adapters/rtas/IPlugProcessRTAS.h"

#include "adapters/rtas/IPlugRTAS.h"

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
