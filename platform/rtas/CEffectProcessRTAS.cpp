#include "platform/rtas/CEffectProcessRTAS.h"

#include "platform/rtas/DAEHost.h"

ComponentResult CEffectProcessRTAS::ReportLatency(int32_t* samples)
{
  if (samples) *samples = 0;
  return noErr;
}

int CEffectProcessRTAS::GetMaximumRTASQuantum() const
{
  return DAEHost::MaximumRTASQuantum();
}
