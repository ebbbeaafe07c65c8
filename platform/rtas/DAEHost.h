#pragma once
// What the library and our adapter ask of Pro Tools itself: the calls of its
// DAE and DigiExt libraries and the host's side of controls. The real library
// finds them in DAE.DLL by name and in DigiExt.dll by ordinal; ours receives
// them from the host as one table when the plug-in is opened (the test hosts
// fill it and record every call). A missing entry answers as a host without
// that call would.
#include <cstdint>

#include "platform/rtas/RTASTypes.h"

struct DAEHostCalls
{
  // _FicGetVersion@0: the host's 16-bit version, 0xVVRB.
  int (*ficGetVersion)() = nullptr;
  // _FicSDSDispatchToken@4: hands the host a token (here the editor resize).
  void (*ficSDSDispatchToken)(const void* token) = nullptr;
  // _FicUnRegisterDirectMIDIClient@4: releases a transport/MIDI client handle.
  void (*ficUnRegisterDirectMIDIClient)(void* client) = nullptr;
  // _FicGetMaximumRTASQuantum@0: the largest frame count of a render call.
  int (*ficGetMaximumRTASQuantum)() = nullptr;
  // The host's gestalt answer for a selector ('vqta': quantum query supported).
  int (*hostGestalt)(OSType selector) = nullptr;
  // DigiExt ordinal 7: the native window of a host port.
  void* (*portToWindow)(GrafPtr port) = nullptr;
  // DigiExt ordinal 305: the host key map, 16 bytes, bit k%8 of byte k/8 per key code k.
  void (*getKeyMap)(unsigned char keys[16]) = nullptr;
  // The host's side of a control: a value from the plug-in, touch and release.
  void (*controlValueChanged)(int32_t processID, int32_t controlIndex, int32_t value) = nullptr;
  void (*touchControl)(int32_t processID, int32_t controlIndex) = nullptr;
  void (*releaseControl)(int32_t processID, int32_t controlIndex) = nullptr;
};

// Key codes of the host key map.
constexpr int kHostKeyCommand = 55;
constexpr int kHostKeyOption = 58;
constexpr int kHostKeyControl = 59;

class DAEHost
{
public:
  // The table the host gave at open (copied); null clears it.
  static void Set(const DAEHostCalls* calls);
  static const DAEHostCalls& Calls();

  static int FicGetVersion();
  static void FicSDSDispatchToken(const void* token);
  static void FicUnRegisterDirectMIDIClient(void* client);
  // The library's maximum real-time quantum: the host's answer when it
  // supports the query ('vqta') and answers at least 1, else 32.
  static int MaximumRTASQuantum();
  static void* PortToWindow(GrafPtr port);
  // Whether the host key map holds the key code down.
  static bool IsKeyDown(int keyCode);
};
