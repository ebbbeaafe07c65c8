// Published parameters, host values and the state chunk, through the
// instance's effect parameters interface.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/aax/AAX_IParameter.h"
#include "tests/hosts/aax/HostFixture.h"

namespace aaxhost
{
namespace
{
// Each test gets a fresh instance of component k32 on top of the base registration, so values a
// test sets never leak into the next test.
class AAXInstance : public AAXHost
{
protected:
  void SetUp() override
  {
    // This must run first: it fills mCollection, which Effect() and Component() read.
    AAXHost::SetUp();
    mInstance.reset(new AAXHostInstance(Effect(), Component(k32)));
    ASSERT_TRUE(mInstance->IsReady());
    // A borrowed pointer, owned by mInstance and valid only while it lives.
    mEffect = mInstance->mEffect;
  }
  int32_t Changes() const
  {
    // It starts at -1 so that a call that writes nothing shows up as -1 rather than as a plausible
    // count.
    int32_t n = -1;
    mEffect->GetNumberOfChanges(&n);
    return n;
  }
  std::string Display(const char* id, double normalized) const
  {
    // It starts as "?" so the returned text is defined even if the parameter writes nothing.
    char text[64] = "?";
    mEffect->GetParameterByID(id)->GetNormalizedValueString(normalized, text, sizeof(text));
    return text;
  }

  std::unique_ptr<AAXHostInstance> mInstance;
  AAX_IEffectParameters* mEffect = nullptr;
};
}  // namespace

// Every published parameter in order: ID, name, value type, steps, host type,
// automation and the display of its default.
TEST_F(AAXInstance, PublishedParametersInOrder)
{
  struct Row
  {
    const char* id;
    const char* name;
    AAX_EParameterValueType type;
    uint32_t steps;
    AAX_EParameterType hostType;
    const char* defaultText;  // null: not compared (ranges follow the model)
  };
  // Short aliases keep each row of the table below on one line.
  const auto B = AAX_eParameterValueType_Bool, I = AAX_eParameterValueType_Int32, D = AAX_eParameterValueType_Double;
  const auto disc = AAX_eParameterType_Discrete, cont = AAX_eParameterType_Continuous;
  const Row rows[] = {
    {"MasterBypassID", "Master Bypass", B, 2, disc, "bypass"},
    {"1", "Threshold", D, 128, cont, "0.00dB"},
    {"2", "Ratio", I, 128, cont, "1.00: 1"},
    {"3", "Attack", D, 128, cont, nullptr},
    {"4", "Release", D, 128, cont, nullptr},
    {"5", "Model", I, 4, disc, "VCA"},
    {"6", "Sidechain", I, 2, disc, "INT."},
    {"7", "Sidechain HP", I, 128, cont, "20.00Hz"},
    {"8", "Sidechain LP", I, 128, cont, "20000.00Hz"},
    {"9", "Analog Sat.", I, 128, cont, "100.00%"},
    {"10", "Hiss", I, 2, disc, "on"},
    {"11", "Input", D, 128, cont, "0.00dB"},
    {"12", "Auto Input", I, 2, disc, "off"},
    {"13", "Output", D, 128, cont, "0.00dB"},
    {"14", "Auto Output", I, 2, disc, "off"},
    {"15", "Oversampling", I, 3, disc, "0"},
    {"16", "Bypass", I, 2, disc, "off"},
    {"17", "Dry/Wet", D, 128, cont, "100.00%"},
    {"18", "Zoom In", I, 2, disc, "off"},
    {"19", "Zoom Out", I, 2, disc, "off"},
    {"20", "Wave off", I, 2, disc, "off"},
  };
  int32_t count = 0;
  ASSERT_EQ(mEffect->GetNumberOfParameters(&count), AAX_SUCCESS);
  // There are 21 rows: the master bypass followed by the 20 numbered parameters, so the ID "n"
  // sits at index n.
  ASSERT_EQ(count, (int32_t) (sizeof(rows) / sizeof(rows[0])));
  for (int32_t i = 0; i < count; ++i)
  {
    const Row& r = rows[i];
    SCOPED_TRACE(r.id);
    AAX_IParameter* p = mEffect->GetParameterAt(i);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Identifier(), r.id);
    EXPECT_STREQ(p->Name(), r.name);
    EXPECT_EQ(p->GetValueType(), r.type);
    EXPECT_EQ(p->GetNumberOfSteps(), r.steps);
    EXPECT_EQ(p->GetType(), r.hostType);
    EXPECT_TRUE(p->Automatable());
    // Looking a parameter up by ID must return the same object as looking it up by index.
    EXPECT_EQ(mEffect->GetParameterByID(r.id), p);
    if (r.defaultText)
    {
      // The default is shown through the same normalized-to-text path the host uses.
      EXPECT_EQ(Display(r.id, p->GetNormalizedDefaultValue()), r.defaultText);
    }
  }
  AAX_CParamID bypass = nullptr;
  // The master bypass must also be named through its own query, not just found in the list.
  EXPECT_EQ(mEffect->GetMasterBypassParameter(&bypass), AAX_SUCCESS);
  EXPECT_STREQ(bypass, "MasterBypassID");
}

