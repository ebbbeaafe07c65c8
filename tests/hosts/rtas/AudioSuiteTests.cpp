// The AudioSuite form: whole files through the offline render hook, and
// blocks of unequal length from the host.
#include <gtest/gtest.h>

#include <memory>

#include "adapters/rtas/IPlugProcessAS.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "tests/hosts/rtas/HostFixture.h"

namespace
{
class AudioSuiteTest : public RTASHostTest
{
protected:
  // A stereo AudioSuite process with the side-chain on.
  std::unique_ptr<IPlugProcessAS> MakeProcess()
  {
    std::unique_ptr<IPlugProcessAS> as(new IPlugProcessAS(FourCC("DvOr")));
    // Two main inputs and two outputs at 48000; with the side-chain on, the tests hand the
    // side-chain over as a third input block after the two mains.
    as->HostInitialize(2, 2, 48000);
    as->SetSideChainOn();
    return as;
  }
};
}  // namespace

TEST_F(AudioSuiteTest, RendersWholeFilesInSlices)
{
  // Set before MakeProcess, so the plug-in made below reports this quantum as its block size, as
  // the next check expects.
  host.mQuantum = 8192;
  std::unique_ptr<IPlugProcessAS> as = MakeProcess();
  CEffectProcessRTAS* rt = Insert(FourCC("EFN5"));
  ASSERT_TRUE(as->GetPlug() && rt);
  EXPECT_EQ(as->GetPlug()->GetBlockSize(), 8192);
  rt->SetSideChainOn();

  // 20000 is no multiple of 8192, so the comparison covers a short last quantum: 8192 + 8192 +
  // 3616.
  constexpr int n = 20000;
  Channels in = { Sine(0.5f, 440.0, n), Sine(0.4f, 330.0, n), Sine(0.9f, 50.0, n) };
  Channels out(2, std::vector<float>(n, 0.0f));
  DAEAudioBlock inBlocks[3], outBlocks[2];
  // Rebuilds all five blocks at full length before each render, because a render changes the
  // blocks' frame counts; the first input's count drops to 0, as checked below.
  auto setBlocks = [&](bool withInput) {
    for (int k = 0; k < 3; ++k) inBlocks[k] = { in[(size_t) k].data(), n };
    for (int k = 0; k < 2; ++k) outBlocks[k] = { out[(size_t) k].data(), n };
    as->HostSetAudioBlocks({ withInput ? &inBlocks[0] : nullptr, &inBlocks[1], &inBlocks[2] },
                           { &outBlocks[0], &outBlocks[1] });
  };

  setBlocks(false);
  EXPECT_EQ(as->HostRender(false), 0) << "no input block: nothing";
  setBlocks(true);
  EXPECT_EQ(as->HostRender(false), n);
  // After the render the first output block reports the frames written and the first input block
  // reports none left.
  EXPECT_EQ(outBlocks[0].mFrames, n);
  EXPECT_EQ(inBlocks[0].mFrames, 0);
  EXPECT_EQ(out, Render(rt, in, 2, 8192)) << "as the real-time form in quanta of 8192";

  setBlocks(true);
  // The render with true leaves both outputs equal to the main inputs, sample for sample, so the
  // side-chain reaches neither.
  EXPECT_EQ(as->HostRender(true), n);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[1]);
}

// Each block holds exactly its frames (outputs: a guard after them); the
// render takes the smallest count and touches nothing past any block.
TEST_F(AudioSuiteTest, UnequalBlocksRenderTheShortestLength)
{
  constexpr int kGuard = 64;
  constexpr float kGuardValue = 7.0f;
  // Each case gives the frame count of the two main blocks, the side-chain and the two outputs,
  // and the count the render must return, the smallest of them.
  const struct
  {
    const char* what;
    int main[2], sidechain, out[2], expected;
  } cases[] = {
    { "equal", { 1000, 1000 }, 1000, { 1000, 1000 }, 1000 },
    { "shorter first main", { 300, 1000 }, 1000, { 1000, 1000 }, 300 },
    { "shorter second main", { 1000, 600 }, 1000, { 1000, 1000 }, 600 },
    { "shorter side-chain", { 1000, 1000 }, 400, { 1000, 1000 }, 400 },
    { "shorter first output", { 1000, 1000 }, 1000, { 500, 1000 }, 500 },
    { "shorter second output", { 1000, 1000 }, 1000, { 1000, 250 }, 250 },
    { "an empty output", { 1000, 1000 }, 1000, { 1000, 0 }, 0 },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::unique_ptr<IPlugProcessAS> as = MakeProcess();
    Channels in = { Sine(0.5f, 440.0, c.main[0]), Sine(0.4f, 330.0, c.main[1]), Sine(0.9f, 50.0, c.sidechain) };
    // Each output is kGuard frames longer than its block and filled with kGuardValue, so any write
    // past the block's end shows as a changed guard.
    Channels out = { std::vector<float>((size_t) (c.out[0] + kGuard), kGuardValue),
                     std::vector<float>((size_t) (c.out[1] + kGuard), kGuardValue) };
    DAEAudioBlock inBlocks[3] = { { in[0].data(), c.main[0] }, { in[1].data(), c.main[1] },
                                  { in[2].data(), c.sidechain } };
    DAEAudioBlock outBlocks[2] = { { out[0].data(), c.out[0] }, { out[1].data(), c.out[1] } };
    as->HostSetAudioBlocks({ &inBlocks[0], &inBlocks[1], &inBlocks[2] }, { &outBlocks[0], &outBlocks[1] });
    EXPECT_EQ(as->HostRender(false), c.expected);
    for (int o = 0; o < 2; ++o)
    {
      // With nothing rendered, the reported output count is not checked.
      if (c.expected > 0)
      {
        EXPECT_EQ(outBlocks[o].mFrames, c.expected) << "output " << o;
      }
      // Only the guard tail is scanned; ASSERT_EQ stops the case at the first overwritten sample.
      for (size_t s = (size_t) c.out[o]; s < out[(size_t) o].size(); ++s)
        ASSERT_EQ(out[(size_t) o][s], kGuardValue) << "output " << o << " written past its block at " << s;
    }
  }
}
