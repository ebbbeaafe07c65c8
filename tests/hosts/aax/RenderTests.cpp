// Rendering through the registered process procedure, over several
// instances per call.
#include <cmath>
#include <memory>
#include <vector>

#include "tests/hosts/aax/HostFixture.h"

namespace aaxhost
{
namespace
{
bool AllFinite(const std::vector<float>& b)
{
  for (float v : b)
    if (!std::isfinite(v)) return false;
  return true;
}

double Energy(const std::vector<float>& b, size_t from)
{
  double e = 0.0;
  for (size_t i = from; i < b.size(); ++i) e += (double) b[i] * b[i];
  return e;
}
}  // namespace

// With the master bypass on, each output channel is its input channel: the
// host's buffers land on the channels of the binding (the sidechain buffer
// lands beyond the outputs, so a mono input leaves the second output silent),
// over a block three times the prepared size.
TEST_F(AAXHost, MasterBypassPassesInputsThrough)
{
  struct Row
  {
    int component;
    bool sidechain;
    int source[2];  // host input buffer behind output channel 0 and 1; -1 silent
  };
  const Row rows[] = {
    {k11, false, {0, -1}}, {k21, true, {0, -1}},  {k31, false, {0, -1}}, {k22, false, {0, -1}},
    {k22, true, {0, -1}},  {k32, false, {0, 1}},  {k32, true, {0, 1}},   {k42, true, {0, 1}},
  };
  const int frames = 3000;
  for (const Row& r : rows)
  {
    SCOPED_TRACE(::testing::Message() << "component " << r.component << (r.sidechain ? " with" : " without")
                                      << " sidechain");
    AAXHostInstance inst(Effect(), Component(r.component));
    ASSERT_TRUE(inst.IsReady());
    ASSERT_EQ(inst.SetMasterBypass(true), AAX_SUCCESS);
    inst.PrepareBuffers(frames, r.sidechain);
    for (size_t c = 0; c < inst.mIn.size(); ++c) inst.FillRamp((int) c, 0.1f * (float) (c + 1));
    AAXHostInstance::RenderAll({&inst});
    for (int o = 0; o < inst.mOutputs; ++o)
    {
      const int src = r.source[o];
      for (int s = 0; s < frames; ++s)
      {
        const float expected = src < 0 ? 0.0f : inst.mIn[(size_t) src][(size_t) s];
        ASSERT_EQ(inst.mOut[(size_t) o][(size_t) s], expected) << "output " << o << " frame " << s;
      }
    }
  }
}

// Three instances of one component in one call: bypassed, processed with and
// without the sidechain. Each renders its own buffers; the processed ones
// give finite output all through a block longer than the prepared size.
TEST_F(AAXHost, SeveralInstancesInOneCall)
{
  const int frames = 2500;
  std::vector<std::unique_ptr<AAXHostInstance>> insts;
  for (int i = 0; i < 3; ++i)
  {
    insts.emplace_back(new AAXHostInstance(Effect(), Component(k32)));
    ASSERT_TRUE(insts.back()->IsReady());
    insts.back()->PrepareBuffers(frames, i == 2);
    for (size_t c = 0; c < insts.back()->mIn.size(); ++c) insts.back()->FillRamp((int) c, 0.5f);
  }
  insts[0]->SetMasterBypass(true);
  insts[1]->SetMasterBypass(false);
  insts[2]->mEffect->OnHostParameterValue("6", 1.0, AAX_eUpdateSource_Parameter);  // external sidechain
  AAXHostInstance::RenderAll({insts[0].get(), insts[1].get(), insts[2].get()});

  EXPECT_EQ(insts[0]->mOut[0], insts[0]->mIn[0]);
  EXPECT_EQ(insts[0]->mOut[1], insts[0]->mIn[1]);
  for (int i = 1; i < 3; ++i)
    for (int o = 0; o < 2; ++o)
    {
      EXPECT_TRUE(AllFinite(insts[(size_t) i]->mOut[(size_t) o])) << i;
      EXPECT_GT(Energy(insts[(size_t) i]->mOut[(size_t) o], 2048), 0.0) << i << " " << o;
    }
}

// Records the procedure cannot use are skipped: null records, a record without
// the instance field's data; the call's other records still render.
TEST_F(AAXHost, UnusableRecordsAreSkipped)
{
  AAXHostInstance inst(Effect(), Component(k32));
  ASSERT_TRUE(inst.IsReady());
  inst.SetMasterBypass(true);
  inst.PrepareBuffers(64, false);
  inst.FillRamp(0, 1.0f);
  AAX_RenderRecord empty {};
  AAX_RenderRecord* records[] = {nullptr, &empty, inst.Record()};
  Component(k32)->mProcessProc(records, records + 3);
  EXPECT_EQ(inst.mOut[0], inst.mIn[0]);
  Component(k32)->mProcessProc(nullptr, nullptr);
}

// A host that gives the instance field less room than a pointer is refused.
TEST_F(AAXHost, InstanceFieldNeedsAPointer)
{
  AAXHostInstance inst(Effect(), Component(k11));
  ASSERT_TRUE(inst.IsReady());
  uint64_t data[2] = {~0ULL, ~0ULL};
  EXPECT_EQ(inst.mEffect->InitRenderFieldData(8, data, (uint32_t) sizeof(void*) - 1), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(data[0], ~0ULL);
  EXPECT_EQ(inst.mEffect->InitRenderFieldData(8, nullptr, 8), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(inst.mEffect->InitRenderFieldData(8, data, 16), AAX_SUCCESS);
  EXPECT_EQ(inst.mEffect->InitRenderFieldData(6, data, 4), AAX_SUCCESS);
}

#ifdef ORV_DEBUG
// Debug builds print the binding of every block.
TEST_F(AAXHost, DebugLinesOfABlock)
{
  AAXHostInstance inst(Effect(), Component(k32));
  ASSERT_TRUE(inst.IsReady());
  for (bool sidechain : {true, false})
  {
    inst.PrepareBuffers(16, sidechain);
    ::testing::internal::CaptureStdout();
    AAXHostInstance::RenderAll({&inst});
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::string expected = sidechain ? "sidechain\n" : "no sidechain\n";
    expected += "attach input buffers: 0 - 4\n";
    for (int c = 0; c < 4; ++c) expected += "attaching channel " + std::to_string(c) + " ...done\n";
    EXPECT_EQ(out, expected);
  }
}
#else
TEST_F(AAXHost, DebugLinesOfABlock)
{
  GTEST_SKIP() << "release build: the debug lines are compiled out";
}
#endif
}  // namespace aaxhost
