#pragma once
// The view a host gets from createView("editor"). It keeps the plug-in alive
// while it exists and carries the mark of a resize the plug-in asked for.
// Opening the editor window in the host's window is not part of it yet: it
// supports no window type, so hosts attach nothing.
#include "platform/vst3/CPluginView.h"

class IPlugVST3;

class IPlugVST3View : public Steinberg::CPluginView
{
public:
  // Adds a reference to plug.
  explicit IPlugVST3View(IPlugVST3* plug);
  // Leaves the plug-in's view list and drops the reference.
  ~IPlugVST3View() override;

  // Stores the rectangle; answers a resize the plug-in asked for once.
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;

  IPlugVST3* mPlug = nullptr;
  bool mResizeRequested = false;
};
