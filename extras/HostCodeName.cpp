/*
 * Looks up a display name by table position and copies it, truncated if needed, into out.
 */
#include "extras/HostCodeName.h"

#include <cstdio>

void HostCodeName(int hostCode, char* out, int outSize)
{
  if (!out || outSize < 1) return;
  static const char* const kNames[] = {
    nullptr,      "Reaper",      "ProTools", "Cubase",   "Nuendo",        "Sonar",
    "Vegas",      "FLStudio",    "Samplitude", "Live",   nullptr,         nullptr,
    nullptr,      "VSTScanner",  "AULab",    "Forte",    "Chainer",       "Audition",
    "Orion",      nullptr,       "SAWStudio", "Logic",   "GarageBand",    "DigitalPerformer",
    "Standalone", "AudioMulch",  "StudioOne", "VST3PluginTestHost", "Ardour",
  };
  const int n = (int) (sizeof(kNames) / sizeof(kNames[0]));
  // Negative codes, codes past the table and null entries all give "Unknown".
  const char* name = (hostCode >= 0 && hostCode < n && kNames[hostCode]) ? kNames[hostCode] : "Unknown";
  // snprintf always terminates the text, so an outSize of 4 keeps 3 characters.
  std::snprintf(out, (size_t) outSize, "%s", name);
}
