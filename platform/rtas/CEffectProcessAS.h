#pragma once
// The library's AudioSuite (offline) process: the host hands it audio blocks
// per channel, each a sample pointer with a frame count (for an output block
// the room it has; the render writes there the frames it rendered), and asks
// it to render.
#include <vector>

#include "platform/rtas/CEffectProcess.h"

struct DAEAudioBlock
{
  float* mSamples = nullptr;
  int32_t mFrames = 0;
};

class CEffectProcessAS : public virtual CEffectProcess
{
public:
  // The render hook: the frames written to every output block.
  virtual int32_t RenderBlock(bool bypassed) = 0;

  // Null when the host gave no block for the channel.
  DAEAudioBlock* GetInputBlock(int channel) const;
  DAEAudioBlock* GetOutputBlock(int channel) const;

  // ---- Host side: the blocks of the next render call (not owned; null
  // entries for missing blocks), then the call.
  void HostSetAudioBlocks(const std::vector<DAEAudioBlock*>& inputs, const std::vector<DAEAudioBlock*>& outputs);
  int32_t HostRender(bool bypassed) { return RenderBlock(bypassed); }

private:
  std::vector<DAEAudioBlock*> mInputBlocks, mOutputBlocks;
};
