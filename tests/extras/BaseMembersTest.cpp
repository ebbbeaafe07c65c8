// Further base-object members: channel, tempo, format and host queries,
// presets by name, and host code names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(_WIN32)
#include <windows.h>
#endif

#include "extras/HostCodeName.h"
#include "tests/extras/ExtrasPlug.h"

TEST(BaseMembers, ChannelConnectionOutsideTheRecordsIsFalse)
{
  ExtrasPlug plug;  // two inputs, two outputs
  // ConnectInputChannels(0, 2, true) marks inputs 0 and 1 connected, and ConnectOutputChannels(1,
  // 1, true) marks only output 1. Indexes below zero or past the two records must answer false.
  plug.ConnectInputChannels(0, 2, true);
  plug.ConnectOutputChannels(1, 1, true);
  const struct { int idx; bool in, out; } kCases[] = {
    { -1, false, false }, { 0, true, false }, { 1, true, true }, { 2, false, false }, { 1 << 30, false, false },
  };
  for (const auto& c : kCases)
  {
    EXPECT_EQ(plug.InputChannelIsConnected(c.idx), c.in) << c.idx;
    EXPECT_EQ(plug.OutputChannelIsConnected(c.idx), c.out) << c.idx;
  }
}

TEST(BaseMembers, SamplesPerBeat)
{
  ExtrasPlug plug;
  // Samples per beat is rate × 60 / tempo, so 44100 × 60 / 120 = 22050 and 48000 × 60 / 60 =
  // 48000. A zero, negative or NaN tempo gives 0 instead of a quotient.
  const struct { double rate, tempo, expected; } kCases[] = {
    { 44100, 120, 22050 }, { 48000, 60, 48000 }, { 44100, 0, 0 }, { 44100, -120, 0 }, { 44100, NAN, 0 },
  };
  for (const auto& c : kCases)
  {
    plug.mSampleRate = c.rate;
    plug.mTempo = c.tempo;
    EXPECT_EQ(plug.SamplesPerBeat(), c.expected) << c.tempo;
  }
}

TEST(BaseMembers, APINames)
{
  ExtrasPlug plug;
  // Values 0 to 5 each map to a name. 6 lies past them and gives an empty string.
  const struct { int api; const char* name; } kCases[] = {
    { 0, "VST2" }, { 1, "VST3" }, { 2, "AU" }, { 3, "RTAS" }, { 4, "AAX" }, { 5, "Standalone" }, { 6, "" },
  };
  for (const auto& c : kCases)
  {
    plug.mAPI = (PlugAPI) c.api;
    EXPECT_STREQ(plug.APIName(), c.name) << c.api;
  }
}

TEST(BaseMembers, HostVersionAsksForTheHostFirst)
{
  ExtrasPlug plug;
  // The packed version keeps major in the upper 16 bits, minor in the next 8 and bugfix in the low
  // 8. The decimal form is major × 10000 + minor × 100 + bugfix, so 0x000C0A05 splits into 12, 10
  // and 5 and gives 121005.
  const struct { int version, decimal; const char* text; } kCases[] = {
    { 0x10200, 10200, "v1.2.0" }, { 0, 0, "v0.0.0" }, { 0x000C0A05, 121005, "v12.10.5" },
  };
  for (const auto& c : kCases)
  {
    plug.mHostVersion = c.version;
    plug.mCalls.clear();
    EXPECT_EQ(plug.HostVersion(true), c.decimal);
    EXPECT_EQ(plug.HostVersion(false), c.version);
    char text[16];
    plug.HostVersionText(text, sizeof(text));
    EXPECT_STREQ(text, c.text);
    // Each of the three calls asks the host again, so the record holds one query per call.
    EXPECT_EQ(plug.mCalls, (std::vector<std::string> { "get host", "get host", "get host" }));
  }
  // A four-byte buffer keeps "v1." and its terminator, so the text is cut to fit.
  char small[4];
  plug.mHostVersion = 0x10200;
  plug.HostVersionText(small, sizeof(small));
  EXPECT_STREQ(small, "v1.");
  // EffectVersion uses the same packing and decimal conversion.
  EXPECT_EQ(plug.EffectVersion(true), 10200);
  EXPECT_EQ(plug.EffectVersion(false), 0x10200);
}

// The machine type in the running program's own header (ELF e_machine, PE
// FileHeader.Machine); 0 when it cannot be read.
static unsigned ProgramMachine()
{
#if defined(_WIN32)
  const unsigned char* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  if (!image) return 0;
  std::uint32_t peOffset;
  // The DOS header holds the PE header's offset at 0x3c, and Machine follows the four-byte PE
  // signature.
  std::memcpy(&peOffset, image + 0x3c, sizeof peOffset);
  std::uint16_t machine;
  std::memcpy(&machine, image + peOffset + 4, sizeof machine);
  return machine;
#else
  unsigned char header[20] = {};
  std::FILE* f = std::fopen("/proc/self/exe", "rb");
  if (!f) return 0;
  const size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  // e_machine is the two bytes at offset 18, put together low byte first. A short read gives 0.
  return got == sizeof header ? header[18] | header[19] << 8 : 0;
#endif
}

