// Our VST 3 layer's own helpers where a fault would reach a host: text
// conversions into fixed fields, number reading, and the factory's creation.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <utility>
#include <string>

#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/VstString.h"

using namespace Steinberg;

TEST(Vst3Text, Utf8ToString16StaysInsideAndKeepsPairsWhole)
{
  // units is the field size including the terminator. With 4 units, "Dynamics" keeps three
  // letters. The surrogate pair after "a" needs units 1 and 2 plus the terminator, so a 3-unit
  // field drops the pair whole.
  struct Case
  {
    const char* utf8;
    int units;
    std::u16string expected;
  } cases[] = {
    { "Dynamics", 128, u"Dynamics" },
    { "Dynamics", 4, u"Dyn" },
    { "gr\xC3\xBC\xC3\x9F", 128, u"gr\u00FC\u00DF" },
    { "a\xF0\x9F\x8E\xB5", 4, u"a\U0001F3B5" },  // the pair fits with its terminator
    { "a\xF0\x9F\x8E\xB5", 3, u"a" },            // it does not: dropped whole
    { "\xFF" "b", 128, u"\uFFFDb" },             // invalid byte
    { "\xE2\x82", 128, u"\uFFFD" },              // truncated sequence
    { "", 128, u"" },
  };
  for (const Case& c : cases)
  {
    // 130 units leave out[128] as a guard even for a 128-unit field; every unit starts as '#', so
    // any write past the field shows.
    char16 out[130];
    for (char16& u : out) u = u'#';
    Utf8ToString16(out, c.units, c.utf8);
    // A missing terminator would pull the '#' fill into the string and fail the comparison.
    EXPECT_EQ(std::u16string(out), c.expected) << c.utf8;
    EXPECT_EQ(out[c.units], u'#') << c.utf8;  // nothing written past the field
  }
}

TEST(Vst3Text, String16ToUtf8ReadsAtMostTheFieldAndKeepsCharactersWhole)
{
  // A 128-unit field with no terminator must give exactly 128 'x' bytes, so reading stops at the
  // field's length.
  char16 unterminated[128];
  for (char16& u : unterminated) u = u'x';
  char out[300];
  String16ToUtf8(out, sizeof(out), unterminated, 128);
  EXPECT_EQ(std::string(out), std::string(128, 'x'));

  struct Case
  {
    std::u16string text;
    int bytes;
    std::string expected;
  } cases[] = {
    { u"gr\u00FC\u00DF", 64, "gr\xC3\xBC\xC3\x9F" },
    { u"gr\u00FC", 4, "gr" },  // the two-byte character does not fit with the terminator
    { u"\U0001F3B5", 64, "\xF0\x9F\x8E\xB5" },
    { std::u16string(1, (char16) 0xD800) + u"a", 64, "\xEF\xBF\xBD" "a" },  // unpaired surrogate
  };
  for (const Case& c : cases)
  {
    // out holds 300 bytes, but only c.bytes of them are offered to the converter.
    String16ToUtf8(out, c.bytes, c.text.c_str(), 128);
    EXPECT_EQ(std::string(out), c.expected);
  }
}

TEST(Vst3Text, ParseNumber)
{
  // The cases accept surrounding spaces, a sign, a leading dot and exponents. They reject a comma,
  // trailing text, empty or blank text, a doubled sign, nan, inf, and values beyond double's range
  // such as 1e999.
  struct Case
  {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
    { "-18.75", true, -18.75 }, { "  +3 ", true, 3.0 }, { "1e3", true, 1000.0 }, { ".5", true, 0.5 },
    { "1,5", false, 0 },        { "abc", false, 0 },    { "1.5x", false, 0 },    { "", false, 0 },
    { "   ", false, 0 },        { "nan", false, 0 },    { "inf", false, 0 },     { "1e999", false, 0 },
    { "--1", false, 0 },
  };
  for (const Case& c : cases)
  {
    double v = 0.0;
    EXPECT_EQ(ParseNumber(c.text, &v), c.ok) << c.text;
    // v is compared only for accepted text; nothing is expected of v after a rejection.
    if (c.ok)
    {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

namespace
{
// A counted object that answers IComponent only by identity.
struct Probe : FUnknown
{
  // Counts live Probe objects, so each case can check that nothing was left alive.
  static int sAlive;
  Probe() { ++sAlive; }
  virtual ~Probe() { --sAlive; }
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    *obj = nullptr;
    // Any other iid, such as IComponent, gets kNoInterface with a null out pointer.
    if (!UidEquals(iid, FUnknown::iid)) return kNoInterface;
    *obj = this;
    addRef();
    return kResultOk;
  }
  uint32 PLUGIN_API addRef() override { return ++mRefs; }
  uint32 PLUGIN_API release() override
  {
    const uint32 n = --mRefs;
    // Deleting on the last release is what brings sAlive back to zero.
    if (n == 0) delete this;
    return n;
  }
  uint32 mRefs = 1;
};
int Probe::sAlive = 0;

FUnknown* MakeProbe(void*) { return new Probe; }
// Tests whether createInstance copes with a creation function that throws; the case expects
// kNoInterface.
FUnknown* Throw(void*) { throw std::runtime_error("no"); }
FUnknown* Fail(void*) { return nullptr; }
}  // namespace

TEST(Vst3Factory, CreationFailuresLeaveNothingBehind)
{
  // These are distinct IDs, one per creation function.
  const Uid probeId = MakeUid(1, 1, 1, 1), throwId = MakeUid(2, 2, 2, 2), failId = MakeUid(3, 3, 3, 3);
  PFactoryInfo info {};
  // Allocated with new; its final release at the end must report 0.
  CPluginFactory* factory = new CPluginFactory(info);
  for (auto [id, fn] : { std::pair<const Uid*, CreateFunction>(&probeId, MakeProbe), { &throwId, Throw }, { &failId, Fail } })
  {
    PClassInfo2 cls {};
    // Only the class ID is filled in; the rest of PClassInfo2 stays zeroed.
    std::memcpy(cls.cid, id->bytes, 16);
    ASSERT_TRUE(factory->registerClass(cls, fn));
  }
  // A registration without a creation function is refused.
  EXPECT_FALSE(factory->registerClass(PClassInfo2 {}, nullptr));

  struct Case
  {
    const char* cid;
    const char* iid;
    tresult result;
  } cases[] = {
    { probeId, FUnknown::iid, kResultOk },
    { probeId, Vst::IComponent::iid, kNoInterface },  // made, asked, released
    { throwId, FUnknown::iid, kNoInterface },
    { failId, FUnknown::iid, kNoInterface },
  };
  for (const Case& c : cases)
  {
    // Starts non-null so a failing createInstance is seen to clear it.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(c.cid, c.iid, &obj), c.result);
    if (c.result == kResultOk)
    {
      ASSERT_NE(obj, nullptr);
      // This is the one reference createInstance handed out; reaching 0 deletes the Probe.
      EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u);
    }
    else
    {
      EXPECT_EQ(obj, nullptr);
    }
    // Checked after every case, including the IComponent case, where an object was made but not
    // handed out.
    EXPECT_EQ(Probe::sAlive, 0);
  }
  EXPECT_EQ(factory->release(), 0u);
}
