#pragma once
// The library's real-time process: the host's render calls on 32-bit float
// buffers of at most the maximum quantum, the master bypass and latency.
#include "platform/rtas/CEffectProcess.h"

class CEffectProcessRTAS : public virtual CEffectProcess
{
public:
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
};
