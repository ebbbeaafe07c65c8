/*
 * Copies the stored name into the plug-in's 128-unit UTF-16 field.
 */
#include "tests/hosts/vst3/HostApplication.h"

#include "platform/vst3/VstString.h"

Steinberg::tresult PLUGIN_API HostApplication::getName(Steinberg::String128 name)
{
  Steinberg::Utf8ToString16(name, 128, mName.c_str());
  return Steinberg::kResultOk;
}
