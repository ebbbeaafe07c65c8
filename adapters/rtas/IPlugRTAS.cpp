/*
 * Ties the framework effect to its RTAS process, in both directions. Host operations (parameter
 * gestures, transport, host identity, editor resize, state changes) go to the attached process and
 * return neutral values while none is attached. The process calls AttachProcess first, then
 * SetIOConnections before each render, and then ProcessBlock or PassThroughBlock. Those render
 * calls lay main inputs, side-chain and outputs out as channel runs for the shared block
 * processor. The instance mutex guards the connection counts, the side-chain flag and parameter
 * writes made from host controls.
 */
#include "adapters/rtas/IPlugRTAS.h"

#include "adapters/rtas/IPlugProcess.h"
#include "framework/Trace.h"

IPlugRTAS::IPlugRTAS(const IPlugInstanceInfo&, int nParams, const char* channelIOStr, int nPresets,
                     const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
                     int uniqueID, int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument,
                     int nSidechainChannels)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
              latency, doesMidi, hasStateChunks, isInstrument, kAPIRTAS),
    mNSidechainChannels(nSidechainChannels < 0 ? 0 : nSidechainChannels)
{
  Trace("IPlugRTAS::IPlugRTAS", __LINE__, "%s", effectName ? effectName : "");
  // The delay line is created only for an effect that has inputs.
  if (NInChannels() > 0) CreateDelay();
  ConnectInputChannels(0, NInChannels(), true);
  ConnectOutputChannels(0, NOutChannels(), true);
  SetBlockSize(1024);
}

IPlugRTAS::~IPlugRTAS() = default;

// ---- Host operations

void IPlugRTAS::BeginInformHostOfParamChange(int paramIdx)
{
  // A host control index is the parameter index + 2, so parameter 3 is control 5. This is the
  // inverse of the - 2 in SetParamFromControl.
  const int32_t control = paramIdx + 2;
  if (mProcess && paramIdx >= 0 && mProcess->GetControl(control)) mProcess->TouchControl(control);
}

void IPlugRTAS::InformHostOfParamChange(int paramIdx, double)
{
  const int32_t control = paramIdx + 2;
  int32_t value = 0;
  // The value comes from the process's conversion of the parameter. Nothing is sent when the
  // control is missing or the conversion fails.
  if (mProcess && paramIdx >= 0 && mProcess->GetControl(control) && mProcess->ControlValueOfParam(paramIdx, &value))
    mProcess->SetControlValue(control, value);
}

void IPlugRTAS::EndInformHostOfParamChange(int paramIdx)
{
  const int32_t control = paramIdx + 2;
  if (mProcess && paramIdx >= 0 && mProcess->GetControl(control)) mProcess->ReleaseControl(control);
}

void IPlugRTAS::InformHostOfProgramChange()
{
  // Each parameter gets a full begin/set/end gesture, so the host picks up every value of the new
  // program.
  for (int i = 0; i < NParams(); ++i)
  {
    BeginInformHostOfParamChange(i);
    InformHostOfParamChange(i, 0.0);
    EndInformHostOfParamChange(i);
  }
}

int IPlugRTAS::GetSamplePos()
{
  return mProcess ? mProcess->GetSamplePos() : 0;
}

double IPlugRTAS::GetTempo()
{
  return mProcess ? mProcess->GetTempo() : 0.0;
}

void IPlugRTAS::GetTimeSig(int* numerator, int* denominator)
{
  if (mProcess) mProcess->GetTimeSig(numerator, denominator);
}

void IPlugRTAS::GetTime(ITransportInfo* info)
{
  if (!mProcess || !info) return;
  mProcess->GetTime(&info->mSamplePos, &info->mTempo, &info->mPPQPos, &info->mLastBar, &info->mNumerator,
                    &info->mDenominator, &info->mCycleStart, &info->mCycleEnd, &info->mTransportIsRunning,
                    &info->mTransportLoopEnabled);
}

HostCode IPlugRTAS::GetHost()
{
  // The host is identified lazily, on the first query after a process is attached. Until then the
  // query returns kHostUninit.
  if (mHost == kHostUninit && mProcess) SetHost("ProTools", mProcess->GetHostVersion());
  return mHost;
}

void IPlugRTAS::RequestEditorResize(int, int)
{
  if (mProcess) mProcess->RequestEditorResize();
}

void IPlugRTAS::NotifyHostStateChanged()
{
  if (mProcess) mProcess->NotifyHostStateChanged();
}

// ---- What the process calls

