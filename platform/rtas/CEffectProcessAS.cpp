/*
 * Keeps the per-channel audio blocks the host set for the next render and answers lookups into
 * them. An out-of-range channel gives null, the same as a null entry the host left for a missing
 * block.
 */
#include "platform/rtas/CEffectProcessAS.h"

DAEAudioBlock* CEffectProcessAS::GetInputBlock(int channel) const
{
  return (channel >= 0 && channel < (int) mInputBlocks.size()) ? mInputBlocks[(size_t) channel] : nullptr;
}

DAEAudioBlock* CEffectProcessAS::GetOutputBlock(int channel) const
{
  return (channel >= 0 && channel < (int) mOutputBlocks.size()) ? mOutputBlocks[(size_t) channel] : nullptr;
}

void CEffectProcessAS::HostSetAudioBlocks(const std::vector<DAEAudioBlock*>& inputs,
                                          const std::vector<DAEAudioBlock*>& outputs)
{
  // Replaces the previous call's blocks wholesale; the channel counts follow these vectors' sizes.
  mInputBlocks = inputs;
  mOutputBlocks = outputs;
}
