#pragma once
// The audio side of a component: bus arrangements, processing setup and the
// processing call with its records.
#include <cstddef>
#include "platform/vst3/FUnknown.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEventList.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/ProcessContext.h"

namespace Steinberg
{
namespace Vst
{
using SpeakerArrangement = uint64;  // one bit per speaker
using Speaker = uint64;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using TSamples = int64;

namespace SpeakerArr
{
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = 1 << 19;          // M
constexpr SpeakerArrangement kStereo = 0x3;            // L R
constexpr SpeakerArrangement k30Music = 0x103;         // L R S
constexpr SpeakerArrangement kBFormat = 0xF00000;      // W X Y Z
constexpr SpeakerArrangement k50 = 0x37;               // L R C Ls Rs
constexpr SpeakerArrangement k51 = 0x3F;               // L R C Lfe Ls Rs

// Number of speakers (set bits) of an arrangement.
inline int32 getChannelCount(SpeakerArrangement arr)
{
  int32 n = 0;
  for (; arr; arr &= arr - 1) ++n;
  return n;
}
}  // namespace SpeakerArr

enum SymbolicSampleSizes
{
  kSample32 = 0,
  kSample64 = 1,
};

enum ProcessModes
{
  kRealtime = 0,
  kPrefetch = 1,
  kOffline = 2,
};

constexpr uint32 kNoTail = 0;
constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

struct ProcessSetup
{
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers
{
  int32 numChannels;
  uint64 silenceFlags;  // bit n: channel n is silent
  union
  {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct ProcessData
{
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;   // entries of inputs, one per input bus
  int32 numOutputs;  // entries of outputs, one per output bus
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;  // may be null
};

class IAudioProcessor : public FUnknown
{
public:
  virtual tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) = 0;
  virtual tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 PLUGIN_API getLatencySamples() = 0;
  virtual tresult PLUGIN_API setupProcessing(ProcessSetup* setup) = 0;
  virtual tresult PLUGIN_API setProcessing(TBool state) = 0;
  virtual tresult PLUGIN_API process(ProcessData* data) = 0;
  virtual uint32 PLUGIN_API getTailSamples() = 0;

  static constexpr Uid iid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

static_assert(sizeof(IAudioProcessor) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8 && offsetof(ProcessSetup, sampleRate) == 16,
              "ProcessSetup");
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8 &&
                offsetof(AudioBusBuffers, silenceFlags) == 8 && offsetof(AudioBusBuffers, channelBuffers32) == 16,
              "AudioBusBuffers");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(ProcessData) == 48 && alignof(ProcessData) == 4 && offsetof(ProcessData, inputs) == 20 &&
                offsetof(ProcessData, processContext) == 44,
              "ProcessData (x86)");
#else
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8 && offsetof(ProcessData, inputs) == 24 &&
                offsetof(ProcessData, processContext) == 72,
              "ProcessData (x86-64)");
#endif
}  // namespace Vst
}  // namespace Steinberg
