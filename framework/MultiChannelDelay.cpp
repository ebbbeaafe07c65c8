/*
 * Delays each of the first min(inputs, outputs) channels by mLength frames. Each input channel has
 * its own ring of mLength samples, and the rings lie end to end in mBuffer. All channels share one
 * write position, which carries over from block to block.
 */
#include "framework/MultiChannelDelay.h"

#include <cstring>

MultiChannelDelay::MultiChannelDelay(int nIn, int nOut, int length)
  : mNIn((uint32_t) (nIn > 0 ? nIn : 0)), mNOut((uint32_t) (nOut > 0 ? nOut : 0))
{
  SetLength(length);
}

void MultiChannelDelay::SetLength(int length)
{
  mLength = (uint32_t) (length > 0 ? length : 0);
  // The buffer holds one ring of mLength samples per input channel, so a zero length or zero
  // channel count gives an empty buffer.
  mBuffer.Resize((int) (mNIn * mLength));
  Reset();
}

void MultiChannelDelay::Reset()
{
  mWritePos = 0;
  if (mBuffer.GetSize()) std::memset(mBuffer.Get(), 0, sizeof(double) * (size_t) mBuffer.GetSize());
}

// Reads the stored sample before writing the new one, so the same buffer may
// serve as input and output.
void MultiChannelDelay::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  if (mLength == 0 || nFrames <= 0) return;
  // Channels beyond the smaller of the two counts are left untouched.
  const uint32_t nCh = mNIn < mNOut ? mNIn : mNOut;
  double* buf = mBuffer.Get();
  uint32_t pos = mWritePos;
  for (int i = 0; i < nFrames; ++i)
  {
    for (uint32_t j = 0; j < nCh; ++j)
    {
      // Channel j's ring starts at j * mLength; for example, with length 4, channel 1 at pos 2
      // uses index 6.
      double* slot = buf + j * mLength + pos;
      const double in = inputs[j][i];
      outputs[j][i] = *slot;
      *slot = in;
    }
    // Wraps the shared position after every frame, so a block of any size may cross the ring's
    // end.
    if (++pos == mLength) pos = 0;
  }
  mWritePos = pos;
}