void IPlugRTAS::AttachProcess(IPlugProcess* process)
{
  mProcess = process;
  // Uninitialised presets are removed when the process attaches. The block size then follows the
  // process's maximum, for example 8192 for the offline form, before the effect is told it is
  // connected.
  PruneUninitializedPresets();
  if (process) SetBlockSize(process->GetMaxBlockSize());
  OnHostConnected();
}

void IPlugRTAS::SetIOConnections(int nIn, int nOut)
{
  WDL_MutexLock lock(&mMutex);
  const int nChOut = NOutChannels();
  nIn = nIn < 0 ? 0 : nIn;
  // Negative counts become 0, and outputs are limited to the effect's width. For example, nOut 4
  // on an effect with 2 output channels becomes 2.
  nOut = nOut < 0 ? 0 : (nOut > nChOut ? nChOut : nOut);
  // The host's input list holds the main inputs, then the side-chain while
  // it is on; the side-chain channel follows the rule all formats share.
  const bool sidechain = mSideChainConnected && mNSidechainChannels > 0;
  // Main inputs bind from channel 0. The side-chain goes to the first channel after the main
  // inputs when it is on. The returned channel is kept so RenderHostBlock can tell whether to add
  // the side-chain run.
  mSidechainChannel = ConnectHostInputs(nIn, sidechain, NInChannels() - mNSidechainChannels);
  ConnectOutputChannels(0, nOut, true);
  // Output channels beyond the host's count are disconnected.
  ConnectOutputChannels(nOut, nChOut - nOut, false);
  mNHostInputs = nIn;
  mNHostOutputs = nOut;
  // Only inputs the effect has are bound as main inputs. For example, 3 host inputs on a 2-input
  // effect bind 2.
  mNMainBound = nIn < NInChannels() ? nIn : NInChannels();
}

void IPlugRTAS::SetSideChainConnected(bool connected)
{
  WDL_MutexLock lock(&mMutex);
  // Scratch buffers are cleared only on a real change of state, not on a repeated call.
  if (connected != mSideChainConnected) ClearScratchBuffers();
  mSideChainConnected = connected;
}

bool IPlugRTAS::IsSideChainConnected()
{
  WDL_MutexLock lock(&mMutex);
  return mSideChainConnected;
}

void IPlugRTAS::RenderHostBlock(float** inputs, float** outputs, int nFrames, bool bypassed)
{
  // A zero-length block returns before the mutex is taken.
  if (nFrames <= 0) return;
  WDL_MutexLock lock(&mMutex);
  HostChannels<float> in[2];
  int nRuns = 0;
  in[nRuns++] = { 0, mNMainBound, inputs };
  // The side-chain pointer sits right after the host's main inputs in the same array; with 2 host
  // inputs it is inputs[2].
  if (mSidechainChannel >= 0) in[nRuns++] = { mSidechainChannel, 1, inputs ? inputs + mNHostInputs : nullptr };
  const HostChannels<float> out = { 0, mNHostOutputs, outputs };
  ProcessHostBlockLocked(in, nRuns, &out, 1, nFrames, bypassed);
}

void IPlugRTAS::ProcessBlock(float** inputs, float** outputs, int nFrames)
{
  RenderHostBlock(inputs, outputs, nFrames, false);
}

void IPlugRTAS::PassThroughBlock(float** inputs, float** outputs, int nFrames)
{
  RenderHostBlock(inputs, outputs, nFrames, true);
}

void IPlugRTAS::SetParamFromControl(int32_t controlIdx)
{
  double value = 0.0;
  // If the control cannot be converted to a parameter value, the parameter is left unchanged.
  if (!mProcess || !mProcess->ParamValueOfControl(controlIdx, &value)) return;
  const int paramIdx = controlIdx - 2;
  IParam* param = GetParam(paramIdx);
  WDL_MutexLock lock(&mMutex);
  if (mGraphics) mGraphics->SetParameterFromPlug(paramIdx, value, false);
  // The value is clamped into the parameter's range; with range 0..1, a value of 1.5 becomes 1.
  param->mValue = value < param->mMin ? param->mMin : (value > param->mMax ? param->mMax : value);
  OnParamChange(paramIdx);
}

void IPlugRTAS::PruneUninitializedPresets()
{
  // The walk runs backwards, so a deletion never shifts an index that has yet to be visited.
  for (int i = mPresets.GetSize() - 1; i >= 0; --i)
    if (!mPresets.Get(i)->mInitialized) mPresets.Delete(i, true);
}
