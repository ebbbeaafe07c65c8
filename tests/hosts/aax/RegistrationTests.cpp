// The module's exports and its registration as the host's collection sees it.
#include <string>
#include <vector>

#include "tests/hosts/aax/HostFixture.h"

namespace aaxhost
{
namespace
{
// The first character goes in the high byte, so "DvOr" gives 0x44764F72, the same value as
// kChunkID. The parameter type only accepts four-character literals.
constexpr uint32_t FourCC(const char (&s)[5])
{
  return ((uint32_t) (unsigned char) s[0] << 24) | ((uint32_t) (unsigned char) s[1] << 16) |
         ((uint32_t) (unsigned char) s[2] << 8) | (uint32_t) (unsigned char) s[3];
}

// This is the expected log of one component: only the stem formats and the native and AudioSuite
// IDs differ between configurations.
std::vector<std::string> ComponentCalls(int inStem, int outStem, const char (&native)[5], const char (&suite)[5])
{
  // One private-data size follows the pointer size, so on a 64-bit build the line reads
  // "AddPrivateData 8 8 0".
  const std::string ptr = std::to_string(sizeof(void*));
  return {
    "NewComponentDescriptor",
    "AddPrivateData 6 4 0",
    "AddPrivateData 5 4 0",
    "AddMIDINode 7 3 Transport 65535",
    "AddAudioIn 0",
    "AddAudioOut 1",
    "AddSideChainIn 2",
    "AddAudioBufferLength 3",
    "AddPrivateData 9 4 0",
    "AddPrivateData 8 " + ptr + " 0",
    "NewPropertyMap",
    "AddProperty 56 0",
    "AddProperty 51 " + std::to_string(inStem),
    "AddProperty 52 " + std::to_string(outStem),
    "AddProperty 60 1",
    "AddProperty 11 " + std::to_string(FourCC("DvLt")),
    "AddProperty 12 " + std::to_string(FourCC("DvOr")),
    "AddProperty 13 " + std::to_string(FourCC(native)),
    "AddProperty 14 " + std::to_string(FourCC(suite)),
    "AddProperty 116 1",
    "AddProcessProc_Native proc properties",
    "AddComponent",
  };
}
}  // namespace

TEST(AAXModuleExports, EveryEntryPointAnswers)
{
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  // Every entry point must be exported, even those that are not called below.
  for (const char* name : {"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory", "ACFCanUnloadNow",
                           "ACFStartup", "ACFShutdown", "ACFGetSDKVersion"})
    EXPECT_NE(Module().Symbol(name), nullptr) << name;
  auto version = (ACFGetSDKVersionProc) Module().Symbol("ACFGetSDKVersion");
  uint64_t v = 0;
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version(&v), AAX_SUCCESS);
  EXPECT_EQ(v, kAAX_SDKVersion);
  // A null output pointer is refused with AAX_ERROR_NULL_OBJECT.
  EXPECT_EQ(version(nullptr), AAX_ERROR_NULL_OBJECT);
  auto reg = (ACFRegisterPluginProc) Module().Symbol("ACFRegisterPlugin");
  // The pointer is set to a non-null value first, so the check below proves that the failing call
  // clears it to null.
  void* def = &v;
  EXPECT_EQ(reg(nullptr, &def), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(def, nullptr);
}

// The whole registration, call by call: names, category, one component per
// configuration with its fields and properties in order, the two creation
// procedures, the effect, the maker names and the version.
TEST_F(AAXHost, RegistrationCallsInOrder)
{
  std::vector<std::string> expected = {"NewDescriptor", "AddName DravoltOrvandel", "AddPackageName DravoltOrvandel",
                                       "AddCategory 2"};
  const std::vector<std::vector<std::string>> components = {
    ComponentCalls(0x00000001, 0x00000001, "EFN1", "EFA1"), ComponentCalls(0x00000001, 0x00000001, "EFN2", "EFA2"),
    ComponentCalls(0x00010002, 0x00000001, "EFN3", "EFA3"), ComponentCalls(0x00000001, 0x00010002, "EFN4", "EFA4"),
    ComponentCalls(0x00010002, 0x00010002, "EFN5", "EFA5"), ComponentCalls(0x00020003, 0x00010002, "EFN6", "EFA6"),
  };
  // The six components follow the ComponentIndex order, "1-1" through "4-2".
  for (const auto& c : components) expected.insert(expected.end(), c.begin(), c.end());
  // 66048 is 0x00010200, the same version checked against mPackageVersion below.
  for (const char* line : {"AddProcPtr 0", "AddProcPtr 1", "AddEffect com.Dravolt.aax.DravoltOrvandel",
                           "SetManufacturerName Dravolt", "SetManufacturerName Dravolt", "SetPackageVersion 66048"})
    expected.push_back(line);
  EXPECT_EQ(mCollection.mLog.mCalls, expected);
  EXPECT_EQ(mCollection.mPackageVersion, 0x00010200u);
}

// The six type IDs of each kind are distinct, and the components keep them.
TEST_F(AAXHost, ComponentsCarryDistinctTypeIDs)
{
  // Registration must produce exactly six components.
  ASSERT_EQ((int) Effect()->mComponents.size(), kNumComponents);
  std::vector<AAX_CPropertyValue> ids;
  for (int c = 0; c < kNumComponents; ++c)
  {
    const AAXHostComponentDescriptor* comp = Component(c);
    ASSERT_NE(comp->mProcessProperties, nullptr);
    AAX_CPropertyValue native = 0, suite = 0;
    EXPECT_TRUE(comp->mProcessProperties->Get(AAX_eProperty_PlugInID_Native, &native));
    EXPECT_TRUE(comp->mProcessProperties->Get(AAX_eProperty_PlugInID_AudioSuite, &suite));
    ids.push_back(native);
    ids.push_back(suite);
    EXPECT_NE(comp->mProcessProc, nullptr);
  }
  // Each pair of the 12 IDs, six native and six AudioSuite, is checked: 66 comparisons.
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
}

// A host call that fails: the result and what the host ends up with.
TEST(AAXRegistrationFailures, EffectIsNotAddedHalfDescribed)
{
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  struct Case
  {
    std::string failing;
    AAX_Result code;
    AAX_Result expected;
    size_t addComponentCalls;  // components handed to the effect descriptor
    bool makerNamesSet;
  };
  // After a failure in the first call the log holds only NewDescriptor. In the other rows the
  // maker names and version are still set. The failing code is passed through except when a
  // component descriptor or property map cannot be created, which gives AAX_ERROR_NULL_OBJECT and
  // no components.
  const Case cases[] = {
    {"NewDescriptor", AAX_ERROR_NULL_OBJECT, AAX_ERROR_NULL_OBJECT, 0, false},
    {"AddName", -5, -5, 6, true},
    {"AddCategory", -5, -5, 6, true},
    {"NewComponentDescriptor", -5, AAX_ERROR_NULL_OBJECT, 0, true},
    {"NewPropertyMap", -5, AAX_ERROR_NULL_OBJECT, 0, true},
    {"AddProperty 13 " + std::to_string(FourCC("EFN3")), -5, -5, 6, true},
    {"AddPrivateData 8 " + std::to_string(sizeof(void*)) + " 0", -5, -5, 6, true},
    {"AddComponent", -5, -5, 6, true},
    {"AddProcPtr", -5, -5, 6, true},
    {"AddEffect", -7, -7, 6, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.failing);
    // Each case gets a fresh collection, so neither logs nor failure settings carry over between
    // cases.
    AAXHostCollection collection;
    collection.mLog.Fail(c.failing, c.code);
    EXPECT_EQ(Module().Register(&collection), c.expected);
    // Whatever call fails, the effect is never left registered.
    EXPECT_EQ(collection.Effect(kEffectID), nullptr);
    if (c.makerNamesSet)
    {
      EXPECT_EQ(collection.mManufacturerNames, std::vector<std::string>({"Dravolt", "Dravolt"}));
      EXPECT_EQ(collection.mPackageVersion, 0x00010200u);
    }
    else
    {
      EXPECT_EQ(collection.mLog.mCalls, std::vector<std::string>({"NewDescriptor"}));
    }
    EXPECT_EQ(collection.mLog.CallsNamed("AddComponent").size(), c.addComponentCalls);
  }
}
}  // namespace aaxhost

namespace aaxhost
{
#ifdef ORV_DEBUG
// Debug builds print the main inputs of each configuration as it is described.
TEST(AAXRegistrationDebugLines, OneLinePerConfiguration)
{
  ASSERT_TRUE(Module().IsLoaded()) << Module().Error();
  AAXHostCollection collection;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Module().Register(&collection), AAX_SUCCESS);
  std::string expected;
  // One line per component, in registration order.
  for (int n : {1, 1, 2, 1, 2, 3}) expected += "***** inputs " + std::to_string(n) + " *****\n";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}
#else
TEST(AAXRegistrationDebugLines, OneLinePerConfiguration)
{
  // The test is reported as skipped, not passed, so a release run does not look as if the debug
  // lines were checked.
  GTEST_SKIP() << "release build: the debug lines are compiled out";
}
#endif
}  // namespace aaxhost
