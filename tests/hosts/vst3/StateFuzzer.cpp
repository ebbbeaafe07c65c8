// libFuzzer target: arbitrary bytes, delivered in arbitrary read sizes, into
// the controller's setState, and arbitrary blocks into UnserializeParams. One
// instance lives across all inputs; after each input every parameter must be
// finite and inside its range, and every host value inside [0, 1].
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
}  // namespace

#ifdef ORV_FUZZ_AAX
// The AAX chunk reader (tests/hosts/aax/ChunkFuzzer.cpp) takes one input in three.
void FuzzAAXChunk(FuzzedDataProvider& in);
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  DravoltOrvandel* plug = Instance();
  FuzzedDataProvider in(data, size);
#ifdef ORV_FUZZ_AAX
  if (in.ConsumeIntegralInRange<int>(0, 2) == 2)
  {
    FuzzAAXChunk(in);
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
  return 0;
}
