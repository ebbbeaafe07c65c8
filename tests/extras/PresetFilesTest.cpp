// The all-presets block, the state header, preset source texts, and program
// and bank files: exact layouts, round trips and hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

#include "extras/Base64.h"
#include "extras/PresetFiles.h"
#include "tests/extras/ExtrasPlug.h"
#include "tests/extras/TestFiles.h"

namespace
{
// Copies the characters up to the terminating zero, so the result holds exactly the bytes of a
// four-character file code and can be compared with a Slice of a file.
std::vector<unsigned char> Bytes(const char* s)
{
  return std::vector<unsigned char>(s, s + std::strlen(s));
}

// Takes n bytes from pos; pos + n must not pass b.size(). With pos 0 and n below the size it gives
// each shorter prefix used by the truncation loops.
std::vector<unsigned char> Slice(const std::vector<unsigned char>& b, size_t pos, size_t n)
{
  return std::vector<unsigned char>(b.begin() + (long) pos, b.begin() + (long) (pos + n));
}

// Everything a load may change: slots, current program, live values and what
// the plug-in heard of them, one line each.
std::vector<std::string> Describe(const ExtrasPlug& plug)
{
  // std::to_string prints six decimals, so two Describe results that compare equal may still
  // differ beyond that precision.
  auto list = [](const std::vector<double>& v) {
    std::string s;
    for (double x : v) s += " " + std::to_string(x);
    return s;
  };
  std::vector<std::string> lines;
  for (int i = 0; i < plug.NPresets(); ++i)
  {
    const PresetSlot* slot = plug.mPresets.Get(i);
    std::vector<double> stored;
    // A slot's chunk holds one little-endian double per parameter. An empty slot's chunk may hold
    // fewer bytes, and then fewer values are listed.
    for (int k = 0; k < slot->mChunk.Size() / 8; ++k) stored.push_back(GetLE64(slot->mChunk.GetBytes() + 8 * k));
    lines.push_back("slot " + std::to_string(i) + " '" + slot->mName + "' " + (slot->mInitialized ? "filled" : "empty") +
                    list(stored));
  }
  lines.push_back("current " + std::to_string(plug.GetCurrentPresetIdx()));
  lines.push_back("values" + list(plug.Values()));
  lines.push_back("heard" + list(plug.mHeard));
  return lines;
}

// Parameters of a 20-parameter plug-in moved away from their defaults.
void SetSomeValues(ExtrasPlug* plug, double shift = 0.0)
{
  // Indices 0 to 3 are always set. The loop covers index 4 and up, so it does nothing on a
  // 4-parameter instance.
  plug->GetParam(0)->SetNormalized(0.5 + shift);  // Threshold -30 dB
  plug->GetParam(1)->SetNormalized(1.0);          // Ratio 20
  plug->GetParam(2)->Set(1.0);                    // Bypass on
  plug->GetParam(3)->Set(2.0);                    // Model 2
  // A shift of 0.25 gives Threshold normalized 0.75 and the extras 0.5. Ratio, Bypass and Model
  // stay as without a shift, so two calls differ only in those parameters.
  for (int i = 4; i < plug->NParams(); ++i) plug->GetParam(i)->SetNormalized(0.25 + shift);
}
}  // namespace

