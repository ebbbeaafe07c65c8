/*
 * Declares the editor view a host embeds. The host checks which window type the view supports,
 * attaches it to a native parent of that type, and passes it input, size and focus changes until
 * removed() detaches it. The view reaches the host through the frame given to setFrame, which it
 * asks for resizes.
 */
#pragma once
// An editor view that the host embeds in its own window.
#include "platform/vst3/FUnknown.h"

namespace Steinberg
{
// Only declared here, because IPlugFrame.h includes this header.
class IPlugFrame;

// Width is right minus left and height is bottom minus top, so 0, 0, 400, 300 is 400 by 300.
struct ViewRect
{
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};

// Window types of attached().
constexpr FIDString kPlatformTypeHWND = "HWND";
constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
constexpr FIDString kPlatformTypeNSView = "NSView";

class IPlugView : public FUnknown
{
public:
  virtual tresult PLUGIN_API isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult PLUGIN_API attached(void* parent, FIDString type) = 0;
  virtual tresult PLUGIN_API removed() = 0;
  virtual tresult PLUGIN_API onWheel(float distance) = 0;
  virtual tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult PLUGIN_API getSize(ViewRect* size) = 0;
  virtual tresult PLUGIN_API onSize(ViewRect* newSize) = 0;
  virtual tresult PLUGIN_API onFocus(TBool state) = 0;
  virtual tresult PLUGIN_API setFrame(IPlugFrame* frame) = 0;
  virtual tresult PLUGIN_API canResize() = 0;
  virtual tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) = 0;

  static constexpr Uid iid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
};

static_assert(sizeof(IPlugView) == sizeof(void*), "an interface is one pointer");
static_assert(sizeof(ViewRect) == 16, "ViewRect");
}  // namespace Steinberg
