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

// Attack and Release as the host and the editor show them.
std::string Times(const DravoltOrvandel& p)
{
  std::string s;
  for (int idx : { kAttack, kRelease })
  {
    char text[IParam::kTextLen];
    p.GetParam(idx)->FormatCurrentValue(text, sizeof text);
    s += std::string(text) + " ";
  }
  return s;
}

using Bytes = std::vector<unsigned char>;

Bytes Saved(DravoltOrvandel& p)
{
  StateChunk chunk;
  EXPECT_TRUE(p.SerializeState(&chunk));
  return Bytes(chunk.GetBytes(), chunk.GetBytes() + chunk.Size());
}

int Restore(DravoltOrvandel& p, const Bytes& state)
{
  StateChunk chunk;
  chunk.PutBytes(state.data(), (int) state.size());
  return p.UnserializeState(&chunk, 0);
}

void SetModel(DravoltOrvandel& p, int model)
{
  WDL_MutexLock lock(p.GetMutex());
  p.GetParam(kModel)->Set(model);
  p.OnParamChange(kModel);
}

// The ways a Model change reaches an instance.
enum class Path
{
  kHost,    // a host change: value, then the handler
  kEditor,  // the editor's control
  kPreset,  // a preset holding the Model
  kState,   // a restored state
};

// An instance at `from` with the given times, then changed to `to` on a path.
std::unique_ptr<DravoltOrvandel> Changed(int from, double attack, double release, int to, Path path)
{
  EffectHost source;
  source.Set(kModel, from);
  source.Set(kAttack, attack);
  source.Set(kRelease, release);
  std::unique_ptr<DravoltOrvandel> p = std::move(source.plug);
  switch (path)
  {
    case Path::kHost:
      SetModel(*p, to);
      break;
    case Path::kEditor:
      p->SetParameterFromGUI(kModel, p->GetParam(kModel)->GetNormalized(to));
      break;
    case Path::kPreset:
    {
      EffectHost other;  // the preset: this instance's settings with the new Model
      EXPECT_GT(Restore(*other.plug, Saved(*p)), 0);
      SetModel(*other.plug, to);
      const Bytes preset = Saved(*other.plug);
      p->mPresets.Get(0)->mInitialized = true;
      p->mPresets.Get(0)->mChunk.Clear();
      p->mPresets.Get(0)->mChunk.PutBytes(preset.data(), (int) preset.size());
      EXPECT_TRUE(p->RestorePreset(0));
      break;
    }
    case Path::kState:
    {
      EffectHost other;
      EXPECT_GT(Restore(*other.plug, Saved(*p)), 0);
      SetModel(*other.plug, to);
      EXPECT_GT(Restore(*p, Saved(*other.plug)), 0);
      break;
    }
  }
  EXPECT_EQ(p->CurrentModel(), to);
  return p;
}
}  // namespace

// Attack and Release survive every save and load: whichever path changed
// the Model, a fresh instance (reset or not yet) restores the same values
// and texts, and later Model switches show the same times in both.
TEST(EffectState, AttackAndReleaseSurviveSaveAndLoadOnEveryPath)
{
  struct Case
  {
    int from;
    double attack, release;  // in the ranges of `from`
    int to;
    bool switches;           // false: which of two range sets held the times is not stored
  } cases[] = {
    { kModelVCA, 12.3, 2500.0, kModelFET, true },
    { kModelFET, 0.5, 700.0, kModelVCA, true },
    { kModelVCA, 12.3, 60.0, kModelOpto, true },
    { kModelFET, 0.5, 700.0, kModelOpto, true },
    { kModelVCA, 12.3, 60.0, kModelExpander, true },
    { kModelExpander, 22.2, 150.0, kModelVCA, true },
    { kModelExpander, 22.2, 150.0, kModelOpto, false },  // restored in VCA's ranges, which hold them
  };
  for (const Case& c : cases)
    for (Path path : { Path::kHost, Path::kEditor, Path::kPreset, Path::kState })
    {
      SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " path " << (int) path);
      std::unique_ptr<DravoltOrvandel> original = Changed(c.from, c.attack, c.release, c.to, path);
      const Bytes state = Saved(*original);
      for (bool prepared : { true, false })
      {
        SCOPED_TRACE(prepared ? "reset before the restore" : "restored before the first reset");
        DravoltOrvandel restored;
        if (prepared) restored.PrepareToPlay(48000.0, 512);
        ASSERT_EQ(Restore(restored, state), 160);
        EXPECT_EQ(Values(restored), Values(*original));
        EXPECT_EQ(Times(restored), Times(*original));
        if (!prepared) restored.PrepareToPlay(48000.0, 512);
        EXPECT_EQ(Values(restored), Values(*original));
        if (!c.switches) continue;
        // Both switch through the same models (a twin of the original, which
        // stays as it is for the next round).
        std::unique_ptr<DravoltOrvandel> twin = Changed(c.from, c.attack, c.release, c.to, path);
        for (int model : { kModelFET, kModelVCA, kModelOpto, kModelExpander, kModelFET })
        {
          SetModel(*twin, model);
          SetModel(restored, model);
          EXPECT_EQ(Values(restored), Values(*twin)) << "switched to " << model;
          EXPECT_EQ(Times(restored), Times(*twin)) << "switched to " << model;
        }
      }
    }
}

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
