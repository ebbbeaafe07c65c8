// The render thread against a host thread that switches the side-chain and
// the master bypass and restores and compares states, as Pro Tools does from
// its own threads. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/hosts/rtas/HostFixture.h"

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
  std::atomic<bool> stop { false };
  std::atomic<int> renders { 0 };
  std::atomic<bool> finite { true };
  std::thread audio([&] {
    std::vector<float> out0(kFrames), out1(kFrames);
    float* inPtrs[3] = { const_cast<float*>(in[0].data()), const_cast<float*>(in[1].data()),
                         const_cast<float*>(in[2].data()) };
    float* outPtrs[2] = { out0.data(), out1.data() };
    while (!stop.load())
    {
      p->HostRender(inPtrs, outPtrs, kFrames);
      for (int s = 0; s < kFrames; ++s)
        if (!std::isfinite(out0[(size_t) s]) || !std::isfinite(out1[(size_t) s])) finite = false;
      ++renders;
      // Blocks come at intervals, as from a host: the mutex is free between them.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  while (renders.load() == 0) std::this_thread::yield();
  const int first = renders.load();
  int switches = 0;
  for (; switches < 60 || renders.load() < first + 20; ++switches)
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
    const int rendered = renders.load();
    while (renders.load() < rendered + 2) std::this_thread::yield();
  }
  stop = true;
  audio.join();
  EXPECT_GT(renders.load(), first) << "the render ran while the host switched";
  EXPECT_TRUE(finite.load());
}