TEST(Base64, RfcVectors)
{
  const struct { const char* in; const char* out; } kCases[] = {
    { "", "" },         { "f", "Zg==" },         { "fo", "Zm8=" },         { "foo", "Zm9v" },
    { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Base64Encode((const unsigned char*) c.in, (int) std::strlen(c.in)), c.out) << c.in;
  // 0xfb 0xff 0xbf splits into the six-bit groups 62, 63, 62, 63. Those are the two alphabet
  // characters that lie above the letters and digits.
  const unsigned char high[] = { 0xfb, 0xff, 0xbf };
  EXPECT_EQ(Base64Encode(high, 3), "+/+/");
}

TEST(Base64, LongInputHasNoLimit)
{
  // 3000 is a multiple of 3, so no padding is written. Each 3 zero bytes become "AAAA", so 1000
  // groups give 4000 characters.
  std::vector<unsigned char> data(3000, 0);
  EXPECT_EQ(Base64Encode(data.data(), (int) data.size()), std::string(4000, 'A'));
}

TEST(StateHeader, PutAndGet)
{
  StateChunk chunk;
  chunk.Put(1);
  IPlugBase::PutStateHeader(&chunk);  // empties first
  // A size of 8 shows the int put earlier was dropped rather than kept in front of the header.
  ASSERT_EQ(chunk.Size(), 8);
  // Four ID bytes, then the version as a little-endian 32-bit int. The bytes 00 00 01 00 read back
  // as 0x10000.
  const unsigned char expected[] = { 0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00 };
  EXPECT_EQ(std::memcmp(chunk.GetBytes(), expected, 8), 0);
  int pos = 0;
  // GetStateHeader returns the version and moves pos past both fields, to 8.
  EXPECT_EQ(IPlugBase::GetStateHeader(&chunk, &pos), 0x10000);
  EXPECT_EQ(pos, 8);

  // No header: 0 and the position unchanged; a header without its version: -1.
  StateChunk plain;
  // The first four bytes of 1.5 stored as a double do not match the ID. The reader treats the
  // chunk as headerless and leaves pos where it was.
  plain.Put(1.5);
  pos = 0;
  EXPECT_EQ(IPlugBase::GetStateHeader(&plain, &pos), 0);
  EXPECT_EQ(pos, 0);
  StateChunk cut;
  // Only the four ID bytes, no version, so the read fails and pos is set to -1 as well.
  cut.Put(kStateHeaderID);
  pos = 0;
  EXPECT_EQ(IPlugBase::GetStateHeader(&cut, &pos), -1);
  EXPECT_EQ(pos, -1);
}

TEST(AllPresets, BlockLayoutAndRoundTrip)
{
  ExtrasPlug plug(2, false, 20);
  plug.CreateDefaultPresets("-", 1);
  StateChunk chunk;
  plug.SerializePresets(&chunk);
  // Each filled slot is a 4-byte little-endian name length, the name, a 1-byte filled flag, then
  // 20 doubles. Slot 0 takes 4+1+1+160 = 166 bytes. The empty slot writes no values: 4+5+1 = 10
  // bytes. The total is 176.
  ASSERT_EQ(chunk.Size(), 176);
  const unsigned char* b = chunk.GetBytes();
  EXPECT_EQ(GetLE32(b), 1);
  EXPECT_EQ(b[4], '-');
  EXPECT_EQ(b[5], 1);
  EXPECT_EQ(std::memcmp(b + 6, plug.mPresets.Get(0)->mChunk.GetBytes(), 160), 0);
  EXPECT_EQ(GetLE32(b + 166), 5);
  EXPECT_EQ(std::memcmp(b + 170, "empty", 5), 0);
  EXPECT_EQ(b[175], 0);

  // Into another instance whose slots differ: names, flags and values follow.
  ExtrasPlug other(2, false, 20);
  // The values are set before the presets are created, so other's two slots hold values unlike
  // plug's. Equality afterwards shows they came from the block.
  SetSomeValues(&other);
  other.CreateDefaultPresets("x", 2);
  // The return value is the position after the last byte read, here the end of the 176-byte block.
  EXPECT_EQ(other.UnserializePresets(&chunk, 0), 176);
  EXPECT_STREQ(other.GetPresetName(0), "-");
  EXPECT_STREQ(other.GetPresetName(1), "empty");
  EXPECT_TRUE(other.mPresets.Get(0)->mInitialized);
  EXPECT_FALSE(other.mPresets.Get(1)->mInitialized);
  EXPECT_EQ(other.Values(), plug.Values());  // slot 0 is the current one
}

TEST(AllPresets, EmptyNameReadsBackEmpty)
{
  ExtrasPlug plug(1, false, 4);
  // An empty name is written as length 0 with no name bytes. The block is then 4+0+1+32+4+5+1 = 47
  // bytes.
  plug.CreateDefaultPresets("", 1);
  StateChunk chunk;
  plug.SerializePresets(&chunk);
  ExtrasPlug other(1, false, 4);
  ASSERT_EQ(other.UnserializePresets(&chunk, 0), chunk.Size());
  EXPECT_STREQ(other.GetPresetName(0), "");
}

TEST(AllPresets, BadBlocksChangeNothing)
{
  ExtrasPlug plug(2, false, 4);
  SetSomeValues(&plug);
  plug.CreateDefaultPresets("a", 2);
  StateChunk good;
  plug.SerializePresets(&good);
  const std::vector<unsigned char> bytes(good.GetBytes(), good.GetBytes() + good.Size());

  auto refused = [](const std::vector<unsigned char>& data, const char* what) {
    ExtrasPlug target(2, false, 4);
    // The target differs from the source: one slot "keep", slot 1 left as "empty" and unfilled.
    // Every refusal must leave exactly this, so a partial load would show.
    target.CreateDefaultPresets("keep", 1);
    const std::vector<double> before = target.Values();
    StateChunk chunk;
    if (!data.empty()) chunk.PutBytes(data.data(), (int) data.size());
    EXPECT_EQ(target.UnserializePresets(&chunk, 0), -1) << what;
    EXPECT_STREQ(target.GetPresetName(0), "keep") << what;
    EXPECT_STREQ(target.GetPresetName(1), "empty") << what;
    EXPECT_FALSE(target.mPresets.Get(1)->mInitialized) << what;
    EXPECT_EQ(target.Values(), before) << what;
  };
  // n runs from 0 up to size - 1, so every strict prefix is tried, including an empty chunk. That
  // way each field is cut in turn.
  for (size_t n = 0; n < bytes.size(); ++n) refused(Slice(bytes, 0, n), "truncated");

  struct Case { const char* what; size_t pos; std::vector<unsigned char> patch; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  unsigned char nanBytes[8];
  PutLE64(nanBytes, nan);
  // Offset 0 is slot 0's little-endian name length. The patches read as -1, 256 and 4096, and the
  // whole block is 76 bytes. Offset 4+1+1+8 is slot 0's second stored value, Ratio.
  const Case kCases[] = {
    { "negative name length", 0, { 0xff, 0xff, 0xff, 0xff } },
    { "name length above 255", 0, { 0x00, 0x01, 0x00, 0x00 } },
    { "name length past the end", 0, { 0x00, 0x10, 0x00, 0x00 } },
    { "NaN value", 4 + 1 + 1 + 8, std::vector<unsigned char>(nanBytes, nanBytes + 8) },
  };
  for (const Case& c : kCases)
  {
    std::vector<unsigned char> bad = bytes;
    // Each case starts from an unchanged copy, so only one field is wrong per load.
    std::copy(c.patch.begin(), c.patch.end(), bad.begin() + (long) c.pos);
    refused(bad, c.what);
  }
}

TEST(AllPresets, OutOfRangeValuesAreClamped)
{
  ExtrasPlug plug(1, false, 4);
  plug.CreateDefaultPresets("a", 1);
  StateChunk chunk;
  plug.SerializePresets(&chunk);
  // Offset 4+1+1 is the first stored value of slot 0, Threshold.
  PutLE64(chunk.GetBytes() + 4 + 1 + 1, 1e9);  // Threshold far above 0 dB
  ExtrasPlug other(1, false, 4);
  ASSERT_GT(other.UnserializePresets(&chunk, 0), 0);
  // The load clamps to the parameter's top, 0 dB, both in the live value and in the slot copy it
  // stores.
  EXPECT_EQ(other.GetParam(0)->Value(), 0.0);
  EXPECT_EQ(GetLE64(other.mPresets.Get(0)->mChunk.GetBytes()), 0.0);
}

TEST(PresetEdits, ModifyCurrentPresetAndInformHost)
{
  ExtrasPlug plug(2, false, 4);
  plug.CreateDefaultPresets("first", 1);
  SetSomeValues(&plug);
  // Stores the live values into the current slot, slot 0. Threshold normalized 0.5 is stored as
  // -30.0 in plain units.
  plug.ModifyCurrentPreset("renamed");
  EXPECT_STREQ(plug.GetPresetName(0), "renamed");
  EXPECT_EQ(GetLE64(plug.mPresets.Get(0)->mChunk.GetBytes()), -30.0);
  plug.ModifyCurrentPreset(nullptr);  // keeps the name
  EXPECT_STREQ(plug.GetPresetName(0), "renamed");
  // Only the current slot is written; slot 1 stays empty.
  EXPECT_FALSE(plug.mPresets.Get(1)->mInitialized);

  plug.mCalls.clear();
  plug.InformHostOfAllParams();
  // Each parameter is reported once, in index order, as a normalized value. Model 2 shows as
  // 0.666667 at six decimals.
  EXPECT_EQ(plug.mCalls, (std::vector<std::string> { "change 0 0.5", "change 1 1", "change 2 1", "change 3 0.666667" }));
}

TEST(PresetSource, NamedParamsAndBlobs)
{
  ExtrasPlug plug(2, false, 20);
  plug.CreateDefaultPresets("-", 1);
  const std::string path = TempFile("source.txt");
  std::vector<const char*> ids(20, "kExtra");
  ids[0] = "kThreshold";
  ids[1] = "kRatio";
  ids[2] = "kBypass";
  ids[3] = "kModel";

  // Bypass 0.5 prints true and 0.49 prints false, so the cut between them lies in that interval.
  const struct { double bypass; const char* text; } kBool[] = { { 0.5, "true" }, { 0.49, "false" } };
  for (const auto& c : kBool)
  {
    plug.GetParam(2)->Set(c.bypass);
    ASSERT_TRUE(plug.WritePresetSource(path.c_str(), ids.data()));
    const std::string text = ReadFileText(path);
    // The source uses default values. Threshold and the extras print with six decimals, while
    // Ratio and Model print as whole numbers. The statement opens with two spaces, each pair with
    // four, and the text ends with ");" and a newline.
    std::string expected = "  MakePresetFromNamedParams(\"name\", 20,\n    kThreshold, -10.000000,\n    kRatio, 4,\n"
                           "    kBypass, " + std::string(c.text) + ",\n    kModel, 1";
    for (int i = 4; i < 20; ++i) expected += ",\n    kExtra, 0.500000";
    EXPECT_EQ(text, expected + ");\n");
  }

  ASSERT_TRUE(plug.WriteCurrentPresetBlob(path.c_str()));
  std::string line = ReadFileText(path);
  const std::string b64 = Base64Encode(plug.mPresets.Get(0)->mChunk.GetBytes(), 160);
  // 160 bytes make 53 full groups plus one byte. That gives 54 groups of 4, or 216 characters
  // ending in "==".
  EXPECT_EQ(b64.size(), 216u);
  EXPECT_EQ(line, "MakePresetFromBlob(\"name\", \"" + b64 + "\", 160);\n");

  ASSERT_TRUE(plug.WriteAllPresetBlobs(path.c_str()));
  // One line per slot. The empty slot writes an empty blob and size 0.
  EXPECT_EQ(ReadFileText(path), "MakePresetFromBlob(\"-\", \"" + b64 + "\", 160);\nMakePresetFromBlob(\"empty\", \"\", 0);\n");

  // Writing fails, rather than creating a file, for null IDs, an empty path and a folder that does
  // not exist.
  EXPECT_FALSE(plug.WritePresetSource(path.c_str(), nullptr));
  EXPECT_FALSE(plug.WriteAllPresetBlobs(""));
  EXPECT_FALSE(plug.WriteCurrentPresetBlob(TempFile("missing-folder/x.txt").c_str()));
  std::remove(path.c_str());
}

TEST(ProgramFile, ParameterFormByteForByte)
{
  ExtrasPlug plug(1, false, 20);
  plug.CreateDefaultPresets("-", 1);
  SetSomeValues(&plug);
  const std::string path = TempFile("prog.fxp");
  const WDL_String wpath(path.c_str());
  ASSERT_TRUE(plug.WriteProgramFile(&wpath));
  const std::vector<unsigned char> b = ReadFileBytes(path);
  // 56 header bytes, then 20 four-byte floats.
  ASSERT_EQ(b.size(), 136u);
  std::vector<unsigned char> header = Bytes("CcnK");
  // Byte size written as zero, the program code, version 1, the plug-in ID, the plug-in version,
  // parameter count 20, then the name padded with zeros to byte 56. This leaves 28 bytes for the
  // name.
  const unsigned char fields[] = { 0, 0, 0, 0, 'F', 'x', 'C', 'k', 0, 0, 0, 1, 'D', 'v', 'O', 'r',
                                   0, 0, 0x27, 0xd8, 0, 0, 0, 20, '-' };
  header.insert(header.end(), fields, fields + sizeof(fields));
  header.resize(56, 0);
  EXPECT_EQ(Slice(b, 0, 56), header);
  // Normalized 0.5, 1, 1, 2/3, then 0.25 each as big-endian floats.
  const uint32_t kValues[] = { 0x3f000000, 0x3f800000, 0x3f800000, 0x3f2aaaab };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BE32At(b, 56 + 4 * (size_t) i), kValues[i]) << i;
  for (int i = 4; i < 20; ++i) EXPECT_EQ(BE32At(b, 56 + 4 * (size_t) i), 0x3e800000u) << i;
  std::remove(path.c_str());
}

TEST(ProgramFile, ChunkFormCarriesTheStateHeader)
{
  ExtrasPlug plug(1, true, 20);
  plug.CreateDefaultPresets("chunky", 1);
  const std::vector<unsigned char> b = MakeProgramFile(&plug);
  // 56 header bytes plus a 4-byte chunk length, then the 8-byte state header and 20 doubles.
  ASSERT_EQ(b.size(), 60u + 8 + 160);
  EXPECT_EQ(Slice(b, 8, 4), Bytes("FPCh"));
  // The field at 4 holds the whole file size here, 168 + 60 = 228. In the parameter form it is
  // zero.
  EXPECT_EQ(BE32At(b, 4), 168u + 60);
  EXPECT_EQ(BE32At(b, 56), 168u);
  const unsigned char header[] = { 0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00 };
  EXPECT_EQ(std::memcmp(b.data() + 60, header, 8), 0);
  EXPECT_EQ(std::memcmp(b.data() + 68, plug.mPresets.Get(0)->mChunk.GetBytes(), 160), 0);
}

TEST(ProgramFile, RoundTripInBothForms)
{
  for (bool chunks : { false, true })
  {
    ExtrasPlug source(1, chunks, 20);
    // The name is longer than the 28-byte name field. It comes back cut to 27 characters, leaving
    // room for the terminator.
    source.CreateDefaultPresets("a name longer than twenty-eight chars", 1);
    SetSomeValues(&source);
    const std::string path = TempFile("round.fxp");
    const WDL_String wpath(path.c_str());
    ASSERT_TRUE(source.WriteProgramFile(&wpath));

    ExtrasPlug target(1, chunks, 20);
    target.CreateDefaultPresets("-", 1);
    ASSERT_TRUE(target.ReadProgramFile(&wpath)) << chunks;
    // The parameter form stores normalized floats, so values only agree to about float precision.
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(target.GetParam(i)->Value(), source.GetParam(i)->Value(), 1e-5) << i;
    EXPECT_STREQ(target.GetPresetName(0), "a name longer than twenty-ei");
    // A read also stores the loaded values into the current slot.
    EXPECT_EQ(GetLE64(target.mPresets.Get(0)->mChunk.GetBytes()), target.GetParam(0)->Value());
    // The last thing the plug-in hears is a program change.
    EXPECT_EQ(target.mCalls.back(), "program");
    std::remove(path.c_str());
  }
}

// Every program-file fault: refused, no parameter, slot or host call changes.
TEST(ProgramFile, HostileFilesAreRefused)
{
  for (bool chunks : { false, true })
  {
    ExtrasPlug source(1, chunks, 4);
    SetSomeValues(&source);
    const std::vector<unsigned char> good = MakeProgramFile(&source);

    auto refused = [&](const std::vector<unsigned char>& bytes, const std::string& what) {
      ExtrasPlug target(1, chunks, 4);
      target.CreateDefaultPresets("-", 1);
      const std::vector<double> before = target.Values();
      // A refused file must not call a parameter change at all, not even one that restores the
      // same value.
      const int changes = target.mParamChanges;
      EXPECT_FALSE(LoadProgramFile(&target, bytes.data(), (int) bytes.size())) << what << " chunks " << chunks;
      EXPECT_EQ(target.Values(), before) << what;
      EXPECT_EQ(target.mParamChanges, changes) << what;
      EXPECT_STREQ(target.GetPresetName(0), "-") << what;
      EXPECT_TRUE(target.mCalls.empty()) << what;
    };
    // Each prefix of a good file is refused, from 0 bytes up to one byte short.
    for (size_t n = 0; n < good.size(); ++n) refused(Slice(good, 0, n), "truncated at " + std::to_string(n));

    struct Case { const char* what; size_t pos; uint32_t value; bool chunkOnly; };
    // Each case overwrites one big-endian 32-bit field. The parameter values above 1 and below 0
    // are just past 1.0 and -1.0. The chunk NaN fills the upper four bytes of the first
    // little-endian double, which starts at 68.
    const Case kCases[] = {
      { "file code", 0, 0x43636e4c, false },     { "format version", 12, 2, false },
      { "plug-in ID", 16, 0x44764f73, false },   { "parameter count", 24, 5, false },
      { "program code", 8, 0x46784378, false },  { "NaN value", 56, 0x7fc00000, false },
      { "value above 1", 60, 0x3f800001, false }, { "negative value", 64, 0xbf800000, false },
      { "infinite value", 68, 0x7f800000, false }, { "chunk length past the end", 56, 0x00010000, true },
      { "negative chunk length", 56, 0xffffffff, true }, { "NaN in the chunk", 60 + 8 + 4, 0x0000f87f, true },
    };
    for (const Case& c : kCases)
    {
      // Cases marked chunkOnly run only in the chunk form. Unmarked cases at offset 56 or beyond
      // hit parameter values, so they run only in the parameter form. Header cases below 56 run in
      // both. For example, "NaN value" at 56 is skipped when chunks is true.
      if (c.chunkOnly != chunks && (c.chunkOnly || c.pos >= 56)) continue;
      std::vector<unsigned char> bad = good;
      SetBE32At(&bad, c.pos, c.value);
      refused(bad, c.what);
    }
  }

  // A chunk-form file for an instance without state chunks.
  ExtrasPlug chunky(1, true, 4);
  const std::vector<unsigned char> fpch = MakeProgramFile(&chunky);
  ExtrasPlug plain(1, false, 4);
  // A chunk-form file is refused by an instance that uses parameter files.
  EXPECT_FALSE(LoadProgramFile(&plain, fpch.data(), (int) fpch.size()));

  const WDL_String missing(TempFile("no-such-file.fxp").c_str()), empty("");
  EXPECT_FALSE(plain.ReadProgramFile(&missing));
  EXPECT_FALSE(plain.ReadProgramFile(&empty));
  // An empty path fails for writing as well as reading.
  EXPECT_FALSE(plain.WriteProgramFile(&empty));
  const WDL_String badFolder(TempFile("missing-folder/p.fxp").c_str());
  EXPECT_FALSE(plain.WriteProgramFile(&badFolder));
}

TEST(BankFile, ParameterFormByteForByte)
{
  ExtrasPlug plug(1, false, 20);
  plug.CreateDefaultPresets("-", 1);
  const std::vector<unsigned char> b = MakeBankFile(&plug);
  // 156 header bytes plus one 136-byte program.
  ASSERT_EQ(b.size(), 292u);
  std::vector<unsigned char> header = Bytes("CcnK");
  // Bank code, version 2, plug-in ID and version, one program, current program 0, then zeros up to
  // byte 156.
  const unsigned char fields[] = { 0, 0, 0, 0, 'F', 'x', 'B', 'k', 0, 0, 0, 2, 'D', 'v', 'O', 'r',
                                   0, 0, 0x27, 0xd8, 0, 0, 0, 1, 0, 0, 0, 0 };
  header.insert(header.end(), fields, fields + sizeof(fields));
  header.resize(156, 0);
  EXPECT_EQ(Slice(b, 0, 156), header);
  // The one program is the program file of the slot.
  const std::vector<unsigned char> program = MakeProgramFile(&plug);
  EXPECT_EQ(Slice(b, 156, 136), program);

  // A slot that holds no values writes plain 0 of each parameter, in range.
  ExtrasPlug empty(1, false, 4);
  const std::vector<unsigned char> e = MakeBankFile(&empty);
  // A normalized 0 would be the Threshold's bottom. Plain 0 dB is its top, so it is written as
  // 1.0, and the other three parameters write 0.
  const uint32_t kZeros[] = { 0x3f800000, 0, 0, 0 };  // Threshold 0 dB is its top
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BE32At(e, 156 + 56 + 4 * (size_t) i), kZeros[i]) << i;
}

