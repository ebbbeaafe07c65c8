// libFuzzer target of one preset reader, chosen at build time by
// ORV_FUZZ_READER: 0 program files, 1 bank files, 2 the all-presets block.
// The input is either raw bytes or a valid file of the instance cut short and
// patched. After each input every parameter and every stored slot value must
// be finite and inside its range, and every slot name terminated.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "extras/PresetFiles.h"
#include "tests/extras/ExtrasPlug.h"

namespace
{
ExtrasPlug* Instance(bool chunks)
{
  static ExtrasPlug* plugs[2] = { nullptr, nullptr };
  ExtrasPlug*& p = plugs[chunks ? 1 : 0];
  if (!p)
  {
    p = new ExtrasPlug(3, chunks, 20);
    p->CreateDefaultPresets("-", 2);
  }
  p->mCalls.clear();
  return p;
}

bool InRange(const IParam* p, double v)
{
  return std::isfinite(v) && v >= p->GetMin() && v <= p->GetMax();
}

void CheckInvariants(const ExtrasPlug* plug)
{
  for (int i = 0; i < plug->NParams(); ++i)
    if (!InRange(plug->GetParam(i), plug->GetParam(i)->Value())) std::abort();
  for (int s = 0; s < plug->NPresets(); ++s)
  {
    const PresetSlot* slot = plug->mPresets.Get(s);
    bool terminated = false;
    for (char c : slot->mName) terminated = terminated || c == 0;
    if (!terminated) std::abort();
    if (!slot->mInitialized) continue;
    if (slot->mChunk.Size() != 8 * plug->NParams()) std::abort();
    for (int i = 0; i < plug->NParams(); ++i)
      if (!InRange(plug->GetParam(i), GetLE64(slot->mChunk.GetBytes() + 8 * i))) std::abort();
  }
}

std::vector<unsigned char> ValidInput(ExtrasPlug* plug)
{
#if ORV_FUZZ_READER == 0
  return MakeProgramFile(plug);
#elif ORV_FUZZ_READER == 1
  return MakeBankFile(plug);
#else
  StateChunk chunk;
  plug->SerializePresets(&chunk);
  return std::vector<unsigned char>(chunk.GetBytes(), chunk.GetBytes() + chunk.Size());
#endif
}

void Read(ExtrasPlug* plug, const std::vector<unsigned char>& bytes, int startPos)
{
#if ORV_FUZZ_READER == 0
  (void) startPos;
  LoadProgramFile(plug, bytes.data(), (int) bytes.size());
#elif ORV_FUZZ_READER == 1
  (void) startPos;
  LoadBankFile(plug, bytes.data(), (int) bytes.size());
#else
  StateChunk chunk;
  if (!bytes.empty()) chunk.PutBytes(bytes.data(), (int) bytes.size());
  plug->UnserializePresets(&chunk, startPos);
#endif
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzedDataProvider in(data, size);
  ExtrasPlug* plug = Instance(in.ConsumeBool());
  const int startPos = in.ConsumeIntegralInRange<int>(-4, 16);
  std::vector<unsigned char> bytes;
  if (in.ConsumeBool())
  {
    bytes = ValidInput(plug);
    bytes.resize(in.ConsumeIntegralInRange<size_t>(0, bytes.size()));
    while (in.remaining_bytes() >= 3 && !bytes.empty())
    {
      const size_t pos = in.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1);
      bytes[pos] ^= in.ConsumeIntegral<uint8_t>();
    }
  }
  else
  {
    bytes = in.ConsumeRemainingBytes<unsigned char>();
  }
  Read(plug, bytes, startPos);
  CheckInvariants(plug);
  return 0;
}
