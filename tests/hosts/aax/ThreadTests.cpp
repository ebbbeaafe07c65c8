// A host thread against the render thread: while one thread renders block
// after block, switching the sidechain entry as the host tells it, the other
// switches the master bypass, the sidechain parameter and Auto Input and
// Output, applies parameter values and saves, compares and restores the
// chunk. ThreadSanitizer checks the pair (./test.sh runs this program in its
// ThreadSanitizer build).
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/aax/HostFixture.h"

namespace aaxhost
{
namespace
{
// The host side of the render thread: renders until told to stop, with or
// without the sidechain entry as the host thread last said.
class RenderThread
{
public:
  explicit RenderThread(AAXHostInstance* inst) : mInst(inst), mThread([this] { Run(); }) {}
  ~RenderThread() { Stop(); }

  void Stop()
  {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
  }
  // Waits until at least n more blocks were rendered (false after 10 s).
  bool WaitBlocks(int n)
  {
    const int target = mBlocks.load() + n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mBlocks.load() < target)
    {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  std::atomic<bool> mSidechain {false};
  std::atomic<int> mBlocks {0};
  std::atomic<int> mNonFiniteBlocks {0};

private:
  void Run()
  {
    while (!mStop.load())
    {
      mInst->PrepareBuffers(128, mSidechain.load());
      for (size_t c = 0; c < mInst->mIn.size(); ++c) mInst->FillRamp((int) c, 0.25f * (float) (c + 1));
      AAXHostInstance::RenderAll({mInst});
      for (const std::vector<float>& out : mInst->mOut)
        for (float v : out)
          if (!std::isfinite(v))
          {
            mNonFiniteBlocks.fetch_add(1);
            break;
          }
      mBlocks.fetch_add(1);
    }
  }

  AAXHostInstance* mInst;
  std::atomic<bool> mStop {false};
  std::thread mThread;
};
}  // namespace

TEST_F(AAXHost, HostThreadAgainstRenderThread)
{
  AAXHostInstance inst(Effect(), Component(k42));
  ASSERT_TRUE(inst.IsReady());
  AAX_IEffectParameters* effect = inst.mEffect;
  const std::vector<char> defaults = inst.SaveChunk();
  ASSERT_FALSE(defaults.empty());

  // Parameters the rounds move: Threshold, Ratio, Attack, Model, Sidechain HP,
  // Input, Oversampling, Dry/Wet.
  const char* ids[] = {"1", "2", "3", "5", "7", "11", "15", "17"};
  std::vector<char> last;
  {
    RenderThread render(&inst);
    for (int round = 0; round < 60; ++round)
    {
      SCOPED_TRACE(round);
      const bool sidechain = round % 3 != 0;
      // Even rounds render with Auto Input and Auto Output on: every block
      // writes Input and Output (never bypassed in those rounds).
      const bool autoGain = round % 2 == 0;
      render.mSidechain.store(sidechain);
      ASSERT_EQ(inst.SetMasterBypass(round % 4 == 1), AAX_SUCCESS);
      ASSERT_EQ(effect->OnHostParameterValue("6", sidechain ? 1.0 : 0.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
      ASSERT_EQ(effect->OnHostParameterValue("12", autoGain ? 1.0 : 0.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
      ASSERT_EQ(effect->OnHostParameterValue("14", autoGain ? 1.0 : 0.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
      for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
        effect->OnHostParameterValue(ids[i], std::fmod(0.13 * (double) (round + 1) + 0.07 * (double) i, 1.0),
                                     AAX_eUpdateSource_Parameter);
      ASSERT_TRUE(render.WaitBlocks(1)) << "the render thread stalled";

      // The round before had another Threshold: its state never matches.
      const std::vector<char> before = last.empty() ? defaults : last;
      last = inst.SaveChunk();
      ASSERT_EQ(ChunkValues(last).size(), (size_t) kNumParams);
      bool equal = false;
      if (autoGain)
      {
        // The blocks move Input and Output between the save and the compare;
        // whole blocks render after it with nothing of the host's between.
        equal = true;
        EXPECT_EQ(effect->CompareStateChunk(AAXHostInstance::AsChunk(before), &equal), AAX_SUCCESS);
        EXPECT_FALSE(equal);
        ASSERT_TRUE(render.WaitBlocks(2)) << "the render thread stalled";
      }
      else
      {
        EXPECT_EQ(effect->CompareStateChunk(AAXHostInstance::AsChunk(last), &equal), AAX_SUCCESS);
        EXPECT_TRUE(equal);
      }
      if (round % 5 == 4)
      {
        EXPECT_EQ(effect->ReadStateChunk(kChunkID, AAXHostInstance::AsChunk(defaults)), AAX_SUCCESS);
        ASSERT_TRUE(render.WaitBlocks(1)) << "the render thread stalled";
        EXPECT_EQ(effect->ReadStateChunk(kChunkID, AAXHostInstance::AsChunk(last)), AAX_SUCCESS);
      }
    }
    render.Stop();
    EXPECT_EQ(render.mNonFiniteBlocks.load(), 0);
  }
  // The instance ends in the state the host thread gave it last.
  EXPECT_EQ(ChunkValues(inst.SaveChunk()), ChunkValues(last));
}
}  // namespace aaxhost
