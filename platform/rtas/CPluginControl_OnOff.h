#pragma once
// A two-entry list control with the library's own texts "Off" and "On".
#include "platform/rtas/CPluginControl_List.h"

class CPluginControl_OnOff : public CPluginControl_List
{
public:
  CPluginControl_OnOff(OSType id, const char* name, bool defaultOn, bool automatable);
};
