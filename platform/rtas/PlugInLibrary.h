#pragma once
// The library's plug-in entry path. The host opens the module through the
// exported entries (PlugInEntry.cpp, compiled into the module itself):
//   WinPlugInOpen(73, host calls)  first open: names the resource file after
//                                  the module path + ".rsr", runs NewPlugIn;
//                                  another value: -1
//   NewPlugIn()                    CreateProcessGroup, then its Initialize;
//                                  no group: -7003, any other failure -7401
//   _PI_GetRoutineDescriptor(0)    the library's group, which the host asks
//                                  for its effect types
//   WinPlugInClose()               last close deletes the group
#include <cstdint>
#include <string>

#include "platform/rtas/CEffectGroup.h"
#include "platform/rtas/DAEHost.h"

// The plug-in's group-creation hook (the adapter defines it).
CEffectGroup* CreateProcessGroup();

class PlugInLibrary
{
public:
  static int32_t Open(int32_t value, const DAEHostCalls* host, const char* modulePath);
  static int32_t Close();
  static int32_t NewPlugIn();
  static CEffectGroup* GetGroup();
  // The module handle the library's DLL entry keeps (null elsewhere).
  static void SetModule(void* module);
  static void* GetModule();
  static std::string ResourceFileName();
};
