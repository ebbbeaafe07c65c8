/*
 * Takes its reference counting from HostObject, keeps the name given at construction for getName,
 * and refuses to create any host-side instance.
 */
#pragma once
// The host's application object handed to initialize: its name.
#include <string>

#include "platform/vst3/IHostApplication.h"
#include "tests/hosts/vst3/HostObject.h"

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
  explicit HostApplication(const char* name = "Orvandel Test Host") : mName(name) {}

  Steinberg::tresult PLUGIN_API getName(Steinberg::String128 name) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override
  {
    // Clears the out pointer so the plug-in does not read a stale object alongside kNoInterface.
    if (obj) *obj = nullptr;
    return Steinberg::kNoInterface;
  }

  std::string mName;
};
