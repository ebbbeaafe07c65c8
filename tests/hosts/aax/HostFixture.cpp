/*
 * Gives the fixture one module object for the whole process and the helpers that read what it
 * registers. Each test's SetUp registers that module into the test's own collection and stops the
 * test if loading, registration or the effect lookup fails. Components are looked up by index, and
 * chunk data is read back as doubles.
 */
#include "tests/hosts/aax/HostFixture.h"

#include <cstring>


namespace aaxhost
{
AAXModule& Module()
{
  // A function-local static, so the module is loaded on the first call and then shared by every
  // test and fixture in the process.
  static AAXModule module(ORV_AAX_MODULE_PATH);
  return module;
}

void AAXHost::SetUp()
{
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  mRegisterResult = Module().Register(&mCollection);
  ASSERT_EQ(mRegisterResult, AAX_SUCCESS);
  ASSERT_NE(Effect(), nullptr);
}

const AAXHostComponentDescriptor* AAXHost::Component(int idx) const
{
  const AAXHostEffectDescriptor* e = Effect();
  // A negative or too large index, or a missing effect, gives null instead of indexing past the
  // vector.
  return e && idx >= 0 && idx < (int) e->mComponents.size() ? e->mComponents[(size_t) idx] : nullptr;
}

std::vector<double> AAXHost::ChunkValues(const std::vector<char>& chunk)
{
  std::vector<double> out;
  // A buffer shorter than the header gives an empty result, so fSize is never read from outside
  // it.
  if (chunk.size() < (size_t) kAAX_ChunkHeaderSize) return out;
  const AAX_SPlugInChunk* c = AAXHostInstance::AsChunk(chunk);
  const unsigned char* d = (const unsigned char*) c->fData;
  // A trailing run of fewer than 8 bytes is dropped, and a negative fSize gives no values; for
  // example, fSize 20 gives two doubles.
  for (int i = 0; i + 8 <= c->fSize; i += 8)
  {
    uint64_t bits = 0;
    // The value is built from little-endian bytes whatever the platform's byte order: byte 7 is
    // shifted in first and so ends up highest.
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | d[i + b];  // little-endian
    double v;
    std::memcpy(&v, &bits, 8);
    out.push_back(v);
  }
  return out;
}
}  // namespace aaxhost
