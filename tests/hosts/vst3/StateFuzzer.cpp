// libFuzzer target: arbitrary bytes, delivered in arbitrary read sizes, into
// the controller's setState, and arbitrary blocks into UnserializeParams
// (and, when built in, the RTAS chunk reader). One
// instance lives across all inputs; after each input every parameter must be
// finite and inside its range, every host value inside [0, 1], and a short
// block processed with the restored state must come out finite.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effect/DravoltOrvandel.h"
#include "platform/vst3/IBStream.h"

using namespace Steinberg;

namespace
{
// Delivers its bytes in the read sizes it was given, and may fail a read or
// report a read that delivered nothing.
class FuzzStream : public IBStream
{
public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override
  {
    if (obj) *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }

  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
  {
    if (numBytesRead) *numBytesRead = 0;
    if (mCall < mFailAt.size() && mFailAt[mCall++]) return kResultFalse;
    size_t n = numBytes > 0 ? (size_t) numBytes : 0;
    if (!mSizes.empty()) n = std::min(n, (size_t) mSizes[mNext++ % mSizes.size()]);
    n = std::min(n, mBytes.size() - mPos);
    if (n > 0) std::memcpy(buffer, mBytes.data() + mPos, n);
    mPos += n;
    if (numBytesRead) *numBytesRead = (int32) n;
    return (n == 0 && mFailAtEnd) ? kResultFalse : kResultOk;
  }
  tresult PLUGIN_API write(void*, int32, int32*) override { return kResultFalse; }
  tresult PLUGIN_API seek(int64, int32, int64*) override { return kResultFalse; }
  tresult PLUGIN_API tell(int64*) override { return kResultFalse; }

  std::vector<uint8_t> mBytes;
  std::vector<uint8_t> mSizes;  // bytes per read, in turn (0 delivers nothing)
  std::vector<bool> mFailAt;    // reads that fail outright, by call number
  bool mFailAtEnd = true;
  size_t mPos = 0, mNext = 0, mCall = 0;
};

DravoltOrvandel* Instance()
{
  static DravoltOrvandel* plug = [] {
    DravoltOrvandel* p = new DravoltOrvandel(IPlugInstanceInfo());
    p->initialize(nullptr);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample64, 256, 48000.0 };
    p->setupProcessing(&setup);
    return p;
  }();
  return plug;
}

void CheckInvariants(DravoltOrvandel* plug)
{
  for (int i = 0; i < plug->NParams(); ++i)
  {
    const IParam* p = plug->GetParam(i);
    if (!std::isfinite(p->Value()) || p->Value() < p->GetMin() || p->Value() > p->GetMax()) std::abort();
    const double n = plug->getParamNormalized((Vst::ParamID) i);
    if (!(n >= 0.0 && n <= 1.0)) std::abort();
  }
}
// A short block of a full-scale tone on the main input and the sidechain,
// processed with whatever state the input left.
void ProcessShortBlock(DravoltOrvandel* plug)
{
  constexpr int kFrames = 64;
  static double channels[6][kFrames];
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kFrames; ++i) channels[c][i] = std::sin(0.3 * i + c);
  double* main[2] = { channels[0], channels[1] };
  double* side[2] = { channels[2], channels[3] };
  double* out[2] = { channels[4], channels[5] };
  Vst::AudioBusBuffers inputs[2] {};
  inputs[0].numChannels = 2;
  inputs[0].channelBuffers64 = main;
  inputs[1].numChannels = 2;
  inputs[1].channelBuffers64 = side;
  Vst::AudioBusBuffers outputs[1] {};
  outputs[0].numChannels = 2;
  outputs[0].channelBuffers64 = out;
  Vst::ProcessData data {};
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample64;
  data.numSamples = kFrames;
  data.numInputs = 2;
  data.numOutputs = 1;
  data.inputs = inputs;
  data.outputs = outputs;
  if (plug->process(&data) != kResultOk) std::abort();
  for (int c = 4; c < 6; ++c)
    for (int i = 0; i < kFrames; ++i)
      if (!std::isfinite(channels[c][i])) std::abort();
}
}  // namespace

#ifdef ORV_FUZZ_RTAS_CHUNK
void FuzzRTASChunk(IPlugBase* plug, FuzzedDataProvider& in);  // tests/hosts/rtas/ChunkFuzz.cpp
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  DravoltOrvandel* plug = Instance();
  FuzzedDataProvider in(data, size);
#ifdef ORV_FUZZ_RTAS_CHUNK
  if (in.ConsumeIntegralInRange<int>(0, 2) == 0)
  {
    FuzzRTASChunk(plug, in);
    CheckInvariants(plug);
    return 0;
  }
#endif
  if (in.ConsumeBool())
  {
    FuzzStream stream;
    stream.mFailAtEnd = in.ConsumeBool();
    stream.mSizes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 8));
    for (size_t k = in.ConsumeIntegralInRange<size_t>(0, 4); k > 0; --k) stream.mFailAt.push_back(in.ConsumeBool());
    stream.mBytes = in.ConsumeRemainingBytes<uint8_t>();
    plug->setControllerState(&stream);
  }
  else
  {
    const int startPos = in.ConsumeIntegralInRange<int>(-8, 200);
    const std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
    StateChunk chunk;
    if (!bytes.empty()) chunk.PutBytes(bytes.data(), (int) bytes.size());
    plug->UnserializeParams(&chunk, startPos);
  }
  CheckInvariants(plug);
  ProcessShortBlock(plug);
  return 0;
}
