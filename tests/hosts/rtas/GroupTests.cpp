// The entry path, the process group and its effect types as the host reads them.
#include <gtest/gtest.h>

#include "adapters/common/EffectTypeIDs.h"
#include "tests/hosts/rtas/HostFixture.h"

// Opening with 72 returns -1 and leaves the group null, while SetUp opens the same module with 73
// and gets a group. Close without a successful open also returns -1, and descriptor selector 1
// gives null.
TEST(RTASEntry, OpenRefusesAnyValueButTheHosts)
{
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  DAEHostCalls calls = RecordingHost::Calls();
  EXPECT_EQ(Module().Open(72, &calls), -1);
  EXPECT_EQ(Module().Group(), nullptr);
  EXPECT_EQ(Module().Close(), -1) << "a close without an open";
  EXPECT_EQ(Module().Descriptor(1), nullptr);
}

TEST_F(RTASHostTest, GroupDescribesTheMakerAndProduct)
{
  EXPECT_EQ(group->GetManufacturerNames(), "Dravolt\nDravolt\n");
  EXPECT_EQ(group->GetManufacturerID(), FourCC("DvLt"));
  EXPECT_EQ(group->GetProductNames(), "DravoltOrvandel\n");
  EXPECT_EQ(group->GetProductVersion(), 1);
  EXPECT_EQ(group->GetGestalts(), std::vector<int> { 14 });
}

// The stems are channel counts minus one. Inputs count without the side-chain input, so "4-2" has
// 3 main inputs (stem 2) and 2 outputs (stem 1), and "2-1" has 1 main input (stem 0).
TEST_F(RTASHostTest, OneEffectTypePerChannelPairWithTheSharedTypeIDs)
{
  // Pairs "1-1 2-1 3-1 2-2 3-2 4-2": every input beyond the first leaves one
  // for the side-chain.
  struct Case
  {
    const char* pair;
    int inStem, outStem;
  } cases[] = {
    { "1-1", 0, 0 }, { "2-1", 0, 0 }, { "3-1", 1, 0 }, { "2-2", 0, 1 }, { "3-2", 1, 1 }, { "4-2", 2, 1 },
  };
  ASSERT_EQ(group->NumEffectTypes(), 6);
  // Only the first two shared IDs are pinned to literals here; the loop ties each type to
  // kNativeTypeIDs[k] by position.
  EXPECT_EQ(kNativeTypeIDs[0], (int32_t) FourCC("EFN1"));
  EXPECT_EQ(kNativeTypeIDs[1], (int32_t) FourCC("EFN2"));
  for (int k = 0; k < 6; ++k)
  {
    SCOPED_TRACE(cases[k].pair);
    const CEffectType* t = group->GetEffectType(k);
    EXPECT_EQ(t->GetTypeID(), (OSType) kNativeTypeIDs[k]);
    EXPECT_EQ(t->GetProductID(), FourCC("DvOr"));
    EXPECT_EQ(t->GetCategory(), 2);
    EXPECT_EQ(t->GetTypeNames(), "DravoltOrvandel\n");
    EXPECT_EQ(t->GetSupportMask(), 6);
    EXPECT_EQ(t->GetInputStem(), cases[k].inStem);
    EXPECT_EQ(t->GetOutputStem(), cases[k].outStem);
    EXPECT_EQ(t->GetThirdStem(), 0);
    EXPECT_EQ(t->GetGestalts(), (std::vector<int> { 8, 48, 55, 5 }));
    EXPECT_NE(t->GetProcessCreator(), nullptr);
    // Each type's ID is compared with every earlier one, so all six are distinct.
    for (int j = 0; j < k; ++j) EXPECT_NE(t->GetTypeID(), group->GetEffectType(j)->GetTypeID());
  }
}

TEST_F(RTASHostTest, EachTypeCreatesAProcessWithItsChannels)
{
  // These are main inputs and outputs, without the side-chain. For example, "3-2" gives a process
  // with 2 inputs and 2 outputs.
  const int expected[6][2] = { { 1, 1 }, { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 } };
  for (int k = 0; k < 6; ++k)
  {
    CEffectProcessRTAS* p = Insert(group->GetEffectType(k)->GetTypeID());
    ASSERT_NE(p, nullptr) << k;
    EXPECT_EQ(p->GetNumInputs(), expected[k][0]) << k;
    EXPECT_EQ(p->GetNumOutputs(), expected[k][1]) << k;
    int32_t latency = -1;
    // Every type reports success and zero latency.
    EXPECT_EQ(p->ReportLatency(&latency), 0);
    EXPECT_EQ(latency, 0);
  }
}
