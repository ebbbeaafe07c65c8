// state round trips, and restoring re-ranges Attack and
// Release to the stored Model first.
#include "tests/effect/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Stored
{
  int model;
  double attack, release;  // plain values inside the ranges the model shows
};
// OPTO keeps the ranges of the model before it (VCA after the first reset).
const Stored kStored[] = {
  { kModelVCA, 12.3, 2500.0 },
  { kModelFET, 0.5, 700.0 },
  { kModelOpto, 7.7, 3000.0 },
  { kModelExpander, 22.2, 150.0 },
};

std::vector<double> Values(const DravoltOrvandel& p)
{
  std::vector<double> v;
  for (int i = 0; i < p.NParams(); ++i) v.push_back(p.GetParam(i)->Value());
  return v;
}
}  // namespace

TEST(EffectState, BlockIs160Bytes)
{
  EffectHost host;
  StateChunk chunk;
  ASSERT_TRUE(host.plug->SerializeState(&chunk));
  EXPECT_EQ(chunk.Size(), 160);
}

TEST(EffectState, RestoreRerangesToTheStoredModelForEveryModel)
{
  for (const Stored& s : kStored)
  {
    SCOPED_TRACE(s.model);
    EffectHost saved;
    saved.Set(kModel, s.model);
    saved.Set(kAttack, s.attack);
    saved.Set(kRelease, s.release);
    saved.Set(kThreshold, -17.5);
    StateChunk chunk;
    ASSERT_TRUE(saved.plug->SerializeState(&chunk));

    // Into a prepared instance (VCA ranges) and into one never reset (table ranges).
    for (bool prepared : { true, false })
    {
      std::unique_ptr<DravoltOrvandel> fresh;
      if (prepared)
      {
        EffectHost host;
        fresh = std::move(host.plug);
      }
      else
      {
        fresh = std::make_unique<DravoltOrvandel>();
      }
      if (!prepared && s.model == kModelOpto) continue;  // OPTO keeps whatever ranges were there
      ASSERT_EQ(fresh->UnserializeState(&chunk, 0), 160);
      EXPECT_NEAR(fresh->GetParam(kAttack)->Value(), s.attack, 1e-12);
      EXPECT_NEAR(fresh->GetParam(kRelease)->Value(), s.release, 1e-9);
      EXPECT_EQ(Values(*fresh), Values(*saved.plug));
      EXPECT_EQ(fresh->CurrentModel(), s.model);
    }
  }
}

TEST(EffectState, FetAttackOfHalfAMillisecondComesBack)
{
  EffectHost saved;
  saved.SetText(kModel, "FET");
  saved.Set(kAttack, 0.5);
  StateChunk chunk;
  saved.plug->SerializeState(&chunk);
  EffectHost fresh;
  fresh.plug->UnserializeState(&chunk, 0);
  EXPECT_NEAR(fresh.Value(kAttack), 0.5, 1e-12);
  EXPECT_EQ(fresh.plug->GetParam(kAttack)->GetMax(), 0.8);
}

TEST(EffectState, RoundTripAtAnOffset)
{
  EffectHost saved;
  saved.SetText(kModel, "EXP.");
  saved.SetText(kOversampling, "4");
  saved.Set(kDryWet, 37);
  saved.Set(kHiss, 0);
  StateChunk chunk;
  chunk.Put((int32_t) 1234);
  saved.plug->SerializeState(&chunk);
  EffectHost fresh;
  ASSERT_EQ(fresh.plug->UnserializeState(&chunk, 4), 164);
  EXPECT_EQ(Values(*fresh.plug), Values(*saved.plug));
  EXPECT_EQ(fresh.plug->GetModel(kModelVCA)->GetOversampling(), 4);
  EXPECT_FALSE(fresh.plug->GetSaturator(kModelFET)->GetHiss());
}

TEST(EffectState, BadStateIsRefusedWhole)
{
  EffectHost saved;
  saved.SetText(kModel, "FET");
  StateChunk good;
  saved.plug->SerializeState(&good);

  EffectHost host;
  const auto before = Values(*host.plug);
  const double attackMax = host.plug->GetParam(kAttack)->GetMax();

  // Short.
  StateChunk shortChunk;
  shortChunk.PutBytes(good.GetBytes(), 152);
  EXPECT_EQ(host.plug->UnserializeState(&shortChunk, 0), -1);
  // Non-finite value.
  StateChunk nan;
  nan.PutBytes(good.GetBytes(), 160);
  PutLE64(nan.GetBytes() + 8 * kDryWet, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(host.plug->UnserializeState(&nan, 0), -1);
  // Bad position, no chunk.
  EXPECT_EQ(host.plug->UnserializeState(&good, -8), -1);
  EXPECT_EQ(host.plug->UnserializeState(&good, 8), -1);
  EXPECT_EQ(host.plug->UnserializeState(nullptr, 0), -1);

  EXPECT_EQ(Values(*host.plug), before);
  EXPECT_EQ(host.plug->GetParam(kAttack)->GetMax(), attackMax);
}

TEST(EffectState, StoredModelOutOfRangeIsClamped)
{
  EffectHost saved;
  StateChunk chunk;
  saved.plug->SerializeState(&chunk);
  PutLE64(chunk.GetBytes() + 8 * kModel, 9.0);
  EffectHost host;
  ASSERT_EQ(host.plug->UnserializeState(&chunk, 0), 160);
  EXPECT_EQ(host.plug->CurrentModel(), kModelExpander);
  EXPECT_EQ(host.plug->GetParam(kRelease)->GetMin(), 100.0);
}

TEST(EffectState, DefaultPresetRestoresTheDefaults)
{
  EffectHost host;
  host.Set(kThreshold, -33);
  ASSERT_TRUE(host.plug->RestorePreset(0));
  // The preset was made before the first reset, in the table's ranges:
  // Attack and Release come back as their (clamped) table defaults.
  EXPECT_DOUBLE_EQ(host.Value(kThreshold), 0.0);
  EXPECT_EQ(host.plug->GetPresetName(0), std::string("-"));
}
