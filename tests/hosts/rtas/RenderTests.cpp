// Rendering through the library's real-time calls: side-chain binding for
// every effect type, the master bypass and blocks above the prepared size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/hosts/rtas/HostFixture.h"

namespace
{
// nIn counts the main inputs only; the side-chain buffer is appended after them when it is
// switched on.
struct TypeCase
{
  const char* pair;
  OSType id;
  int nIn, nOut;
};
const TypeCase kTypes[] = {
  { "1-1", FourCC("EFN1"), 1, 1 }, { "2-1", FourCC("EFN2"), 1, 1 }, { "3-1", FourCC("EFN3"), 2, 1 },
  { "2-2", FourCC("EFN4"), 1, 2 }, { "3-2", FourCC("EFN5"), 2, 2 }, { "4-2", FourCC("EFN6"), 3, 2 },
};
// 9600 frames is 0.2 s at the default 48000 Hz. Levels are measured over the last 4800 frames,
// after the compressor has settled.
constexpr int kFrames = 9600;
}  // namespace

class RenderTest : public RTASHostTest
{
protected:
  // A hard compressor keyed by the external side-chain.
  CEffectProcessRTAS* Compressor(OSType id)
  {
    CEffectProcessRTAS* p = Insert(id);
    if (!p) return nullptr;
    // Parameter controls sit at parameter index + 2.
    SetDiscrete(p, kSidechainParam + 2, 1);
    SetDiscrete(p, kHissParam + 2, 0);
    SetContinuous(p, kThresholdParam + 2, -40.0);
    SetDiscrete(p, kRatioParam + 2, 20);
    return p;
  }
};

TEST_F(RenderTest, SideChainReachesTheEffectOnlyWhileOnAndNeverAMainChannel)
{
  const std::vector<float> main = Sine(0.05f, 440.0, kFrames);
  const std::vector<float> loud = Sine(0.9f, 100.0, kFrames);
  const std::vector<float> quiet(kFrames, 0.0f);
  for (const TypeCase& t : kTypes)
  {
    SCOPED_TRACE(t.pair);
    Channels mains((size_t) t.nIn, main);
    if (t.nIn == 3) mains[2] = quiet;  // the 4-2 type's third input is the side-chain's first channel
    Channels withLoud = mains, withQuiet = mains;
    withLoud.push_back(loud);
    withQuiet.push_back(quiet);

    CEffectProcessRTAS* on = Compressor(t.id);
    CEffectProcessRTAS* onQuiet = Compressor(t.id);
    CEffectProcessRTAS* off = Compressor(t.id);
    ASSERT_TRUE(on && onQuiet && off);
    on->SetSideChainOn();
    onQuiet->SetSideChainOn();
    const Channels keyed = Render(on, withLoud, t.nOut, 256);
    const Channels unkeyed = Render(onQuiet, withQuiet, t.nOut, 256);
    const Channels noSidechain = Render(off, mains, t.nOut, 256);

    // The reference level comes from an insert keyed by silence. The loud key must bring the level
    // below half of it, and with the side-chain off the output must match it within 1e-6.
    const double level = Rms(unkeyed[0], kFrames / 2);
    EXPECT_GT(level, 0.01);
    EXPECT_LT(Rms(keyed[0], kFrames / 2), 0.5 * level) << "the loud side-chain compresses";
    EXPECT_NEAR(Rms(noSidechain[0], kFrames / 2), level, 1e-6) << "off: no side-chain signal at all";
    if (t.nOut == 2)
    {
      EXPECT_EQ(keyed[0], keyed[1]) << "the side-chain never reaches a main channel";
    }

    // Switching it off again drops the side-chain input, and nothing of the
    // last key stays behind: the compressor recovers as if it was never keyed.
    on->SetSideChainOff();
    // The recovery run is 96000 frames, and its level is taken over the final 4800 frames only.
    constexpr int kRecovery = 10 * kFrames;
    Channels longMains((size_t) t.nIn, Sine(0.05f, 440.0, kRecovery));
    if (t.nIn == 3) longMains[2].assign(kRecovery, 0.0f);
    const Channels after = Render(on, longMains, t.nOut, 256);
    EXPECT_NEAR(Rms(after[0], kRecovery - kFrames / 2), level, 0.01 * level) << "recovered";
  }
}

TEST_F(RenderTest, MasterBypassPassesTheInputAndLeavesTheEffectsBypass)
{
  CEffectProcessRTAS* p = Compressor(FourCC("EFN5"));
  ASSERT_NE(p, nullptr);
  const Channels in = { Sine(0.5f, 440.0, 3000), Sine(0.25f, 330.0, 3000) };
  // Control 1, below the parameter controls at index + 2, switches the master bypass that
  // IsBypassed reports.
  SetDiscrete(p, 1, 1);
  EXPECT_TRUE(p->IsBypassed());
  const Channels out = Render(p, in, 2, 256);
  EXPECT_EQ(out, in);
  double bypassParam = -1.0;
  // Parameters are stored as doubles from offset 56, so parameter 15 is read at offset 56 + 120 =
  // 176.
  std::memcpy(&bypassParam, GetChunk(p).data() + 56 + 8 * kBypassParam, 8);
  EXPECT_EQ(bypassParam, 0.0);

  SetDiscrete(p, 1, 0);
  EXPECT_FALSE(p->IsBypassed());
  EXPECT_NE(Render(p, in, 2, 256), in);
}

TEST_F(RenderTest, BlocksAboveTheQuantumAreRenderedInSlices)
{
  // Both inserts see a maximum quantum of 64. One renders 1000 frames in a single call and must
  // match, sample for sample, the one fed 64-frame slices.
  host.mQuantum = 64;
  CEffectProcessRTAS* whole = Compressor(FourCC("EFN5"));
  CEffectProcessRTAS* inQuanta = Compressor(FourCC("EFN5"));
  ASSERT_TRUE(whole && inQuanta);
  const Channels in = { Sine(0.5f, 440.0, 1000), Sine(0.3f, 220.0, 1000) };
  EXPECT_EQ(Render(whole, in, 2, 1000), Render(inQuanta, in, 2, 64));
}