TEST(BaseMembers, ArchitectureNameIsTheProgramsMachine)
{
  const unsigned machine = ProgramMachine();
  ASSERT_NE(machine, 0u) << "the program's header could not be read";
  const struct { unsigned machine; const char* name; } kCases[] = {
#if defined(_WIN32)
    { 0x8664, "x86-64" }, { 0x14c, "x86" },
#else
    { 62, "x86-64" }, { 3, "x86" },  // EM_X86_64, EM_386
#endif
  };
  // expected stays null when the machine type is not in the table, and the assertion below reports
  // that.
  const char* expected = nullptr;
  for (const auto& c : kCases)
    if (c.machine == machine) expected = c.name;
  ASSERT_NE(expected, nullptr) << "no architecture name known for machine type " << machine;
  EXPECT_STREQ(IPlugBase::ArchitectureName(), expected);
}

TEST(BaseMembers, RestorePresetByName)
{
  ExtrasPlug plug(2);
  // Each CreateDefaultPresets call stores the current values as one named preset. "-" keeps
  // parameter 1's starting value, which the checks below show is 4.0, and "Seven" keeps 7.0. The
  // later Set(3.0) is what each restore must replace.
  plug.CreateDefaultPresets("-", 1);
  plug.GetParam(1)->Set(7.0);
  plug.CreateDefaultPresets("Seven", 1);
  plug.GetParam(1)->Set(3.0);

  EXPECT_TRUE(plug.RestorePresetByName("-"));
  EXPECT_EQ(plug.GetParam(1)->Value(), 4.0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_TRUE(plug.RestorePresetByName("Seven"));
  EXPECT_EQ(plug.GetParam(1)->Value(), 7.0);
  // Names match exactly and case matters. No preset here is called "Empty", and empty or null
  // names fail. Failed lookups leave the current index at 1.
  for (const char* name : { "seven", "Empty", "", static_cast<const char*>(nullptr) })
    EXPECT_FALSE(plug.RestorePresetByName(name)) << (name ? name : "null");
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);

  ExtrasPlug none(0);
  // With no presets, every name fails.
  EXPECT_FALSE(none.RestorePresetByName("empty"));
}

TEST(BaseMembers, FillUninitializedPresets)
{
  ExtrasPlug plug(3);
  plug.CreateDefaultPresets("-", 1);
  // Presets 1 and 2 were never made, so each gets the name "Empty" and a chunk of one 8-byte value
  // per parameter.
  plug.FillUninitializedPresets();
  EXPECT_STREQ(plug.GetPresetName(0), "-");
  for (int i = 1; i < 3; ++i)
  {
    EXPECT_STREQ(plug.GetPresetName(i), "Empty");
    EXPECT_TRUE(plug.mPresets.Get(i)->mInitialized);
    EXPECT_EQ(plug.mPresets.Get(i)->mChunk.Size(), 8 * plug.NParams());
  }
  // All initialised: nothing changes.
  plug.GetParam(0)->Set(-1.0);
  plug.FillUninitializedPresets();
  // Preset 2 still holds -10.0, parameter 0's value when it was filled. So the second fill left
  // initialised presets untouched.
  EXPECT_EQ(GetLE64(plug.mPresets.Get(2)->mChunk.GetBytes()), -10.0);
}

TEST(HostCodeNames, Table)
{
  // Codes 10 to 12, 19 and 29, negative codes and far-out codes have no name and give "Unknown".
  const struct { int code; const char* name; } kCases[] = {
    { -1, "Unknown" }, { 0, "Unknown" }, { 1, "Reaper" }, { 2, "ProTools" }, { 3, "Cubase" }, { 4, "Nuendo" },
    { 5, "Sonar" }, { 6, "Vegas" }, { 7, "FLStudio" }, { 8, "Samplitude" }, { 9, "Live" }, { 10, "Unknown" },
    { 11, "Unknown" }, { 12, "Unknown" }, { 13, "VSTScanner" }, { 14, "AULab" }, { 15, "Forte" },
    { 16, "Chainer" }, { 17, "Audition" }, { 18, "Orion" }, { 19, "Unknown" }, { 20, "SAWStudio" },
    { 21, "Logic" }, { 22, "GarageBand" }, { 23, "DigitalPerformer" }, { 24, "Standalone" },
    { 25, "AudioMulch" }, { 26, "StudioOne" }, { 27, "VST3PluginTestHost" }, { 28, "Ardour" },
    { 29, "Unknown" }, { 1 << 30, "Unknown" },
  };
  for (const auto& c : kCases)
  {
    // out starts as "x" so an unwritten buffer cannot pass for a name.
    char out[32] = "x";
    HostCodeName(c.code, out, sizeof(out));
    EXPECT_STREQ(out, c.name) << c.code;
  }
  char small[5];
  // A five-byte buffer keeps four characters and the terminator.
  HostCodeName(kHostPresonus, small, sizeof(small));
  EXPECT_STREQ(small, "Stud");
}
