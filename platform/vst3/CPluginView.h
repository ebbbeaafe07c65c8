#pragma once
// A view's common part: reference count, its rectangle and the host's frame.
// The frame is kept without a reference until setFrame(null) or removed.
// Derived views add the window handling; the base supports no window type.
#include <atomic>

#include "platform/vst3/IPlugFrame.h"
#include "platform/vst3/IPlugView.h"

namespace Steinberg
{
class CPluginView : public IPlugView
{
public:
  explicit CPluginView(const ViewRect* rect = nullptr);
  virtual ~CPluginView() = default;
  CPluginView(const CPluginView&) = delete;
  CPluginView& operator=(const CPluginView&) = delete;

  // ---- FUnknown
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // ---- IPlugView
  tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
  tresult PLUGIN_API attached(void* parent, FIDString type) override;
  tresult PLUGIN_API removed() override;
  tresult PLUGIN_API onWheel(float distance) override;
  tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
  tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
  tresult PLUGIN_API getSize(ViewRect* size) override;
  tresult PLUGIN_API onSize(ViewRect* newSize) override;
  tresult PLUGIN_API onFocus(TBool state) override;
  tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
  tresult PLUGIN_API canResize() override;
  tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;

  IPlugFrame* getFrame() const { return mFrame; }
  const ViewRect& getRect() const { return mRect; }

protected:
  ViewRect mRect {};
  IPlugFrame* mFrame = nullptr;

private:
  std::atomic<uint32> mRefCount { 1 };
};
}  // namespace Steinberg
