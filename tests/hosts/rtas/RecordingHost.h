#pragma once
// Pro Tools as the tests play it: the DAE and DigiExt calls with scripted
// answers (version, maximum quantum, key map, port windows), and a record of
// every call the plug-in makes of the host.
#include <map>
#include <string>
#include <vector>

#include "platform/rtas/DAEHost.h"

class RecordingHost
{
public:
  static RecordingHost& Get();
  // Back to the defaults below, nothing recorded.
  void Reset();
  // The table handed to the plug-in at open.
  static DAEHostCalls Calls();

  // Scripted answers.
  int mVersionWord = 0x0A01;
  bool mQuantumQuerySupported = true;
  int mQuantum = 256;
  unsigned char mKeyMap[16] = {};
  std::map<void*, void*> mPortWindows;

  // Recorded: "value INDEX VALUE", "touch INDEX", "release INDEX",
  // "token", "unregister", in order; the last token's bytes.
  std::vector<std::string> mCalls;
  std::vector<unsigned char> mLastToken;

  void SetKey(int code, bool down);
};
