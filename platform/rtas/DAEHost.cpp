/*
 * Keeps the host's call table behind a mutex and wraps each entry so that a missing one gives a
 * fixed answer: version 0, token and client calls do nothing, no window, key not down, quantum 32.
 */
#include "platform/rtas/DAEHost.h"

#include <mutex>

namespace
{
std::mutex gLock;
DAEHostCalls gCalls;
}  // namespace

void DAEHost::Set(const DAEHostCalls* calls)
{
  std::lock_guard<std::mutex> lock(gLock);
  gCalls = calls ? *calls : DAEHostCalls();
}

const DAEHostCalls& DAEHost::Calls()
{
  return gCalls;
}

int DAEHost::FicGetVersion()
{
  return gCalls.ficGetVersion ? gCalls.ficGetVersion() : 0;
}

void DAEHost::FicSDSDispatchToken(const void* token)
{
  if (gCalls.ficSDSDispatchToken) gCalls.ficSDSDispatchToken(token);
}

void DAEHost::FicUnRegisterDirectMIDIClient(void* client)
{
  if (gCalls.ficUnRegisterDirectMIDIClient) gCalls.ficUnRegisterDirectMIDIClient(client);
}

int DAEHost::MaximumRTASQuantum()
{
  // Packs the four characters most significant byte first, matching how OSType is defined.
  constexpr OSType kQuantumGestalt = ('v' << 24) | ('q' << 16) | ('t' << 8) | 'a';
  constexpr int kDefaultQuantum = 32;
  if (!gCalls.hostGestalt || !gCalls.hostGestalt(kQuantumGestalt) || !gCalls.ficGetMaximumRTASQuantum)
    return kDefaultQuantum;
  const int q = gCalls.ficGetMaximumRTASQuantum();
  // A host answer of 0 or below also falls back to the default of 32.
  return q >= 1 ? q : kDefaultQuantum;
}

void* DAEHost::PortToWindow(GrafPtr port)
{
  return (port && gCalls.portToWindow) ? gCalls.portToWindow(port) : nullptr;
}

bool DAEHost::IsKeyDown(int keyCode)
{
  if (!gCalls.getKeyMap || keyCode < 0 || keyCode >= 128) return false;
  unsigned char keys[16] = {};
  gCalls.getKeyMap(keys);
  // For example, key code 55 reads byte 6 (55 / 8) and its bit 7 (55 % 8).
  return (keys[keyCode / 8] >> (keyCode % 8)) & 1;
}
