#pragma once
// The AAX adapter: an IPlugBase (first base) and the host's effect parameters
// object (second base). Publishes the framework's parameters as AAX
// parameters "1".."n" plus the master bypass, applies host values, reports
// edit gestures, frames the state as the AAX chunk, reads the transport and
// renders the host's blocks.
#include <atomic>
#include <string>
#include <vector>

#include "adapters/aax/AAX_CIPlugParameters.h"
#include "framework/IPlugBase.h"
#include "platform/wdl/heapbuf.h"

class AAX_IParameter;
class AAX_ITransport;

// What the AAX build gives the effect's constructor: nothing.
struct IPlugInstanceInfo
{
};

class IPlugAAX : public IPlugBase, public AAX_CIPlugParameters
{
public:
  // Frames of the scratch buffers; longer host blocks run in slices.
  static constexpr int kBlockSize = 1024;

  // The last argument (sidechain channels) is not read: the channel-I/O text
  // says where the sidechain is.
  IPlugAAX(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr, int nPresets,
           const char* effectName, const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
           int mfrID, int latency, bool doesMidi, bool hasStateChunks, bool isInstrument, int nSidechainChannels);
  ~IPlugAAX() override;

  // The AAX ID of a parameter index ("%i" of idx + 1), and back (-1 for a
  // text that is no number).
  static std::string AAXParameterID(int idx);
  static int ParamIdxFromAAXID(AAX_CParamID id);

  // ---- IPlugBase: what the framework and the editor ask of the host
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfProgramChange() override {}
  int GetSamplePos() override;
  double GetTempo() override;
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITransportInfo* info) override;
  void RequestEditorResize(int width, int height) override;
  void SetLatency(int samples) override;
  bool SendMidiMessage(IMidiMessage*) override { return false; }
  void NotifyHostStateChanged() override;

  // ---- AAX effect parameters
  AAX_Result OnHostParameterValue(AAX_CParamID id, double normalized, AAX_EUpdateSource source) override;
  AAX_Result ChunkIdForIndex(int32_t index, AAX_CTypeID* id) const override;
  AAX_Result StateChunkSize(AAX_CTypeID id, int32_t* size) override;
  AAX_Result WriteStateChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) override;
  AAX_Result ReadStateChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareStateChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;
  AAX_Result CreateAAXParameters() override;
  void RenderBlock(AAX_RenderRecord* record) override;

  AAX_IParameter* mBypassParameter = nullptr;  // owned by the parameter manager
  // The transport of the last rendered block: written under the instance
  // mutex by the render call, read by the transport queries without it.
  std::atomic<AAX_ITransport*> mTransport { nullptr };
  std::vector<std::string> mParamIDs;  // per IParam, in parameter order

private:
  // The published ID of a parameter index; null before publishing.
  const char* PublishedID(int paramIdx) const;
  AAX_Result CreateParameters();

  // One host buffer per channel record for the render call, sized here.
  WDL_TypedBuf<float*> mHostInputs;
  WDL_TypedBuf<float*> mHostOutputs;
};
