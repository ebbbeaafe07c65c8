/*
 * Checks how parameter values are saved to and loaded from a StateChunk as a flat block of
 * doubles, how that chunk reads and writes at explicit positions, how stored bytes are compared
 * with live values, and how preset slots are filled, named and restored. The fixture gives each
 * value a fraction a float cannot hold exactly, so lost precision or a partial load shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/framework/RecordingPlug.h"

namespace
{
// 20 parameters with distinct ranges and values that are not exactly representable.
class StateFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (int i = 0; i < plug.NParams(); ++i)
    {
      plug.GetParam(i)->InitDouble("P", 0, -100, 100, 0.01);
      plug.GetParam(i)->Set(0.1 * i - 1.0 / 3.0);
    }
  }

  std::vector<double> Values() const
  {
    std::vector<double> v;
    for (int i = 0; i < plug.NParams(); ++i) v.push_back(plug.GetParam(i)->Value());
    return v;
  }

  RecordingPlug plug;
};
}  // namespace

TEST_F(StateFixture, BlockIsLittleEndianDoublesInIndexOrder)
{
  StateChunk chunk;
  ASSERT_TRUE(plug.SerializeState(&chunk));
  // 20 parameters of 8 bytes each make 160, with the first value at offset 0.
  ASSERT_EQ(chunk.Size(), 160);
  // -1/3 as IEEE-754 little-endian.
  const unsigned char first[8] = { 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xd5, 0xbf };
  EXPECT_EQ(std::memcmp(chunk.GetBytes(), first, 8), 0);
  for (int i = 0; i < 20; ++i)
  {
    const double expect = 0.1 * i - 1.0 / 3.0;
    EXPECT_EQ(std::memcmp(&expect, chunk.GetBytes() + 8 * i, 8), 0) << i;  // little-endian host
  }
}

TEST_F(StateFixture, RoundTripIsBitExactAndNotifiesAfterAllAreSet)
{
  StateChunk chunk;
  plug.SerializeState(&chunk);
  const std::vector<double> before = Values();
  for (int i = 0; i < 20; ++i) plug.GetParam(i)->Set(0);
  // The log is cleared after the zeroing, so only calls made by the load remain.
  plug.mCalls.clear();
  // The result is the position after the last value read, here 0 + 160.
  EXPECT_EQ(plug.UnserializeState(&chunk, 0), 160);
  const std::vector<double> after = Values();
  EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(double)), 0);
  // There is one entry per parameter, the first for 0 and the last for 19, with no refresh or
  // other entry.
  ASSERT_EQ(plug.mCalls.size(), 20u);
  EXPECT_EQ(plug.mCalls.front(), "param 0");
  EXPECT_EQ(plug.mCalls.back(), "param 19");
}

TEST_F(StateFixture, ReadsFromAnOffset)
{
  StateChunk chunk;
  chunk.Put((int32_t) 0x12345678);
  plug.SerializeState(&chunk);
  ASSERT_EQ(chunk.Size(), 164);
  // 4 + 160 = 164, so the return is an end position, not a byte count.
  EXPECT_EQ(plug.UnserializeState(&chunk, 4), 164);
}

TEST_F(StateFixture, BadDataIsRefusedWithNothingChanged)
{
  StateChunk good;
  plug.SerializeState(&good);
  // Values are moved away from the saved ones, so a partly applied load would show.
  for (int i = 0; i < 20; ++i) plug.GetParam(i)->Set(7.0);
  const std::vector<double> before = Values();

  struct Case
  {
    const char* what;
    int size;
    int start;
    int poison;  // value index to make non-finite, -1 none
    double poisonValue;
  };
  // Each row must fail as a whole. 159 bytes is one short of 20 values, and start 8 leaves 152. A
  // non-finite value, even in the last slot, is refused with no parameter changed and no handler
  // called.
  const Case cases[] = {
    { "159 bytes", 159, 0, -1, 0 },
    { "start beyond end", 160, 161, -1, 0 },
    { "negative start", 160, -1, -1, 0 },
    { "start leaves too few", 160, 8, -1, 0 },
    { "NaN in last value", 160, 0, 19, std::numeric_limits<double>::quiet_NaN() },
    { "infinity in first value", 160, 0, 0, INFINITY },
  };
  for (const Case& c : cases)
  {
    StateChunk chunk;
    chunk.PutBytes(good.GetBytes(), c.size);
    if (c.poison >= 0) PutLE64(chunk.GetBytes() + 8 * c.poison, c.poisonValue);
    plug.mCalls.clear();
    EXPECT_EQ(plug.UnserializeState(&chunk, c.start), -1) << c.what;
    EXPECT_EQ(Values(), before) << c.what;
    EXPECT_TRUE(plug.mCalls.empty()) << c.what;
  }
}

TEST_F(StateFixture, StoredValuesAreClampedToRange)
{
  StateChunk chunk;
  // 1e9 and -1e9 lie far outside -100..100 and land on its bounds.
  for (int i = 0; i < 20; ++i) chunk.Put(i == 3 ? 1e9 : (i == 4 ? -1e9 : 1.0));
  EXPECT_EQ(plug.UnserializeState(&chunk, 0), 160);
  EXPECT_EQ(plug.GetParam(3)->Value(), 100.0);
  EXPECT_EQ(plug.GetParam(4)->Value(), -100.0);
}

TEST(StateChunk, ReadsAreCheckedAndChainable)
{
  StateChunk c;
  EXPECT_EQ(c.Put(1.5), 8);
  EXPECT_EQ(c.Put((int32_t) -2), 12);
  double d = 0;
  int32_t i = 0;
  // Get returns the position after the value, so reads chain from 0 to 8 to 12.
  int pos = c.Get(&d, 0);
  pos = c.Get(&i, pos);
  EXPECT_EQ(pos, 12);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(i, -2);
  // -2 in two's complement has 0xfe as its low byte, which is stored first.
  EXPECT_EQ(c.GetBytes()[8], 0xfe);  // little-endian
  EXPECT_EQ(c.Get(&i, pos), -1);
  EXPECT_EQ(c.Get(&i, -1), -1);
  // A read that needs bytes past the end fails (5 + 8 = 13 > 12), as do a read at the end and a
  // negative position.
  EXPECT_EQ(c.Get(&d, 5), -1);
  c.Clear();
  EXPECT_EQ(c.Size(), 0);
}

TEST(StateEquals, ComparesInSinglePrecision)
{
  RecordingPlug plug(2);
  for (int i = 0; i < 2; ++i) plug.GetParam(i)->InitDouble("P", 1.0, 0, 2, 0.0001);
  unsigned char data[16];
  // Differences of 1e-6 and 1e-12 from the live 1.0 count as equal; a difference of 1e-4 does not.
  const struct { double stored; bool equal; } cases[] = {
    { 1.000001, true }, { 1.0001, false }, { 1.0 + 1e-12, true }, { 1.0, true },
  };
  for (const auto& c : cases)
  {
    PutLE64(data, 1.0);
    PutLE64(data + 8, c.stored);
    EXPECT_EQ(plug.StateEquals(data, 16, 0), c.equal) << c.stored;
  }
  PutLE64(data + 8, 1.0);
  EXPECT_FALSE(plug.StateEquals(data, 15, 0));  // too few bytes
  // Start 1 also leaves only 15 of the 16 bytes needed.
  EXPECT_FALSE(plug.StateEquals(data, 16, 1));
  EXPECT_FALSE(plug.StateEquals(nullptr, 0, 0));

  RecordingPlug none(0);
  // With no parameters there is nothing to compare, so an empty buffer matches.
  EXPECT_TRUE(none.StateEquals(data, 0, 0));
}

TEST(Presets, DefaultPresets)
{
  RecordingPlug one(20, "2-2", 1);
  EXPECT_STREQ(one.GetPresetName(0), "empty");
  one.CreateDefaultPresets("-", 1);
  EXPECT_STREQ(one.GetPresetName(0), "-");
  EXPECT_EQ(one.mPresets.Get(0)->mChunk.Size(), 160);
  // Indices out of range, above or below, give an empty name.
  EXPECT_STREQ(one.GetPresetName(1), "");
  EXPECT_STREQ(one.GetPresetName(-1), "");

  RecordingPlug two(20, "2-2", 2);
  // Three presets are asked for on a plug-in with two slots. Both slots get the default name
  // "Empty", not the fresh "empty", and a full 160-byte state.
  two.CreateDefaultPresets(nullptr, 3);
  EXPECT_STREQ(two.GetPresetName(0), "Empty");
  EXPECT_STREQ(two.GetPresetName(1), "Empty");
  EXPECT_EQ(two.mPresets.Get(1)->mChunk.Size(), 160);
}

TEST(Presets, RestoreFillsEmptySlotsAndLoadsFilledOnes)
{
  RecordingPlug plug(20, "2-2", 3);
  for (int i = 0; i < 20; ++i) plug.GetParam(i)->InitDouble("P", 1, 0, 10, 0.1);
  // Only slot 0 is filled, with every value at 1.
  plug.CreateDefaultPresets("-", 1);
  plug.GetParam(0)->Set(5.0);
  plug.mCalls.clear();

  // Restoring an empty slot stores the current state there instead, names it after its index and
  // makes it current. No value changes, so only the restored and refresh hooks run.
  EXPECT_TRUE(plug.RestorePreset(1));
  EXPECT_STREQ(plug.GetPresetName(1), "user preset 1");
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(plug.GetParam(0)->Value(), 5.0);
  EXPECT_EQ(plug.mCalls, (std::vector<std::string> { "preset restored", "refresh" }));
  EXPECT_TRUE(plug.RestorePreset(2));
  EXPECT_STREQ(plug.GetPresetName(2), "user preset 2");

  plug.mCalls.clear();
  EXPECT_TRUE(plug.RestorePreset(0));
  EXPECT_EQ(plug.GetParam(0)->Value(), 1.0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  // The filled slot is loaded, so each of the 20 parameter handlers runs before the two hooks.
  EXPECT_EQ(plug.mCalls.size(), 22u);  // 20 handlers, restored, refresh

  plug.mCalls.clear();
  // Indices outside 0..2 fail with no call logged and the current index kept.
  EXPECT_FALSE(plug.RestorePreset(3));
  EXPECT_FALSE(plug.RestorePreset(-1));
  EXPECT_TRUE(plug.mCalls.empty());
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
}

TEST(Presets, StoringIntoASlotReplacesItsChunk)
{
  RecordingPlug plug(20, "2-2", 1);
  // These are 8 stale bytes. A size of 160 rather than 168 afterwards shows the chunk is replaced,
  // not appended to.
  plug.mPresets.Get(0)->mChunk.Put(3.0);  // stale bytes
  plug.CreateDefaultPresets("-", 1);
  EXPECT_EQ(plug.mPresets.Get(0)->mChunk.Size(), 160);
}
