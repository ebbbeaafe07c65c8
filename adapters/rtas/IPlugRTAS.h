#pragma once
// The framework's RTAS adapter: the effect derives from it in the RTAS
// deliverables. Host operations go to the process that owns the effect;
// the process calls in to render, connect channels, switch the side-chain
// and apply host control changes.
#include "framework/IPlugBase.h"

class IPlugProcess;

// The RTAS form passes nothing at creation.
struct IPlugInstanceInfo
{
};

class IPlugRTAS : public IPlugBase
{
public:
  IPlugRTAS(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr, int nPresets,
            const char* effectName, const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
            int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument, int nSidechainChannels);
  ~IPlugRTAS() override;

  // ---- Host operations
  void BeginInformHostOfParamChange(int paramIdx) override;
  // Sends the parameter's current value; the normalized argument is not used.
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfProgramChange() override;
  int GetSamplePos() override;
  double GetTempo() override;
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITransportInfo* info) override;
  HostCode GetHost() override;
  // Closes the editor window and asks the host to resize its plug-in window;
  // the sizes are not used (the host asks the editor for them).
  void RequestEditorResize(int width, int height) override;
  bool SendMidiMessage(IMidiMessage*) override { return false; }
  void NotifyHostStateChanged() override;

  // ---- What the process calls
  void AttachProcess(IPlugProcess* process);
  IPlugProcess* GetProcess() const { return mProcess; }
  using IPlugBase::ProcessBlock;
  // A render call on the host's 32-bit buffers (main inputs, then the
  // side-chain while it is on), under the instance mutex.
  void ProcessBlock(float** inputs, float** outputs, int nFrames);
  // The same, passing the inputs through.
  void PassThroughBlock(float** inputs, float** outputs, int nFrames);
  // Connects the host's main inputs and outputs, and the side-chain while it
  // is on (IPlugBase::ConnectHostInputs), under the instance mutex.
  void SetIOConnections(int nIn, int nOut);
  // From the host's thread, under the instance mutex: clears the scratch
  // buffers when the state changes; the next render call connects it.
  void SetSideChainConnected(bool connected);
  bool IsSideChainConnected();
  // A host change of control index: the parameter index + 2 takes the
  // control's value (clamped to its range; the editor gets it unclamped).
  void SetParamFromControl(int32_t controlIdx);

  // ---- Framework members only the RTAS forms carry
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  // Removes the preset slots never initialised; the others keep their order.
  void PruneUninitializedPresets();

private:
  void RenderHostBlock(float** inputs, float** outputs, int nFrames, bool bypassed);

  bool mSideChainConnected = false;
  IPlugProcess* mProcess = nullptr;
  int mNSidechainChannels = 0;
  int mNHostInputs = 0, mNHostOutputs = 0, mNMainBound = 0;
  int mSidechainChannel = -1;  // the channel the side-chain is bound to, -1 none
};