TEST(BankFile, ChunkFormCarriesTheAllPresetsBlock)
{
  ExtrasPlug plug(2, true, 20);
  plug.CreateDefaultPresets("-", 1);
  const std::vector<unsigned char> b = MakeBankFile(&plug);
  // 156 header bytes plus a 4-byte chunk length, then the 8-byte state header and the 176-byte
  // all-presets block.
  ASSERT_EQ(b.size(), 160u + 8 + 176);
  EXPECT_EQ(Slice(b, 8, 4), Bytes("FBCh"));
  EXPECT_EQ(BE32At(b, 4), 184u + 160);
  // The field at 24 holds the slot count, 2, even though only one slot is filled.
  EXPECT_EQ(BE32At(b, 24), 2u);
  EXPECT_EQ(BE32At(b, 156), 184u);
  StateChunk block;
  plug.SerializePresets(&block);
  // The block follows the chunk length (156..159) and the state header (160..167).
  EXPECT_EQ(std::memcmp(b.data() + 168, block.GetBytes(), 176), 0);
}

TEST(BankFile, RoundTripInBothForms)
{
  for (bool chunks : { false, true })
  {
    ExtrasPlug source(3, chunks, 4);
    // Each CreateDefaultPresets stores the current values in the next free slot. Slot "one" holds
    // the defaults, "two" unshifted values and "three" values shifted by 0.25.
    source.CreateDefaultPresets("one", 1);
    SetSomeValues(&source);
    source.CreateDefaultPresets("two", 1);
    SetSomeValues(&source, 0.25);
    source.CreateDefaultPresets("three", 1);
    // Makes slot 1 current, so the bank's current program is not the default 0.
    ASSERT_TRUE(source.RestorePreset(1));
    const std::string path = TempFile("bank.fxb");
    const WDL_String wpath(path.c_str());
    ASSERT_TRUE(source.WriteBankFile(&wpath));

    ExtrasPlug target(3, chunks, 4);
    // The target holds no presets of its own, so every name and value must come from the file.
    ASSERT_TRUE(target.ReadBankFile(&wpath)) << chunks;
    for (int s = 0; s < 3; ++s)
    {
      EXPECT_STREQ(target.GetPresetName(s), source.GetPresetName(s));
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(GetLE64(target.mPresets.Get(s)->mChunk.GetBytes() + 8 * i),
                    GetLE64(source.mPresets.Get(s)->mChunk.GetBytes() + 8 * i), 1e-4) << s << " " << i;
    }
    // The parameter form selects the bank's current program; the chunk form
    // keeps the instance's own.
    const int current = chunks ? 0 : 1;
    EXPECT_EQ(target.GetCurrentPresetIdx(), current);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(target.GetParam(i)->Value(), GetLE64(source.mPresets.Get(current)->mChunk.GetBytes() + 8 * i), 1e-4);
    EXPECT_EQ(target.mCalls.back(), "program");
    std::remove(path.c_str());
  }
}

