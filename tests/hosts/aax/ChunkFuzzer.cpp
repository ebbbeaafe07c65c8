// The AAX part of the state fuzzer: arbitrary size fields and bytes read as
// the AAX chunk by the module's instance, loaded and set up as a host does.
// After each input every published value must be finite and normalized in
// [0, 1], and the chunk the instance writes back must hold finite values
// inside the ranges the host was given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/aax/AAXHostCollection.h"
#include "platform/aax/AAX_IParameter.h"
#include "tests/hosts/aax/AAXHostInstance.h"
#include "tests/hosts/aax/AAXModule.h"

namespace
{
constexpr AAX_CTypeID kChunkID = 0x44764F72;  // 'DvOr'
// A host's record holds the data its size field names; larger size fields
// are folded below this so the record can hold them (far above the 160-byte
// state, small enough to keep every input quick).
constexpr int32_t kMaxRecordData = 1 << 14;

struct Host
{
  AAXModule module { ORV_AAX_MODULE_PATH };
  AAXHostCollection collection;
  std::unique_ptr<aaxhost::AAXHostInstance> instance;
};

Host& TheHost()
{
  static Host* host = [] {
    Host* h = new Host;
    if (!h->module.IsLoaded() || h->module.Register(&h->collection) != AAX_SUCCESS) std::abort();
    const AAXHostEffectDescriptor* effect = h->collection.Effect("com.Dravolt.aax.DravoltOrvandel");
    if (!effect || effect->mComponents.empty()) std::abort();
    h->instance.reset(new aaxhost::AAXHostInstance(effect, effect->mComponents.back()));
    if (!h->instance->IsReady()) std::abort();
    return h;
  }();
  return *host;
}

void CheckInvariants(aaxhost::AAXHostInstance& inst)
{
  int32_t n = 0;
  inst.mEffect->GetNumberOfParameters(&n);
  for (int32_t i = 0; i < n; ++i)
  {
    const double v = inst.mEffect->GetParameterAt(i)->GetNormalizedValue();
    if (!(v >= 0.0 && v <= 1.0)) std::abort();
  }
  const std::vector<char> saved = inst.SaveChunk();
  if (saved.empty()) std::abort();
  const AAX_SPlugInChunk* chunk = aaxhost::AAXHostInstance::AsChunk(saved);
  for (int k = 0; 8 * (k + 1) <= chunk->fSize; ++k)
  {
    double v;
    std::memcpy(&v, chunk->fData + 8 * k, 8);
    if (!std::isfinite(v)) std::abort();
    // Attack and Release take their ranges from the model, not from the host's taper.
    if (k == 2 || k == 3)
    {
      if (!(v > 0.0)) std::abort();
      continue;
    }
    const AAX_IParameter* p = inst.mEffect->GetParameterAt(k + 1);
    const double lo = p->NormalizedToReal(0.0), hi = p->NormalizedToReal(1.0);
    if (v < lo || v > hi) std::abort();
  }
}
}  // namespace

void FuzzAAXChunk(FuzzedDataProvider& in)
{
  Host& host = TheHost();
  aaxhost::AAXHostInstance& inst = *host.instance;
  const bool compare = in.ConsumeBool();
  const AAX_CTypeID id = in.ConsumeBool() ? kChunkID : in.ConsumeIntegral<uint32_t>();
  int32_t sizeField = in.ConsumeIntegral<int32_t>();
  if (sizeField > kMaxRecordData) sizeField %= kMaxRecordData + 1;
  std::vector<uint8_t> bytes = in.ConsumeRemainingBytes<uint8_t>();
  if (sizeField > (int32_t) bytes.size()) bytes.resize((size_t) sizeField, 0);
  const std::vector<char> chunk =
    aaxhost::AAXHostInstance::MakeChunk(id, bytes.data(), (int32_t) bytes.size(), sizeField);
  if (compare)
  {
    bool equal = false;
    if (inst.mEffect->CompareStateChunk(aaxhost::AAXHostInstance::AsChunk(chunk), &equal) != AAX_SUCCESS)
      std::abort();
  }
  else
  {
    inst.mEffect->ReadStateChunk(id, aaxhost::AAXHostInstance::AsChunk(chunk));
  }
  CheckInvariants(inst);
}
