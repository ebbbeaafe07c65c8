/*
 * Turns MIDI data into text: a fixed name for each message kind, and bytes as blank-separated hex.
 */
#include "extras/MidiText.h"

#include "framework/IPlugStructs.h"

const char* MidiKindName(int kind)
{
  switch (kind)
  {
    case IMidiMessage::kNone: return "none";
    case IMidiMessage::kNoteOff: return "noteoff";
    case IMidiMessage::kNoteOn: return "noteon";
    case IMidiMessage::kPolyAftertouch: return "aftertouch";
    case IMidiMessage::kControlChange: return "controlchange";
    case IMidiMessage::kProgramChange: return "programchange";
    case IMidiMessage::kChannelAftertouch: return "channelaftertouch";
    case IMidiMessage::kPitchWheel: return "pitchwheel";
    default: return "unknown";
  }
}

char* FormatHexBytes(char* out, int outSize, const uint8_t* data, int size)
{
  if (!out || outSize < 1) return out;
  out[0] = 0;
  // Null data or no bytes leaves out empty.
  if (!data || size <= 0) return out;
  // Each byte takes 3 characters, so outSize 8 fits 2 bytes; the last blank becomes the
  // terminator, which leaves 5 characters.
  const int n = size < outSize / 3 ? size : outSize / 3;
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < n; ++i)
  {
    out[3 * i] = kDigits[data[i] >> 4];
    out[3 * i + 1] = kDigits[data[i] & 15];
    out[3 * i + 2] = ' ';
  }
  if (n > 0) out[3 * n - 1] = 0;
  return out;
}
