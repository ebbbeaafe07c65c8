/*
 * Acts as a host-free adapter: the constructor connects the widest declared channel pair, and
 * PrepareToPlay stores the rate and block size and resets. ProcessReplacing passes only the
 * connected channels to ProcessHostBlockLocked, holding mMutex. SetChannelConfiguration also takes
 * that mutex. The host notifications store text in mHostCalls only when mRecordHostCalls is on.
 */
#include "effect/IPlugHeadless.h"

#include <cstdio>

IPlugHeadless::IPlugHeadless(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr, int nPresets,
                             const char* effectName, const char* productName, const char* mfrName,
                             int vendorVersion, int uniqueID, int mfrID, int latency, bool doesMidi,
                             bool hasStateChunks, bool isInstrument, int nSidechainChannels)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
              latency, doesMidi, hasStateChunks, isInstrument, info.mAPI),
    mNSidechainChannels(nSidechainChannels)
{
  CreateDelay();
  // Until a configuration is chosen, the widest one is connected.
  int nIn = 0, nOut = 0;
  for (int i = 0; i < NChannelIO(); ++i)
  {
    const ChannelIOPair* p = GetChannelIO(i);
    // A pair replaces the current one only if neither of its counts is smaller. For example,
    // (1,1), (2,2), (1,2) ends at (2,2), because (1,2) has fewer inputs.
    if (p->mIn >= nIn && p->mOut >= nOut) nIn = p->mIn, nOut = p->mOut;
  }
  // With no declared pairs this asks for (0,0), which is refused, so nothing gets connected.
  SetChannelConfiguration(nIn, nOut);
}

void IPlugHeadless::PrepareToPlay(double sampleRate, int maxBlockSize)
{
  WDL_MutexLock lock(&mMutex);
  // A rate of zero or below keeps the previous rate, and the block size is kept at 1 or more.
  if (sampleRate > 0.0) mSampleRate = sampleRate;
  SetBlockSize(maxBlockSize < 1 ? 1 : maxBlockSize);
  Reset();
}

bool IPlugHeadless::SetChannelConfiguration(int nIn, int nOut)
{
  // The pair is checked before the mutex is taken; a pair that is not declared changes nothing.
  if (nIn < 0 || nOut < 0) return false;
  bool legal = false;
  for (int i = 0; i < NChannelIO(); ++i)
    if (GetChannelIO(i)->mIn == nIn && GetChannelIO(i)->mOut == nOut) legal = true;
  if (!legal) return false;
  WDL_MutexLock lock(&mMutex);
  ConnectInputChannels(0, nIn, true);
  // Disconnects every channel past the chosen counts, on both sides.
  ConnectInputChannels(nIn, NInChannels() - nIn, false);
  ConnectOutputChannels(0, nOut, true);
  ConnectOutputChannels(nOut, NOutChannels() - nOut, false);
  mNConnectedIn = nIn;
  mNConnectedOut = nOut;
  return true;
}

template <class Sample>
void IPlugHeadless::ProcessSlices(Sample** inputs, Sample** outputs, int nFrames)
{
  if (nFrames <= 0) return;
  WDL_MutexLock lock(&mMutex);
  // Guards against slicing with a block size below 1 if PrepareToPlay has never run.
  if (GetBlockSize() < 1) SetBlockSize(1);
  // Only the connected counts are handed on, so inputs and outputs need just that many pointers.
  const HostChannels<Sample> in = {0, mNConnectedIn, inputs};
  const HostChannels<Sample> out = {0, mNConnectedOut, outputs};
  ProcessHostBlockLocked(&in, 1, &out, 1, nFrames, false);
}

void IPlugHeadless::ProcessReplacing(double** inputs, double** outputs, int nFrames)
{
  ProcessSlices(inputs, outputs, nFrames);
}

void IPlugHeadless::ProcessReplacing(float** inputs, float** outputs, int nFrames)
{
  ProcessSlices(inputs, outputs, nFrames);
}

void IPlugHeadless::Record(const std::string& call)
{
  if (mRecordHostCalls) mHostCalls.push_back(call);
}

void IPlugHeadless::BeginInformHostOfParamChange(int paramIdx)
{
  Record("begin " + std::to_string(paramIdx));
}

void IPlugHeadless::InformHostOfParamChange(int paramIdx, double normalized)
{
  // Returns early so no text is formatted when nothing is being recorded; 0.5 on parameter 3 gives
  // "change 3 0.5".
  if (!mRecordHostCalls) return;
  char buf[64];
  std::snprintf(buf, sizeof(buf), "change %d %g", paramIdx, normalized);
  Record(buf);
}

void IPlugHeadless::EndInformHostOfParamChange(int paramIdx)
{
  Record("end " + std::to_string(paramIdx));
}

void IPlugHeadless::InformHostOfProgramChange()
{
  Record("program");
}

void IPlugHeadless::GetTimeSig(int* numerator, int* denominator)
{
  // Always reports 4/4, and skips null outputs.
  if (numerator) *numerator = 4;
  if (denominator) *denominator = 4;
}

void IPlugHeadless::GetTime(ITransportInfo* info)
{
  // Reports a default-constructed transport.
  if (info) *info = ITransportInfo();
}

void IPlugHeadless::RequestEditorResize(int width, int height)
{
  Record("resize " + std::to_string(width) + "x" + std::to_string(height));
}