TEST(BankFile, HostileFilesAreRefused)
{
  for (bool chunks : { false, true })
  {
    ExtrasPlug source(2, chunks, 4);
    SetSomeValues(&source);
    source.CreateDefaultPresets("s", 2);
    const std::vector<unsigned char> good = MakeBankFile(&source);

    auto refused = [&](const std::vector<unsigned char>& bytes, const std::string& what) {
      ExtrasPlug target(2, chunks, 4);
      target.CreateDefaultPresets("-", 1);
      const std::vector<double> before = target.Values();
      // The target starts with slot 0 named "-" and slot 1 "empty". A refusal must leave both, the
      // values, and any host call untouched.
      EXPECT_FALSE(LoadBankFile(&target, bytes.data(), (int) bytes.size())) << what << " chunks " << chunks;
      EXPECT_EQ(target.Values(), before) << what;
      EXPECT_STREQ(target.GetPresetName(0), "-") << what;
      EXPECT_STREQ(target.GetPresetName(1), "empty") << what;
      EXPECT_TRUE(target.mCalls.empty()) << what;
    };
    for (size_t n = 0; n < good.size(); ++n) refused(Slice(good, 0, n), "truncated at " + std::to_string(n));

    // Values read as big-endian at the byte offsets below; 156 + x is field x of the first
    // program.
    struct Case { const char* what; size_t pos; uint32_t value; int form; };  // form: 0 both, 1 params, 2 chunk
    const Case kCases[] = {
      { "file code", 0, 0x43636e4c, 0 },        { "plug-in ID", 16, 0x44764f73, 0 },
      { "bank code", 8, 0x46784278, 0 },         { "more programs than slots", 24, 3, 0 },
      { "negative program count", 24, 0xffffffff, 0 }, { "current program past the slots", 28, 2, 0 },
      { "negative current program", 28, 0xffffffff, 0 },
      { "program code", 156 + 8, 0x46784378, 1 }, { "program version", 156 + 12, 2, 1 },
      { "program plug-in ID", 156 + 16, 0, 1 },  { "program parameter count", 156 + 24, 3, 1 },
      { "NaN value", 156 + 56, 0x7fc00000, 1 },  { "value above 1", 156 + 60, 0x40000000, 1 },
      { "chunk length past the end", 156, 0x7fffffff, 2 },
      { "name length above 255 in the block", 168, 0x00010000, 2 },
    };
    for (const Case& c : kCases)
    {
      // Program-field cases need the parameter form, block cases the chunk form, and form 0 cases
      // run in both.
      if ((c.form == 1 && chunks) || (c.form == 2 && !chunks)) continue;
      std::vector<unsigned char> bad = good;
      SetBE32At(&bad, c.pos, c.value);
      refused(bad, c.what);
    }
  }
}

