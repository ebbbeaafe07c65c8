#pragma once
// One test: the module opened through its entry with the recording host,
// inserts created from the group's effect types, audio rendered through the
// library's render calls, chunks handled as the host does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtas/CEffectProcessAS.h"
#include "platform/rtas/CEffectProcessRTAS.h"
#include "platform/rtas/SFicPlugInChunk.h"
#include "tests/hosts/rtas/PlugInModule.h"
#include "tests/hosts/rtas/RecordingHost.h"

constexpr OSType FourCC(const char (&s)[5])
{
  return ((OSType) (unsigned char) s[0] << 24) | ((OSType) (unsigned char) s[1] << 16) |
         ((OSType) (unsigned char) s[2] << 8) | (OSType) (unsigned char) s[3];
}

// Parameter indices of the effect (controls are index + 2).
enum TestParam
{
  kThresholdParam = 0,
  kRatioParam = 1,
  kAttackParam = 2,
  kReleaseParam = 3,
  kModelParam = 4,
  kSidechainParam = 5,
  kHissParam = 9,
  kInputParam = 10,
  kAutoInputParam = 11,
  kAutoOutputParam = 13,
  kBypassParam = 15,
  kDryWetParam = 16,
  kNumTestParams = 20,
};

using Channels = std::vector<std::vector<float>>;

PlugInModule& Module();

class RTASHostTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A new real-time insert of the effect type at the rate; owned by the fixture.
  CEffectProcessRTAS* Insert(OSType typeID, int sampleRate = 48000);
  // Sets a control the way host automation does, from the control's own units.
  void SetDiscrete(CProcess* p, int controlIdx, int value);
  void SetContinuous(CProcess* p, int controlIdx, double value);
  // Renders frames through the host's render calls of at most `block` frames;
  // inputs hold the main channels, then the side-chain when it is on.
  Channels Render(CEffectProcessRTAS* p, const Channels& inputs, int nOutputs, int block);
  // The chunk record as the host allocates it after asking its size.
  std::vector<unsigned char> GetChunk(CEffectProcess* p);

  RecordingHost& host = RecordingHost::Get();
  DAEHostCalls mCalls = RecordingHost::Calls();
  CEffectGroup* group = nullptr;
  std::vector<std::unique_ptr<CProcess>> mProcesses;
};

// A test signal: a sine of the amplitude, n frames.
std::vector<float> Sine(float amplitude, double freq, int n, double rate = 48000.0);
double Rms(const std::vector<float>& x, int from = 0);
