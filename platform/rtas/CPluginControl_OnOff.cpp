/*
 * The texts "Off" and "On" make Off the bottom of the 32-bit range and On the top.
 */
#include "platform/rtas/CPluginControl_OnOff.h"

CPluginControl_OnOff::CPluginControl_OnOff(OSType id, const char* name, bool defaultOn, bool automatable)
  : CPluginControl_List(id, name, { "Off", "On" }, defaultOn ? 1 : 0, automatable)
{
}
