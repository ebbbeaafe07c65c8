#pragma once
#include <cstdint>
#include "platform/wdl/heapbuf.h"

// Delays each channel by mLength frames. Input and output may be the same buffers.
class MultiChannelDelay
{
public:
  MultiChannelDelay(int nIn, int nOut, int length);
  void SetLength(int length);  // empties the line
  void Reset();
  void ProcessBlock(double** inputs, double** outputs, int nFrames);
  int GetLength() const { return (int) mLength; }

  WDL_TypedBuf<double> mBuffer;
  uint32_t mWritePos = 0;
  uint32_t mNIn = 0;
  uint32_t mNOut = 0;
  uint32_t mLength = 0;
};
