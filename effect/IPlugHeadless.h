#pragma once
// The adapter of the Linux tools and tests: the host-facing operations of
// IPlugBase as quiet no-ops (optionally recorded), plus the few calls a host
// makes, as plain functions: prepare for a rate and block size, choose a
// channel configuration, process buffers of any length.
//
// Adapter contract (what the effect expects of every adapter header, so the
// VST 3, AAX and RTAS builds can put their own class in its place):
//  - a type IPlugInstanceInfo, passed by const reference to the effect's
//    constructor and on to the adapter's;
//  - a constructor (const IPlugInstanceInfo&, nParams, channelIOStr, nPresets,
//    effectName, productName, mfrName, vendorVersion, uniqueID, mfrID,
//    latency, doesMidi, hasStateChunks, isInstrument, nSidechainChannels),
//    the effect's description in its order.
#include <string>
#include <vector>

#include "framework/IPlugBase.h"

struct IPlugInstanceInfo
{
  PlugAPI mAPI = kAPIStandalone;  // any kind but kAPIVST2 labels buses, not channels
};

class IPlugHeadless : public IPlugBase
{
public:
  IPlugHeadless(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr, int nPresets,
                const char* effectName, const char* productName, const char* mfrName, int vendorVersion,
                int uniqueID, int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument,
                int nSidechainChannels);

  // ---- What a host does
  // Sets the rate and the largest block, then resets the plug-in.
  void PrepareToPlay(double sampleRate, int maxBlockSize);
  // Connects the first nIn inputs and nOut outputs and disconnects the rest;
  // false (nothing changed) when the pair is not one of the plug-in's.
  bool SetChannelConfiguration(int nIn, int nOut);
  // Processes nFrames frames of the connected channels (inputs[k] is the
  // k-th connected input), in slices of the prepared block size. The buffers
  // may be the same (in place). Takes the instance mutex.
  void ProcessReplacing(double** inputs, double** outputs, int nFrames);
  void ProcessReplacing(float** inputs, float** outputs, int nFrames);
  int NSidechainChannels() const { return mNSidechainChannels; }

  // ---- Host operations
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfProgramChange() override;
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return 120.0; }
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITransportInfo* info) override;
  void RequestEditorResize(int width, int height) override;
  bool SendMidiMessage(IMidiMessage*) override { return false; }

  // When on, the host operations above are recorded in mHostCalls
  // ("begin 3", "change 3 0.5", "end 3", "program", "resize 800x600").
  bool mRecordHostCalls = false;
  std::vector<std::string> mHostCalls;

private:
  template <class Sample>
  void ProcessSlices(Sample** inputs, Sample** outputs, int nFrames);
  void Record(const std::string& call);

  int mNSidechainChannels = 0;
  int mNConnectedIn = 0, mNConnectedOut = 0;
};
