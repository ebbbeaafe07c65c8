#pragma once
// The AudioSuite (offline) form of the process. Nothing in the deliverable
// creates it: the group registers real-time effect types only.
#include "adapters/rtas/IPlugProcess.h"
#include "platform/rtas/CEffectProcessAS.h"
#include "platform/wdl/heapbuf.h"

class IPlugProcessAS : public IPlugProcess, public CEffectProcessAS
{
public:
  explicit IPlugProcessAS(OSType plugID);

  // Creates the controls, then sizes the pointer arrays for the insert's
  // channels: one per output, and one per input plus the side-chain (the
  // host passes its input blocks in that order).
  void CreateControls() override;

  // Renders the host's blocks (none without input block 0): the smallest
  // frame count of the blocks it uses, written to every output block.
  int32_t RenderBlock(bool bypassed) override;

  int GetMaxBlockSize() override { return 8192; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* numerator, int* denominator) override;
  int GetSamplePos() override { return 0; }
  void GetTime(double* samplePos, double* tempo, double* ppqPos, double* lastBar, int* numerator, int* denominator,
               double* cycleStart, double* cycleEnd, bool* transportRunning, bool* loopEnabled) override;

private:
  WDL_TypedBuf<float*> mInputBuffers;
  WDL_TypedBuf<float*> mOutputBuffers;
};
