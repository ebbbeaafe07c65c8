// IPlugBase members of the RTAS Windows module: channel, tempo, format,
// host-version and preset-name queries.
#include <cstring>

#include "extras/PresetFiles.h"
#include "framework/IPlugBase.h"

bool IPlugBase::InputChannelIsConnected(int idx) const
{
  // Out-of-range indexes read as not connected; the range test keeps Get from being asked for
  // them.
  return idx >= 0 && idx < NInChannels() && mInChannels.Get(idx)->mConnected;
}

bool IPlugBase::OutputChannelIsConnected(int idx) const
{
  return idx >= 0 && idx < NOutChannels() && mOutChannels.Get(idx)->mConnected;
}

double IPlugBase::SamplesPerBeat()
{
  const double tempo = GetTempo();
  // At 44100 Hz and 120 bpm this gives 44100 * 60 / 120 = 22050 samples; a zero, negative or NaN
  // tempo fails the test and gives 0.
  return tempo > 0.0 ? mSampleRate * 60.0 / tempo : 0.0;
}

const char* IPlugBase::APIName()
{
  switch (GetAPI())
  {
    case kAPIVST2: return "VST2";
    case kAPIVST3: return "VST3";
    case kAPIAU: return "AU";
    case kAPIRTAS: return "RTAS";
    case kAPIAAX: return "AAX";
    case kAPIStandalone: return "Standalone";
  }
  // API values not listed above give an empty name.
  return "";
}

int IPlugBase::HostVersion(bool decimal)
{
  GetHost();
  // The decimal form goes through DecimalVersion, so 0x00010203 gives 10203.
  return decimal ? DecimalVersion(mHostVersion) : mHostVersion;
}

void IPlugBase::HostVersionText(char* out, int outSize)
{
  GetHost();
  GetVersionStr(mHostVersion, out, outSize);
}

const char* IPlugBase::ArchitectureName()
{
  // Decided by pointer size at compile time.
  return sizeof(void*) == 8 ? "x86-64" : "x86";
}

bool IPlugBase::RestorePresetByName(const char* name)
{
  if (!name || !*name || NPresets() == 0) return false;
  // Names must match exactly, case included; among duplicate names the lowest index wins.
  for (int i = 0; i < NPresets(); ++i)
    if (std::strcmp(mPresets.Get(i)->mName, name) == 0) return RestorePreset(i);
  return false;
}

void IPlugBase::FillUninitializedPresets()
{
  CreateDefaultPresets("Empty", NPresets());
}
