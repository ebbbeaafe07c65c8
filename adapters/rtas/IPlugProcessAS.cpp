/*
 * Connects the offline process to its effect. CreateControls sizes two arrays of channel pointers,
 * and it must run before RenderBlock, which refuses to render until they are large enough. Each
 * render gathers the host's input and output blocks into those arrays, trims the work to the
 * shortest block, and hands the arrays to the effect's render or pass-through. Transport queries
 * get fixed answers: 4/4 at 120 BPM, position zero, transport stopped and no loop.
 */
#include "adapters/rtas/IPlugProcessAS.h"

#include <cstring>

#include "adapters/rtas/IPlugRTAS.h"

IPlugProcessAS::IPlugProcessAS(OSType plugID) : IPlugProcess(plugID)
{
  if (mPlug) mPlug->AttachProcess(this);
}

void IPlugProcessAS::CreateControls()
{
  IPlugProcess::CreateControls();
  // The input array has one slot more than the main inputs, for the side-chain block that follows
  // them when it is on. Both arrays are zeroed so that no unset pointer is ever read.
  float** in = mInputBuffers.Resize(GetNumInputs() + 1);
  float** out = mOutputBuffers.Resize(GetNumOutputs());
  if (in) std::memset(in, 0, sizeof(float*) * (size_t) mInputBuffers.GetSize());
  if (out) std::memset(out, 0, sizeof(float*) * (size_t) mOutputBuffers.GetSize());
}

int32_t IPlugProcessAS::RenderBlock(bool bypassed)
{
  DAEAudioBlock* first = GetInputBlock(0);
  if (!mPlug || !first) return 0;

  const int nIn = GetNumInputs(), nOut = GetNumOutputs();
  // Refuses to render until CreateControls has sized the arrays for the current channel counts.
  if (mOutputBuffers.GetSize() < nOut || mInputBuffers.GetSize() < nIn + 1) return 0;
  const int nInPtrs = nIn + (IsSideChainOn() ? 1 : 0);
  // The smallest block the host gave: no block is read or written past its end.
  int32_t frames = first->mFrames;
  for (int i = 0; i < nInPtrs; ++i)
    if (DAEAudioBlock* block = GetInputBlock(i))
      if (block->mFrames < frames) frames = block->mFrames;
  for (int i = 0; i < nOut; ++i)
    if (DAEAudioBlock* block = GetOutputBlock(i))
      if (block->mFrames < frames) frames = block->mFrames;
  // For example, if input 0 has 512 frames and one output has 256, then 256 frames are rendered. A
  // zero frame count anywhere stops the render and returns 0.
  if (frames <= 0) return 0;

  float** out = mOutputBuffers.Get();
  float** in = mInputBuffers.Get();
  for (int i = 0; i < nOut; ++i)
  {
    DAEAudioBlock* block = GetOutputBlock(i);
    out[i] = block ? block->mSamples : nullptr;
    // Every output block reports the frame count actually written. After its pointer is taken,
    // each input block's frame count is set to 0.
    if (block) block->mFrames = frames;
  }
  for (int i = 0; i < nInPtrs; ++i)
  {
    DAEAudioBlock* block = GetInputBlock(i);
    in[i] = block ? block->mSamples : nullptr;
    if (block) block->mFrames = 0;
  }
  // The channel counts are bound before each render, so the effect sees exactly the channels
  // gathered above.
  mPlug->SetIOConnections(nIn, nOut);
  if (bypassed)
    mPlug->PassThroughBlock(in, out, frames);
  else
    mPlug->ProcessBlock(in, out, frames);
  return frames;
}

void IPlugProcessAS::GetTimeSig(int* numerator, int* denominator)
{
  if (numerator) *numerator = 4;
  if (denominator) *denominator = 4;
}

void IPlugProcessAS::GetTime(double* samplePos, double* tempo, double* ppqPos, double* lastBar, int* numerator,
                             int* denominator, double* cycleStart, double* cycleEnd, bool* transportRunning,
                             bool* loopEnabled)
{
  if (samplePos) *samplePos = 0.0;
  if (tempo) *tempo = 120.0;
  if (ppqPos) *ppqPos = 0.0;
  if (lastBar) *lastBar = 0.0;
  if (numerator) *numerator = 4;
  if (denominator) *denominator = 4;
  if (cycleStart) *cycleStart = 0.0;
  if (cycleEnd) *cycleEnd = 0.0;
  if (transportRunning) *transportRunning = false;
  if (loopEnabled) *loopEnabled = false;
}
