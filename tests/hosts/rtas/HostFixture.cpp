/*
 * Builds each RTAS test the way a host would. SetUp clears the recording host, opens the shared
 * module with 73 and the recording call table, and takes its group. Insert creates processes that
 * mProcesses owns, and TearDown destroys them before Close. Controls are set through their own
 * conversions, audio is pushed through HostRender in slices, and chunks are sized and then
 * fetched. Sine and Rms make and measure the test signals.
 */
#include "tests/hosts/rtas/HostFixture.h"

#include <algorithm>
#include <cmath>

#include "platform/rtas/CPluginControl_Continuous.h"
#include "platform/rtas/CPluginControl_Discrete.h"

PlugInModule& Module()
{
#ifdef ORV_RTAS_MODULE_PATH
  // A function-local static, so one module object is shared by every test in the program and is
  // created on the first call.
  static PlugInModule module(ORV_RTAS_MODULE_PATH);
#else
  static PlugInModule module("");
#endif
  return module;
}

void RTASHostTest::SetUp()
{
  host.Reset();
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  ASSERT_EQ(Module().Open(73, &mCalls), 0);
  group = Module().Group();
  ASSERT_NE(group, nullptr);
}

void RTASHostTest::TearDown()
{
  // Clearing first destroys every insert while the module is still open.
  mProcesses.clear();
  // A null group means SetUp failed before or at Open, so there is nothing to close.
  if (group) Module().Close();
}

CEffectProcessRTAS* RTASHostTest::Insert(OSType typeID, int sampleRate)
{
  CEffectType* type = group->FindEffectType(typeID);
  if (!type) return nullptr;
  CProcess* p = type->HostCreateProcess(sampleRate);
  if (!p) return nullptr;
  mProcesses.emplace_back(p);
  // If the process is not a real-time one, the cast gives null, but the fixture still owns the
  // process.
  return dynamic_cast<CEffectProcessRTAS*>(p);
}

void RTASHostTest::SetDiscrete(CProcess* p, int controlIdx, int value)
{
  auto* c = dynamic_cast<CPluginControl_Discrete*>(p->GetControl(controlIdx));
  // An ASSERT failure in this void helper returns only from the helper; the calling test keeps
  // running.
  ASSERT_NE(c, nullptr) << controlIdx;
  p->HostSetControlValue(controlIdx, c->ConvertDiscreteToControl(value));
}

void RTASHostTest::SetContinuous(CProcess* p, int controlIdx, double value)
{
  auto* c = dynamic_cast<CPluginControl_Continuous*>(p->GetControl(controlIdx));
  ASSERT_NE(c, nullptr) << controlIdx;
  p->HostSetControlValue(controlIdx, c->ConvertContinuousToControl(value));
}

Channels RTASHostTest::Render(CEffectProcessRTAS* p, const Channels& inputs, int nOutputs, int block)
{
  // The frame count comes from the first input. With no inputs, the outputs are empty and nothing
  // renders.
  const int n = inputs.empty() ? 0 : (int) inputs[0].size();
  Channels out((size_t) nOutputs, std::vector<float>((size_t) n, 0.0f));
  // Each pointer array has one slot more than the channels, and the extra slot stays null.
  std::vector<float*> in(inputs.size() + 1), o((size_t) nOutputs + 1);
  for (int pos = 0; pos < n; pos += block)
  {
    // The last slice can be short. For n = 1000 and block = 64, this gives 15 slices of 64 frames
    // and then one of 40.
    const int frames = std::min(block, n - pos);
    // The same pointer arrays are re-aimed at offset pos on every slice.
    for (size_t k = 0; k < inputs.size(); ++k) in[k] = const_cast<float*>(inputs[k].data()) + pos;
    for (int k = 0; k < nOutputs; ++k) o[(size_t) k] = out[(size_t) k].data() + pos;
    p->HostRender(in.data(), o.data(), frames);
  }
  return out;
}

std::vector<unsigned char> RTASHostTest::GetChunk(CEffectProcess* p)
{
  int32_t size = 0;
  EXPECT_EQ(p->GetChunkSize(FourCC("DvOr"), &size), 0);
  // The record is at least one byte longer than the header, even if the reported size is smaller
  // or 0.
  std::vector<unsigned char> record((size_t) std::max(size, kSFicPlugInChunkHeaderSize + 1), 0);
  auto* chunk = (SFicPlugInChunk*) record.data();
  // The chunk ID is filled in before GetChunk, as the host does.
  chunk->fChunkID = (int32_t) FourCC("DvOr");
  EXPECT_EQ(p->GetChunk(FourCC("DvOr"), chunk), 0);
  return record;
}

std::vector<float> Sine(float amplitude, double freq, int n, double rate)
{
  std::vector<float> x((size_t) n);
  for (int i = 0; i < n; ++i) x[(size_t) i] = amplitude * (float) std::sin(2.0 * M_PI * freq * i / rate);
  return x;
}

double Rms(const std::vector<float>& x, int from)
{
  double sum = 0.0;
  int count = 0;
  for (size_t i = (size_t) from; i < x.size(); ++i, ++count) sum += (double) x[i] * x[i];
  // Averages from index `from` to the end. A `from` at or past the end gives 0 instead of dividing
  // by zero.
  return count ? std::sqrt(sum / count) : 0.0;
}
