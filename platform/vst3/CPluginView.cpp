/*
 * Base view: the reference count deletes the view at 0, onSize replaces a stored rectangle that
 * getSize returns, and setFrame stores a frame pointer that removed clears. Every platform, input,
 * focus and resize query answers kResultFalse, so the base offers the host no window type.
 */
#include "platform/vst3/CPluginView.h"

namespace Steinberg
{
CPluginView::CPluginView(const ViewRect* rect)
{
  if (rect) mRect = *rect;
}

tresult PLUGIN_API CPluginView::queryInterface(const TUID iid, void** obj)
{
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!(UidEquals(iid, FUnknown::iid) || UidEquals(iid, IPlugView::iid))) return kNoInterface;
  *obj = static_cast<IPlugView*>(this);
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API CPluginView::addRef()
{
  return ++mRefCount;
}

uint32 PLUGIN_API CPluginView::release()
{
  const uint32 n = --mRefCount;
  // The count starts at 1 for the creator; the view deletes itself when it reaches 0.
  if (n == 0) delete this;
  return n;
}

tresult PLUGIN_API CPluginView::isPlatformTypeSupported(FIDString)
{
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::attached(void*, FIDString)
{
  // Attaching always fails because isPlatformTypeSupported accepts no type here.
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::removed()
{
  mFrame = nullptr;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onWheel(float)
{
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyDown(char16, int16, int16)
{
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyUp(char16, int16, int16)
{
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::getSize(ViewRect* size)
{
  if (!size) return kInvalidArgument;
  *size = mRect;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onSize(ViewRect* newSize)
{
  // A null size is accepted and leaves the rectangle as it was, while getSize rejects null.
  if (newSize) mRect = *newSize;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onFocus(TBool)
{
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::setFrame(IPlugFrame* frame)
{
  mFrame = frame;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::canResize()
{
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::checkSizeConstraint(ViewRect*)
{
  return kResultFalse;
}
}  // namespace Steinberg