// A bank whose later program is bad is refused whole: no slot, name, value
// or current program changes, and the plug-in hears of nothing.
TEST(BankFile, BadLaterProgramChangesNothing)
{
  ExtrasPlug source(2, false, 4);
  SetSomeValues(&source);
  source.CreateDefaultPresets("good", 2);
  const std::vector<unsigned char> bank = MakeBankFile(&source);
  // The first program takes 56 header bytes plus 4 floats, so the second starts at 156 + 72.
  const size_t second = 156 + 56 + 16;

  const struct { const char* what; size_t pos; uint32_t value; bool cut; } kCases[] = {
    { "parameter count", second + 24, 5, false },
    { "NaN value", second + 56, 0x7fc00000, false },
    { "ends inside the values", 0, 0, true },
  };
  for (const auto& c : kCases)
  {
    std::vector<unsigned char> bad = bank;
    if (c.cut)
      bad.resize(bad.size() - 2);
    else
      SetBE32At(&bad, c.pos, c.value);
    // Two filled slots, the second one current, with values of their own.
    ExtrasPlug target(2, false, 4);
    // Slot 0 holds the defaults and slot 1 holds Threshold -45. With slot 1 current, a partial
    // load would change at least one Describe line.
    target.CreateDefaultPresets("first", 1);
    target.GetParam(0)->Set(-45.0);
    target.CreateDefaultPresets("second", 1);
    ASSERT_TRUE(target.RestorePreset(1));
    const std::vector<std::string> before = Describe(target);
    const int changes = target.mParamChanges;
    EXPECT_FALSE(LoadBankFile(&target, bad.data(), (int) bad.size())) << c.what;
    // The first program is valid, so equality here shows nothing of it was applied before the
    // fault was found.
    EXPECT_EQ(Describe(target), before) << c.what;
    EXPECT_EQ(target.mParamChanges, changes) << c.what;
    EXPECT_TRUE(target.mCalls.empty()) << c.what;
  }
}

