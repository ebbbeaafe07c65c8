#pragma once
// Texts of MIDI messages: the name of a message kind and bytes as hex.
#include <cstdint>

// "none", "noteoff" ... "pitchwheel" for the kinds of IMidiMessage::GetKind,
// "unknown" for any other number.
const char* MidiKindName(int kind);

// As many bytes as fit written as "%02X" separated by blanks (3 * n - 1
// characters); out becomes empty when no byte fits. Returns out.
char* FormatHexBytes(char* out, int outSize, const uint8_t* data, int size);
