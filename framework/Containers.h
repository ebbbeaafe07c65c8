#pragma once
// Channel records of the processing frame.
#include "platform/wdl/heapbuf.h"
#include "platform/wdl/wdlstring.h"

struct ChannelIOPair
{
  int mIn = 0;
  int mOut = 0;
  ChannelIOPair(int nIn, int nOut) : mIn(nIn), mOut(nOut) {}
};

struct InputChannel
{
  bool mConnected = false;
  double** mSrc = nullptr;             // this channel's entry of mInData
  WDL_TypedBuf<double> mScratchBuf;    // converted 32-bit input, or silence
  bool mScratchSilent = false;         // the scratch buffer holds only zeros
  WDL_String mLabel;
};

struct OutputChannel
{
  bool mConnected = false;
  double** mDest = nullptr;            // this channel's entry of mOutData
  float* mFDest = nullptr;             // host 32-bit buffer of the current call
  WDL_TypedBuf<double> mScratchBuf;
  WDL_String mLabel;
};