// After a load the plug-in has heard of every live value and the controls
// show them, also when the current slot was empty.
TEST(PresetLoads, PlugInEditorAndParametersAgree)
{
  ExtrasPlug source(2, false, 4);
  SetSomeValues(&source);
  source.CreateDefaultPresets("one", 1);
  SetSomeValues(&source, 0.25);
  source.CreateDefaultPresets("two", 1);
  const std::vector<unsigned char> program = MakeProgramFile(&source);
  const std::vector<unsigned char> bank = MakeBankFile(&source);
  // One program whose bank names slot 1, which holds none, as current.
  std::vector<unsigned char> shortBank = Slice(bank, 0, 156 + 56 + 16);
  SetBE32At(&shortBank, 24, 1);
  SetBE32At(&shortBank, 28, 1);

  const struct { const char* what; const std::vector<unsigned char>& file; bool isBank; bool filled; int current; }
    kCases[] = {
      { "program into a filled slot", program, false, true, 0 },
      { "program into an empty slot", program, false, false, 0 },
      { "bank of the same slots", bank, true, true, 0 },
      { "bank whose current slot has no program", shortBank, true, false, 1 },
    };
  for (const auto& c : kCases)
  {
    ExtrasPlug target(2, false, 4);
    // When not filled, the target has no presets before the load, so the current slot holds no
    // values.
    if (c.filled) target.CreateDefaultPresets("-", 2);
    ASSERT_TRUE(c.isBank ? LoadBankFile(&target, c.file.data(), (int) c.file.size())
                         : LoadProgramFile(&target, c.file.data(), (int) c.file.size()))
      << c.what;
    // The source programs store -30 as Threshold, so the default -10 would mean the live values
    // were never set from the file.
    EXPECT_NE(target.Values()[0], -10.0) << c.what << ": the load left the default Threshold";
    EXPECT_EQ(target.mHeard, target.Values()) << c.what;
    // mShown is what the controls display; it must match the values just like mHeard.
    EXPECT_EQ(target.mShown, target.Values()) << c.what;
    EXPECT_EQ(target.GetCurrentPresetIdx(), c.current) << c.what;
    EXPECT_EQ(target.mCalls.back(), "program") << c.what;
  }
}
