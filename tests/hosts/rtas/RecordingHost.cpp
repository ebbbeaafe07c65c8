/*
 * Serves the host call table from one static RecordingHost. Each function in the anonymous
 * namespace either reads its scripted answer from, or appends a record to, the object Get returns.
 * Reset assigns a default-constructed object, which empties the records and restores every answer
 * before a test.
 */
#include "tests/hosts/rtas/RecordingHost.h"

#include <cstring>

RecordingHost& RecordingHost::Get()
{
  static RecordingHost host;
  return host;
}

void RecordingHost::Reset()
{
  *this = RecordingHost();
}

void RecordingHost::SetKey(int code, bool down)
{
  // Sets or clears bit code % 8 of byte code / 8. For example, code 13 touches byte 1 with mask
  // 0x20.
  if (down)
    mKeyMap[code / 8] |= (unsigned char) (1 << (code % 8));
  else
    mKeyMap[code / 8] &= (unsigned char) ~(1 << (code % 8));
}

namespace
{
int GetVersion()
{
  return RecordingHost::Get().mVersionWord;
}

void DispatchToken(const void* token)
{
  RecordingHost& h = RecordingHost::Get();
  const unsigned char* bytes = (const unsigned char*) token;
  // The token's length is its last 16-bit field, at offset 36.
  const int length = bytes[36] | (bytes[37] << 8);
  // A length outside 1 to 64 falls back to 38 bytes. For example, bytes 0x28, 0x00 copy 40 bytes.
  h.mLastToken.assign(bytes, bytes + (length > 0 && length <= 64 ? length : 38));
  h.mCalls.push_back("token");
}

void Unregister(void*)
{
  RecordingHost::Get().mCalls.push_back("unregister");
}

int MaximumQuantum()
{
  return RecordingHost::Get().mQuantum;
}

int Gestalt(OSType selector)
{
  constexpr OSType kQuantum = ('v' << 24) | ('q' << 16) | ('t' << 8) | 'a';
  // Returns 1 only for the 'vqta' selector while mQuantumQuerySupported is set. Every other
  // selector gets 0.
  return selector == kQuantum && RecordingHost::Get().mQuantumQuerySupported ? 1 : 0;
}

void* PortToWindow(GrafPtr port)
{
  auto& ports = RecordingHost::Get().mPortWindows;
  auto it = ports.find(port);
  // A port that was never scripted maps to no window.
  return it == ports.end() ? nullptr : it->second;
}

void GetKeyMap(unsigned char keys[16])
{
  std::memcpy(keys, RecordingHost::Get().mKeyMap, 16);
}

void ControlValue(int32_t, int32_t index, int32_t value)
{
  RecordingHost::Get().mCalls.push_back("value " + std::to_string(index) + " " + std::to_string(value));
}

void Touch(int32_t, int32_t index)
{
  RecordingHost::Get().mCalls.push_back("touch " + std::to_string(index));
}

void Release(int32_t, int32_t index)
{
  RecordingHost::Get().mCalls.push_back("release " + std::to_string(index));
}
}  // namespace

DAEHostCalls RecordingHost::Calls()
{
  DAEHostCalls c;
  c.ficGetVersion = GetVersion;
  c.ficSDSDispatchToken = DispatchToken;
  c.ficUnRegisterDirectMIDIClient = Unregister;
  c.ficGetMaximumRTASQuantum = MaximumQuantum;
  c.hostGestalt = Gestalt;
  c.portToWindow = PortToWindow;
  c.getKeyMap = GetKeyMap;
  c.controlValueChanged = ControlValue;
  c.touchControl = Touch;
  c.releaseControl = Release;
  return c;
}
