// The plug-in's chunk: ID, size, codes, round trips and refused records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>

#include "tests/hosts/rtas/HostFixture.h"

namespace
{
// Views the byte buffer as the chunk record's header; the vector must outlive the pointer, hold at
// least the header and not be resized while the pointer is in use.
SFicPlugInChunk* AsChunk(std::vector<unsigned char>& record)
{
  return (SFicPlugInChunk*) record.data();
}
}  // namespace

TEST_F(RTASHostTest, OneChunkWithThePlugInIDAndSize216)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN1"));
  ASSERT_NE(p, nullptr);
  int32_t count = 0;
  EXPECT_EQ(p->GetNumChunks(&count), 0);
  EXPECT_EQ(count, 1);

  const struct
  {
    int32_t index;
    ComponentResult result;
    OSType id;
  } ids[] = { { 1, 0, FourCC("DvOr") }, { 0, -7157, 0 }, { 2, -7157, 0 } };
  // Chunk 1 is the only one; indices 0 and 2 are refused with -7157 and leave the ID at 0.
  for (const auto& c : ids)
  {
    OSType id = 0;
    EXPECT_EQ(p->GetChunkID(c.index, &id), c.result) << c.index;
    EXPECT_EQ(id, c.id) << c.index;
  }

  int32_t size = 0;
  EXPECT_EQ(p->GetChunkSize(FourCC("DvOr"), &size), 0);
  // 216 bytes: a 56-byte header followed by eight bytes for each of the 20 parameters.
  EXPECT_EQ(size, 216);
  size = 0;
  EXPECT_EQ(p->GetChunkSize(FourCC("Othr"), &size), -7157);
  EXPECT_EQ(size, 0);
  std::vector<unsigned char> record(216, 0xEE);
  // A foreign ID is refused before anything is written, so the 0xEE fill stays whole.
  EXPECT_EQ(p->GetChunk(FourCC("Othr"), AsChunk(record)), -7157);
  EXPECT_EQ(record, std::vector<unsigned char>(216, 0xEE));
  EXPECT_EQ(p->GetChunk(FourCC("DvOr"), AsChunk(record)), 0);
  EXPECT_EQ(AsChunk(record)->fSize, 216);
  EXPECT_EQ(record[4], 0xEE) << "header fields other than the size are the library's";
}

TEST_F(RTASHostTest, ChunkRoundTripIsBitIdenticalAndRefreshesTheControls)
{
  CEffectProcessRTAS* a = Insert(FourCC("EFN5"));
  CEffectProcessRTAS* b = Insert(FourCC("EFN5"));
  ASSERT_TRUE(a && b);
  SetContinuous(a, kThresholdParam + 2, -33.3);
  SetDiscrete(a, kModelParam + 2, 3);
  SetDiscrete(a, kRatioParam + 2, 7);
  SetContinuous(a, kDryWetParam + 2, 42.0);
  std::vector<unsigned char> record = GetChunk(a);

  // 7 is a sentinel; b still holds its defaults, so CompareChunk must overwrite it with 0,
  // unequal.
  Boolean equal = 7;
  EXPECT_EQ(b->CompareChunk(AsChunk(record), &equal), 0);
  EXPECT_EQ(equal, 0);
  const int changes = b->GetPlugInChangeCount();
  host.mCalls.clear();
  EXPECT_EQ(b->SetChunk(FourCC("DvOr"), AsChunk(record)), 0);
  // A chunk that is taken raises the change count by exactly one and sends the host one value call
  // per parameter control, in order from control 2.
  EXPECT_EQ(b->GetPlugInChangeCount(), changes + 1);
  ASSERT_EQ(host.mCalls.size(), (size_t) kNumTestParams) << "one value per parameter control";
  for (int i = 0; i < kNumTestParams; ++i)
  {
    // rfind at position 0 is a prefix test: call i must begin with "value", then control index i +
    // 2, then a space.
    EXPECT_EQ(host.mCalls[(size_t) i].rfind("value " + std::to_string(i + 2) + " ", 0), 0u) << host.mCalls[(size_t) i];
  }
  // The controls the host set on the first insert now hold the same values.
  for (int param : { kThresholdParam, kModelParam, kRatioParam, kDryWetParam })
    EXPECT_EQ(b->GetControl(param + 2)->GetValue(), a->GetControl(param + 2)->GetValue()) << param;
  const std::vector<unsigned char> again = GetChunk(b);
  // Only the state from byte 56 on is compared; the header bytes are left out.
  EXPECT_TRUE(std::equal(record.begin() + 56, record.end(), again.begin() + 56));
  EXPECT_EQ(b->CompareChunk(AsChunk(record), &equal), 0);
  EXPECT_EQ(equal, 1);
}

