// The render thread against a host thread that switches the side-chain and
// the master bypass and restores and compares states, as Pro Tools does from
// its own threads. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/hosts/rtas/HostFixture.h"

namespace
{
constexpr std::chrono::seconds kDeadline(10);

// The host's render thread: renders the input block after block until
// stopped, at intervals as from a host (the mutex is free between blocks).
class RenderThread
{
public:
  RenderThread(CEffectProcessRTAS* p, const Channels& in) : mProcess(p), mIn(in), mThread([this] { Run(); }) {}
  ~RenderThread() { Stop(); }

  // Stops and joins it. One that does not come back within the deadline
  // cannot be joined without hanging the program, which then ends here.
  void Stop()
  {
    mStop.store(true);
    if (!mThread.joinable()) return;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!mDone.load())
    {
      if (std::chrono::steady_clock::now() > deadline)
      {
        ADD_FAILURE() << "the render thread did not stop within " << kDeadline.count() << " s";
        std::fprintf(stderr, "ending the test program: the render thread is stuck and cannot be joined\n");
        std::fflush(nullptr);
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mThread.join();
  }

  // Waits until n more blocks were rendered (false after the deadline).
  bool WaitBlocks(int n) const
  {
    const int target = renders.load() + n;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (renders.load() < target)
    {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  std::atomic<int> renders { 0 };
  std::atomic<bool> finite { true };

private:
  void Run()
  {
    const int frames = (int) mIn[0].size();
    std::vector<float> out0((size_t) frames), out1((size_t) frames);
    float* inPtrs[3] = { const_cast<float*>(mIn[0].data()), const_cast<float*>(mIn[1].data()),
                         const_cast<float*>(mIn[2].data()) };
    float* outPtrs[2] = { out0.data(), out1.data() };
    while (!mStop.load())
    {
      mProcess->HostRender(inPtrs, outPtrs, frames);
      for (int s = 0; s < frames; ++s)
        if (!std::isfinite(out0[(size_t) s]) || !std::isfinite(out1[(size_t) s])) finite = false;
      ++renders;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    mDone.store(true);
  }

  CEffectProcessRTAS* mProcess;
  const Channels& mIn;
  std::atomic<bool> mStop { false };
  std::atomic<bool> mDone { false };
  std::thread mThread;
};
}  // namespace

TEST_F(RTASHostTest, RenderThreadAgainstSideChainBypassAndStateFromTheHost)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN5"));
  ASSERT_NE(p, nullptr);
  SetDiscrete(p, kSidechainParam + 2, 1);
  // The render writes Input and Output while these are on.
  SetDiscrete(p, kAutoInputParam + 2, 1);
  SetDiscrete(p, kAutoOutputParam + 2, 1);
  std::vector<unsigned char> loud = GetChunk(p);
  SetContinuous(p, kThresholdParam + 2, -40.0);
  std::vector<unsigned char> deep = GetChunk(p);

  constexpr int kFrames = 256;
  const Channels in = { Sine(0.5f, 440.0, kFrames), Sine(0.4f, 330.0, kFrames), Sine(0.9f, 60.0, kFrames) };
  RenderThread render(p, in);
  ASSERT_TRUE(render.WaitBlocks(1)) << "the render thread rendered no block within " << kDeadline.count() << " s";
  const int first = render.renders.load();
  int switches = 0;
  for (; switches < 60 || render.renders.load() < first + 20; ++switches)
  {
    if (switches % 2)
      p->SetSideChainOn();
    else
      p->SetSideChainOff();
    SetDiscrete(p, 1, switches % 3 == 0 ? 1 : 0);
    const bool isLoud = switches % 4 < 2;
    std::vector<unsigned char>& record = isLoud ? loud : deep;
    EXPECT_EQ(p->SetChunk(FourCC("DvOr"), (SFicPlugInChunk*) record.data()), 0);
    // Compared while the render writes Input and Output; the other state's
    // Threshold never matches. Whole blocks render after the compare with
    // nothing of the host's between.
    std::vector<unsigned char>& otherRecord = isLoud ? deep : loud;
    Boolean equal = 1;
    EXPECT_EQ(p->CompareChunk((SFicPlugInChunk*) otherRecord.data(), &equal), 0);
    EXPECT_FALSE(equal);
    ASSERT_TRUE(render.WaitBlocks(2)) << "after switch " << switches << " the render thread did not render 2 blocks within "
                                      << kDeadline.count() << " s (" << render.renders.load() << " blocks in all)";
  }
  render.Stop();
  EXPECT_GT(render.renders.load(), first) << "the render ran while the host switched";
  EXPECT_TRUE(render.finite.load());
}
