#pragma once
// The host's component handler: records every call the plug-in makes
// ("begin 3", "perform 3 0.5", "end 3", "restart 8", "menu 3", "popup 10 20",
// "menu released"). With menus on it also answers IComponentHandler3.
#include <atomic>
#include <string>
#include <vector>

#include "platform/vst3/IComponentHandler.h"
#include "platform/vst3/IComponentHandler3.h"
#include "platform/vst3/IPlugView.h"

class RecordingHandler : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler3
{
public:
  explicit RecordingHandler(bool withMenus = true) : mWithMenus(withMenus) {}

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefs; }
  Steinberg::uint32 PLUGIN_API release() override { return --mRefs; }

  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;
  Steinberg::Vst::IContextMenu* PLUGIN_API createContextMenu(Steinberg::IPlugView* view,
                                                             const Steinberg::Vst::ParamID* paramID) override;

  // References the plug-in holds beyond the test's own.
  int Refs() const { return (int) mRefs.load() - 1; }

  std::vector<std::string> mCalls;
  Steinberg::IPlugView* mMenuView = nullptr;  // the view the last menu was made for
  int mOpenMenus = 0;                         // menus made and not yet released

private:
  std::atomic<Steinberg::uint32> mRefs { 1 };
  bool mWithMenus;
};
