/*
 * Exercises the plug-in base through RecordingPlug: the effect description it is built with,
 * parsing of the channel-I/O string, legality of in/out counts, recognition of host names, bus and
 * channel labels, how an editor is attached, replaced and freed, and parameter changes coming from
 * the GUI. RecordingPlug logs calls into mCalls and RecordingEditor logs into a vector the test
 * owns, so call order is checked by comparing logs.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/framework/RecordingPlug.h"

TEST(IPlugBase, EffectDescription)
{
  RecordingPlug plug;
  // The default list holds six pairs; NInChannels and NOutChannels are the largest counts among
  // them, 4 and 2.
  ASSERT_EQ(plug.NChannelIO(), 6);
  const int expected[6][2] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 2, 2 }, { 3, 2 }, { 4, 2 } };
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_EQ(plug.GetChannelIO(i)->mIn, expected[i][0]);
    EXPECT_EQ(plug.GetChannelIO(i)->mOut, expected[i][1]);
  }
  EXPECT_EQ(plug.NInChannels(), 4);
  EXPECT_EQ(plug.NOutChannels(), 2);
  EXPECT_EQ(plug.NParams(), 20);
  EXPECT_EQ(plug.GetHost(), kHostUninit);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_STREQ(plug.GetEffectName(), "DravoltOrvandel");
  EXPECT_EQ(plug.GetUniqueID(), 0x44764F72);
  char v[16];
  GetVersionStr(plug.GetEffectVersion(), v, sizeof(v));
  EXPECT_STREQ(v, "v1.2.0");
  // GetParam returns null outside 0..19.
  EXPECT_EQ(plug.GetParam(20), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);
}

TEST(IPlugBase, ChannelIOTextWithExtraBlanks)
{
  // Blanks around and between pairs are skipped; an empty string gives no pairs and no input
  // channels.
  RecordingPlug plug(1, "  1-1   2-2 ");
  ASSERT_EQ(plug.NChannelIO(), 2);
  EXPECT_EQ(plug.GetChannelIO(1)->mIn, 2);
  RecordingPlug none(1, "");
  EXPECT_EQ(none.NChannelIO(), 0);
  EXPECT_EQ(none.NInChannels(), 0);
}

#ifndef NDEBUG
TEST(IPlugBaseDeathTest, MalformedChannelIOAsserts)
{
  // Only in debug builds does a malformed pair fail an assertion whose text contains
  // channelIOStrValid.
  EXPECT_DEATH({ RecordingPlug plug(1, "1-1 x-2"); }, "channelIOStrValid");
}
#endif

TEST(IPlugBase, LegalIO)
{
  RecordingPlug plug;
  // -1 stands for any count on its side: 4 with any output passes through the pair 4-2, while 5
  // with any output fails because no pair has 5 inputs.
  const struct { int in, out; bool legal; } cases[] = {
    { 2, 2, true }, { 3, 1, true }, { 4, 1, false }, { 1, 2, false },
    { -1, 2, true }, { 4, -1, true }, { 5, -1, false }, { -1, -1, true },
  };
  for (const auto& c : cases) EXPECT_EQ(plug.LegalIO(c.in, c.out), c.legal) << c.in << "-" << c.out;
}

TEST(IPlugBase, IdentifyHost)
{
  // Names are found as substrings regardless of case (REAPER64 gives reaper); "Pro Tools" with a
  // space is unknown; "Digital Performer Live" resolves to Live; null and empty give unknown.
  const struct { const char* name; int code; } cases[] = {
    { "Cubase 8", kHostCubase },
    { "REAPER64", kHostReaper },
    { "Ableton Live 9", kHostLive },
    { "ProTools", kHostProTools },
    { "Pro Tools", kHostUnknown },
    { "Digital Performer Live", kHostLive },
    { "Digital Performer", kHostDigitalPerformer },
    { "VST3PluginTestHost", kHostVST3TestHost },
    { "Ardour", kHostArdour },
    { "", kHostUnknown },
    { nullptr, kHostUnknown },
  };
  for (const auto& c : cases) EXPECT_EQ(IdentifyHost(c.name), c.code) << (c.name ? c.name : "(null)");

  // Only the first 255 characters are examined.
  std::string longName(300, 'x');
  // With 300 characters in front, "reaper" lies beyond the examined prefix.
  EXPECT_EQ(IdentifyHost((longName + "reaper").c_str()), kHostUnknown);
  EXPECT_EQ(IdentifyHost(("reaper" + longName).c_str()), kHostReaper);

  RecordingPlug plug;
  plug.SetHost("Cubase 8", 0x80000);
  EXPECT_EQ(plug.GetHost(), kHostCubase);
  EXPECT_EQ(plug.GetHostVersion(), 0x80000);
}

TEST(IPlugBase, BusLabels)
{
  RecordingPlug plug;
  // Input bus 2 is refused and the list stays empty; bus 1 on the empty list lands in entry 0.
  plug.SetInputBusLabel(2, "nope");
  EXPECT_EQ(plug.mInputBusLabels.GetSize(), 0);
  plug.SetInputBusLabel(1, "Sidechain");
  EXPECT_EQ(plug.mInputBusLabels.GetSize(), 1);
  EXPECT_STREQ(plug.GetInputBusLabel(0), "Sidechain");
  plug.SetInputBusLabel(0, "Main");  // replaces entry 0
  EXPECT_EQ(plug.mInputBusLabels.GetSize(), 1);
  // With one entry, bus 1 now appends and bus 0 replaces, giving Main In and then Sidechain.
  plug.SetInputBusLabel(1, "Sidechain");
  plug.SetInputBusLabel(0, "Main In");
  EXPECT_EQ(plug.mInputBusLabels.GetSize(), 2);
  EXPECT_STREQ(plug.GetInputBusLabel(0), "Main In");
  EXPECT_STREQ(plug.GetInputBusLabel(1), "Sidechain");

  // Output bus 3 on an empty list lands in entry 0; -1 is refused.
  plug.SetOutputBusLabel(3, "Out");
  EXPECT_STREQ(plug.GetOutputBusLabel(0), "Out");
  plug.SetOutputBusLabel(-1, "x");
  EXPECT_EQ(plug.mOutputBusLabels.GetSize(), 1);

  // Channel 7 is past the four inputs and is ignored; channel 3 stores the label on its channel
  // record.
  plug.SetInputLabel(7, "ignored");
  plug.SetInputLabel(3, "SC R");
  EXPECT_STREQ(plug.mInChannels.Get(3)->mLabel.Get(), "SC R");
}

TEST(IPlugBase, SetEditorGraphicsPushesValuesThenPreparesBitmaps)
{
  RecordingPlug plug(2);
  plug.GetParam(0)->InitDouble("A", 5, 0, 10, 0.1);
  plug.GetParam(1)->InitBool("B", true);
  std::vector<std::string> log;
  bool firstDeleted = false;
  // Attaching pushes each parameter's normalized value (5 on 0..10 is 0.5) before bitmaps are
  // prepared; a null editor afterwards leaves the current one attached.
  plug.SetEditorGraphics(new RecordingEditor(&log, &firstDeleted));
  EXPECT_EQ(log, (std::vector<std::string> { "editor 0 0.5 norm", "editor 1 1 norm", "editor bitmaps" }));

  plug.SetEditorGraphics(nullptr);
  EXPECT_NE(plug.GetGUI(), nullptr);

  // A second editor replaces (and frees) the first.
  std::vector<std::string> log2;
  plug.SetEditorGraphics(new RecordingEditor(&log2));
  EXPECT_TRUE(firstDeleted);

  log2.clear();
  // RefreshParamControls sends plain values in parameter order.
  plug.RefreshParamControls();
  EXPECT_EQ(log2, (std::vector<std::string> { "editor 0 5 plain", "editor 1 1 plain" }));
}

TEST(IPlugBase, EditorIsDeletedWithInstance)
{
  std::vector<std::string> log;
  bool deleted = false;
  {
    RecordingPlug plug(1);
    // The instance owns its editor, so leaving the scope deletes it.
    plug.SetEditorGraphics(new RecordingEditor(&log, &deleted));
  }
  EXPECT_TRUE(deleted);
}

TEST(IPlugBase, SetParameterFromGUI)
{
  RecordingPlug plug;
  plug.GetParam(1)->InitInt("Ratio", 4, 1, 20);
  // 0.5 on 1..20 gives 10.5, stored as 11; the change notice is logged before the parameter
  // callback, and indices 20 and -1 cause no calls.
  plug.SetParameterFromGUI(1, 0.5);
  EXPECT_EQ(plug.GetParam(1)->Value(), 11.0);
  EXPECT_EQ(plug.mCalls, (std::vector<std::string> { "change 1 0.5", "param 1" }));

  plug.mCalls.clear();
  plug.SetParameterFromGUI(20, 0.5);
  plug.SetParameterFromGUI(-1, 0.5);
  EXPECT_TRUE(plug.mCalls.empty());
}
