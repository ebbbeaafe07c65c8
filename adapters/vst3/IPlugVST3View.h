#pragma once
// The view a host gets from createView("editor"). It keeps the plug-in alive
// while it exists, opens the instance's editor window in the host's window
// ("HWND") while attached and carries the mark of a resize the plug-in asked
// for. One view per instance can be attached at a time; a view released while
// attached closes its window.
#include "platform/vst3/CPluginView.h"

class IGraphics;
class IPlugVST3;

class IPlugVST3View : public Steinberg::CPluginView
{
public:
  // Adds a reference to plug.
  explicit IPlugVST3View(IPlugVST3* plug);
  // Closes the window when still attached, leaves the plug-in's view list
  // and drops the reference.
  ~IPlugVST3View() override;

  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  // kResultFalse, and no open hook, for another type than "HWND", a null
  // parent, a failed open or while another view of the instance is attached.
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API removed() override;
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  // Stores the rectangle; answers a resize the plug-in asked for once.
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;

  bool IsAttached() const { return mAttached; }

  IPlugVST3* mPlug = nullptr;
  bool mResizeRequested = false;

private:
  // The instance's editor, null when it has none.
  IGraphics* Editor() const;
  // Closes the window this view opened; nothing when it opened none.
  void Detach();

  bool mAttached = false;
};