TEST_F(RTASHostTest, BadChunksAreRefusedWithNothingChanged)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN2"));
  ASSERT_NE(p, nullptr);
  SetDiscrete(p, kRatioParam + 2, 9);
  const std::vector<unsigned char> before = GetChunk(p);

  // Two bad records: one with NaN in Threshold's slot at 56 + 8 × kThresholdParam, and one with
  // the good header but all-zero state, offered under a foreign ID.
  std::vector<unsigned char> nan = before;
  const double bad = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(nan.data() + 56 + 8 * kThresholdParam, &bad, 8);
  std::vector<unsigned char> other(before.size(), 0);
  std::copy(before.begin(), before.begin() + 56, other.begin());

  const struct
  {
    const char* what;
    std::vector<unsigned char> record;
    int32_t size;
    OSType id;
  } cases[] = {
    { "size 0", before, 0, FourCC("DvOr") },
    { "size below the header", before, 55, FourCC("DvOr") },
    { "negative size", before, -216, FourCC("DvOr") },
    { "header only", before, 56, FourCC("DvOr") },
    { "state one byte short", before, 215, FourCC("DvOr") },
    { "non-finite value", nan, 216, FourCC("DvOr") },
    { "foreign chunk ID", other, 216, FourCC("Othr") },
  };
  // Taken by value, so setting fSize changes this case's copy only and each case starts from its
  // own record.
  for (auto c : cases)
  {
    SCOPED_TRACE(c.what);
    host.mCalls.clear();
    AsChunk(c.record)->fSize = c.size;
    // Each bad record, including a full header with fewer than 160 bytes of state, is refused with
    // -7157, leaves the state as before and sends the host nothing.
    EXPECT_EQ(p->SetChunk(c.id, AsChunk(c.record)), -7157);
    EXPECT_EQ(GetChunk(p), before);
    EXPECT_TRUE(host.mCalls.empty());
  }
  EXPECT_EQ(p->SetChunk(FourCC("DvOr"), nullptr), -7157);
}

TEST_F(RTASHostTest, CompareChunkRefusesForeignAndShortChunks)
{
  CEffectProcessRTAS* p = Insert(FourCC("EFN1"));
  ASSERT_NE(p, nullptr);
  std::vector<unsigned char> record = GetChunk(p);
  Boolean equal = 7;

  // A foreign ID returns -7157 without writing the flag.
  AsChunk(record)->fChunkID = (int32_t) FourCC("Othr");
  EXPECT_EQ(p->CompareChunk(AsChunk(record), &equal), -7157);
  EXPECT_EQ(equal, 7) << "untouched";

  AsChunk(record)->fChunkID = (int32_t) FourCC("DvOr");
  // Unlike SetChunk, CompareChunk answers a short size with success and reports unequal rather
  // than refusing it.
  for (int32_t size : { 0, 55, 56, 215 })
  {
    AsChunk(record)->fSize = size;
    equal = 7;
    EXPECT_EQ(p->CompareChunk(AsChunk(record), &equal), 0) << size;
    EXPECT_EQ(equal, 0) << size;
  }
  AsChunk(record)->fSize = 216;
  EXPECT_EQ(p->CompareChunk(AsChunk(record), &equal), 0);
  EXPECT_EQ(equal, 1);
}