// The texts of the discrete parameters, and the tapers' mapping at both
// ends and in between: what the host shows is the value the effect stores.
TEST_F(AAXInstance, TapersAndDisplaysMatchTheEffect)
{
  // Every text of every discrete parameter, at its value.
  struct Texts
  {
    const char* id;
    std::vector<std::string> texts;  // by value from 0
  };
  const std::vector<std::string> offOn = {"off", "on"};
  // Each list runs from the lowest value up; the two-text parameters share offOn.
  const Texts discrete[] = {
    {"MasterBypassID", {"bypass", "on"}}, {"5", {"VCA", "FET", "OPTO", "EXP."}}, {"6", {"INT.", "EXT."}},
    {"10", offOn}, {"12", offOn}, {"14", offOn}, {"15", {"0", "2", "4"}}, {"16", offOn}, {"18", offOn},
    {"19", offOn}, {"20", offOn},
  };
  for (const Texts& t : discrete)
    for (size_t v = 0; v < t.texts.size(); ++v)
      EXPECT_EQ(Display(t.id, (double) v / (double) (t.texts.size() - 1)), t.texts[v]) << t.id << " value " << v;

  struct Row
  {
    const char* id;
    // The position in the chunk is one less than the ID, because the chunk leaves out the master
    // bypass.
    int index;
    double normalized;
    double real;
  };
  // Parameter 7 at 0.5 gives 5015, not the linear midpoint 10010 of 20..20000, so its taper is not
  // linear.
  const Row rows[] = {
    {"1", 0, 0.0, -60.0},  {"1", 0, 1.0, 0.0},      {"2", 1, 0.5, 11.0},   {"7", 6, 0.5, 5015.0},
    {"7", 6, 1.0, 20000.0}, {"8", 7, 0.0, 20.0},    {"9", 8, 1.0, 200.0},  {"11", 10, 0.5, -18.75},
    {"5", 4, 1.0, 3.0},    {"15", 14, 0.5, 1.0},   {"17", 16, 0.25, 25.0},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(std::string(r.id) + " at " + std::to_string(r.normalized));
    const AAX_IParameter* p = mEffect->GetParameterByID(r.id);
    // The taper's answer is checked first, then the value the effect actually stored after the
    // host sets the same normalized value.
    EXPECT_NEAR(p->NormalizedToReal(r.normalized), r.real, 1e-9);
    ASSERT_EQ(mEffect->OnHostParameterValue(r.id, r.normalized, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
    const std::vector<double> state = ChunkValues(mInstance->SaveChunk());
    ASSERT_EQ(state.size(), (size_t) kNumParams);
    EXPECT_NEAR(state[(size_t) r.index], r.real, 1e-9);
  }
  const AAX_IParameter* hp = mEffect->GetParameterByID("7");
  // The inverse mapping returns 5015 to 0.5 and clamps out-of-range values: 1 Hz maps to 0 and 1e9
  // maps to 1.
  EXPECT_NEAR(hp->RealToNormalized(5015.0), 0.5, 1e-12);
  EXPECT_EQ(hp->RealToNormalized(1.0), 0.0);
  EXPECT_EQ(hp->RealToNormalized(1e9), 1.0);
}

// Host values by ID: "20" reaches parameter 19, the master bypass only its own
// parameter, an unknown ID nothing; NaN is ignored. The counter counts
// every applied value.
TEST_F(AAXInstance, HostValuesByID)
{
  // The state and the counter are taken as a baseline, so later checks compare against them rather
  // than against defaults.
  const std::vector<double> before = ChunkValues(mInstance->SaveChunk());
  const int32_t c0 = Changes();

  EXPECT_EQ(mEffect->OnHostParameterValue("20", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  std::vector<double> now = ChunkValues(mInstance->SaveChunk());
  std::vector<double> expected = before;
  ASSERT_EQ(expected.size(), (size_t) kNumParams);
  // The ID "20" maps to position 19; every other value must stay as it was.
  expected[19] = 1.0;
  EXPECT_EQ(now, expected);  // parameter 19 and no other
  EXPECT_EQ(mEffect->GetParameterByID("20")->GetNormalizedValue(), 1.0);
  EXPECT_EQ(Changes(), c0 + 1);

  EXPECT_EQ(mEffect->OnHostParameterValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(mEffect->GetParameterByID("MasterBypassID")->GetNormalizedValue(), 1.0);
  // The master bypass is not in the chunk, so the chunk is unchanged, yet the change still counts
  // on the next line.
  EXPECT_EQ(ChunkValues(mInstance->SaveChunk()), now);
  EXPECT_EQ(Changes(), c0 + 2);

  // An unknown ID, an empty ID and a null ID are each refused, and none of them moves the counter.
  EXPECT_EQ(mEffect->OnHostParameterValue("21", 0.5, AAX_eUpdateSource_Parameter), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(mEffect->OnHostParameterValue("", 0.5, AAX_eUpdateSource_Parameter), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(mEffect->OnHostParameterValue(nullptr, 0.5, AAX_eUpdateSource_Parameter), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(Changes(), c0 + 2);

  // NaN still returns success; the checks below only show the state left after the 7.0 that
  // follows.
  EXPECT_EQ(mEffect->OnHostParameterValue("1", std::nan(""), AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  EXPECT_EQ(mEffect->OnHostParameterValue("1", 7.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  now = ChunkValues(mInstance->SaveChunk());
  EXPECT_EQ(now[0], 0.0);  // clamped to the top of -60..0
  // A value above 1 is stored as 1, which for parameter 1 is the real value 0 dB.
  EXPECT_EQ(mEffect->GetParameterByID("1")->GetNormalizedValue(), 1.0);
}

// ---------------------------------------------------------------- chunks

TEST_F(AAXInstance, ChunkIdentityAndSize)
{
  struct Row
  {
    int32_t index;
    AAX_CTypeID id;
    AAX_Result result;
  };
  for (const Row& r : {Row {0, kChunkID, AAX_SUCCESS}, Row {1, 0, AAX_ERROR_INVALID_CHUNK_INDEX},
                       Row {-1, 0, AAX_ERROR_INVALID_CHUNK_INDEX}})
  {
    // 12345 is a sentinel that shows whether the call writes the ID; the failing rows expect 0, so
    // a refusal writes 0.
    AAX_CTypeID id = 12345;
    EXPECT_EQ(mEffect->ChunkIdForIndex(r.index, &id), r.result) << r.index;
    EXPECT_EQ(id, r.id) << r.index;
  }
  int32_t n = 0;
  EXPECT_EQ(mEffect->GetNumberOfChunks(&n), AAX_SUCCESS);
  EXPECT_EQ(n, 1);
  int32_t size = -1;
  EXPECT_EQ(mEffect->StateChunkSize(kChunkID, &size), AAX_SUCCESS);
  EXPECT_EQ(size, kStateBytes);
  EXPECT_EQ(mEffect->StateChunkSize(kChunkID + 1, &size), AAX_ERROR_INVALID_CHUNK_ID);
  // An unknown ID also resets the size to 0, overwriting the 160 left by the previous call.
  EXPECT_EQ(size, 0);

  std::vector<char> chunk = AAXHostInstance::MakeChunk(kChunkID + 1, nullptr, kStateBytes, kStateBytes);
  // Writing and reading both refuse a foreign ID, whatever the chunk holds.
  EXPECT_EQ(mEffect->WriteStateChunk(kChunkID + 1, reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())),
            AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(mEffect->ReadStateChunk(kChunkID + 1, AAXHostInstance::AsChunk(chunk)), AAX_ERROR_INVALID_CHUNK_ID);
}

// Written, changed and read back: bit for bit the same chunk, compared
// equal, every host parameter following the restored values.
TEST_F(AAXInstance, ChunkRoundTripIsBitIdentical)
{
  // Seven parameters are moved off their defaults, so the saved state is not the default state.
  for (const char* id : {"1", "3", "5", "7", "11", "15", "17"})
    mEffect->OnHostParameterValue(id, 0.37, AAX_eUpdateSource_Parameter);
  const std::vector<char> saved = mInstance->SaveChunk();
  ASSERT_EQ(ChunkValues(saved).size(), (size_t) kNumParams);
  const std::vector<double> values = ChunkValues(saved);

  // Every ID from 1 to 20 is moved to 0.9, so the instance no longer matches the saved chunk.
  for (int i = 1; i <= kNumParams; ++i)
    mEffect->OnHostParameterValue(std::to_string(i).c_str(), 0.9, AAX_eUpdateSource_Parameter);
  bool equal = true;
  EXPECT_EQ(mEffect->CompareStateChunk(AAXHostInstance::AsChunk(saved), &equal), AAX_SUCCESS);
  EXPECT_FALSE(equal);

  const int32_t changes = Changes();
  // The log is cleared so that only the requests caused by the read are counted below.
  mInstance->mAutomation.mCalls.clear();
  EXPECT_EQ(mEffect->ReadStateChunk(kChunkID, AAXHostInstance::AsChunk(saved)), AAX_SUCCESS);
  // A whole restore counts as a single change, not 20.
  EXPECT_EQ(Changes(), changes + 1);
  const std::vector<char> again = mInstance->SaveChunk();
  ASSERT_EQ(again.size(), saved.size());
  // Only the data bytes are compared; the headers are covered by the size check above.
  EXPECT_EQ(0, std::memcmp(AAXHostInstance::AsChunk(again)->fData, AAXHostInstance::AsChunk(saved)->fData,
                           (size_t) kStateBytes));
  EXPECT_EQ(mEffect->CompareStateChunk(AAXHostInstance::AsChunk(saved), &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
  // The host is told every restored value, in parameter order: the
  // normalized form of the value the effect stores.
  ASSERT_EQ(mInstance->mAutomation.mCalls.size(), (size_t) kNumParams);
  for (int i = 0; i < kNumParams; ++i)
  {
    const std::string id = std::to_string(i + 1);
    // rfind with position 0 tests for a prefix; the trailing space stops "set 1 " from matching
    // the line for "10".
    EXPECT_EQ(mInstance->mAutomation.mCalls[(size_t) i].rfind("set " + id + " ", 0), 0u);
    // Attack and Release take their ranges from the model; their tapers keep
    // the ranges of publishing.
    if (i == 2 || i == 3) continue;
    const AAX_IParameter* p = mEffect->GetParameterByID(id.c_str());
    // values[i] holds the value of ID i+1, so the host's normalized value must equal the stored
    // value mapped back through the taper.
    EXPECT_NEAR(p->GetNormalizedValue(), p->RealToNormalized(values[(size_t) i]), 1e-9) << id;
  }
}

// Chunks of any size field: too short or negative is refused with nothing
// changed; longer ones read their first block. Compare treats a short
// chunk as unequal and another plug-in's chunk as equal.
TEST_F(AAXInstance, ChunkSizesAndContents)
{
  // Parameter 1 is set to 0.5 before saving, while each row below resets it to 0.0, so the saved
  // chunk differs from the instance's state.
  mEffect->OnHostParameterValue("1", 0.5, AAX_eUpdateSource_Parameter);
  const std::vector<char> saved = mInstance->SaveChunk();
  const char* data = AAXHostInstance::AsChunk(saved)->fData;
  // The 4096-byte buffer holds the saved 160 bytes followed by zeros; every row passes all of it,
  // and only the size field changes.
  std::vector<char> big(4096, 0);
  std::memcpy(big.data(), data, kStateBytes);

  struct Row
  {
    int32_t sizeField;
    AAX_Result result;
    bool equal;
  };
  // Negative sizes, zero and 159 are refused; 160 and above read the first 160 bytes.
  const Row rows[] = {
    {-1, AAX_ERROR_INCORRECT_CHUNK_SIZE, false},
    {std::numeric_limits<int32_t>::min(), AAX_ERROR_INCORRECT_CHUNK_SIZE, false},
    {0, AAX_ERROR_INCORRECT_CHUNK_SIZE, false},
    {kStateBytes - 1, AAX_ERROR_INCORRECT_CHUNK_SIZE, false},
    {kStateBytes, AAX_SUCCESS, true},
    {kStateBytes + 1, AAX_SUCCESS, true},
    {4096, AAX_SUCCESS, true},
  };
  for (const Row& r : rows)
  {
    SCOPED_TRACE(r.sizeField);
    // The reset keeps a successful read in the previous row from leaving the instance already
    // equal to this row's chunk.
    mEffect->OnHostParameterValue("1", 0.0, AAX_eUpdateSource_Parameter);
    const std::vector<char> before = mInstance->SaveChunk();
    const int32_t changes = Changes();
    std::vector<char> chunk = AAXHostInstance::MakeChunk(kChunkID, big.data(), 4096, r.sizeField);
    bool equal = true;
    EXPECT_EQ(mEffect->CompareStateChunk(AAXHostInstance::AsChunk(chunk), &equal), AAX_SUCCESS);
    EXPECT_FALSE(equal);  // the instance holds other values now
    EXPECT_EQ(mEffect->ReadStateChunk(kChunkID, AAXHostInstance::AsChunk(chunk)), r.result);
    if (r.result == AAX_SUCCESS)
    {
      EXPECT_EQ(ChunkValues(mInstance->SaveChunk()), ChunkValues(saved));
      EXPECT_EQ(mEffect->CompareStateChunk(AAXHostInstance::AsChunk(chunk), &equal), AAX_SUCCESS);
      EXPECT_TRUE(equal);
    }
    else
    {
      EXPECT_EQ(ChunkValues(mInstance->SaveChunk()), ChunkValues(before));
      // A refused read leaves both the values and the change counter untouched.
      EXPECT_EQ(Changes(), changes);
      EXPECT_EQ(mEffect->CompareStateChunk(AAXHostInstance::AsChunk(chunk), &equal), AAX_SUCCESS);
      // A chunk with a short or negative size field compares unequal, even though its first 160
      // bytes match the saved state.
      EXPECT_FALSE(equal);
    }
  }

  // A value that is not finite refuses the whole chunk.
  std::vector<char> bad = saved;
  const double inf = std::numeric_limits<double>::infinity();
  // This overwrites the fourth value: position 3, the ID "4".
  std::memcpy(reinterpret_cast<AAX_SPlugInChunk*>(bad.data())->fData + 8 * 3, &inf, 8);
  mEffect->OnHostParameterValue("1", 0.0, AAX_eUpdateSource_Parameter);
  const std::vector<char> before = mInstance->SaveChunk();
  // Only a failure is required here, not a particular code; the next line checks that no value
  // changed.
  EXPECT_NE(mEffect->ReadStateChunk(kChunkID, AAXHostInstance::AsChunk(bad)), AAX_SUCCESS);
  EXPECT_EQ(ChunkValues(mInstance->SaveChunk()), ChunkValues(before));

  // Another plug-in's chunk counts as equal.
  std::vector<char> other = AAXHostInstance::MakeChunk(kChunkID + 1, nullptr, 0, 0);
  bool equal = false;
  // A chunk with a foreign ID and no data still compares equal.
  EXPECT_EQ(mEffect->CompareStateChunk(AAXHostInstance::AsChunk(other), &equal), AAX_SUCCESS);
  EXPECT_TRUE(equal);
}
}  // namespace aaxhost
