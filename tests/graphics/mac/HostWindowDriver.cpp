/*
 * Implements the host window calls declared in the header by casting each void* back to a
 * WindowRef and calling MacStandIn and Carbon functions. Code that cannot include Carbon can then
 * create a composited 800 x 600 window, set its port origin, press in its content area and
 * register the plug-in bundle's resources folder.
 */
#include "tests/graphics/mac/HostWindowDriver.h"
#include "effect/EditorLayout.h"
#include "graphics/mac/IGraphicsMac.h"
#include "platform/mac/Carbon.h"
#include "platform/mac/MacStandIn.h"

namespace HostWindowDriver
{
void* NewWindow() { return MacStandIn::NewWindow(true, 22, 800, 600); }

void DisposeWindow(void* window) { MacStandIn::DisposeWindow((WindowRef) window); }

void* Port(void* window, int left, int top)
{
  WindowRef w = (WindowRef) window;
  // The origin is written before the port is returned, so the plug-in sees these bounds from the
  // moment it is handed the port.
  w->port.bounds.left = (SInt16) left;
  w->port.bounds.top = (SInt16) top;
  return GetWindowPort(w);
}

void PressInContent(void* window, double x, double y)
{
  WindowRef w = (WindowRef) window;
  EventRef e = nullptr;
  CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, &e);
  // The event carries a location measured from the window top, so content y is shifted by the
  // title bar: a press at (10, 5) under a 22-pixel bar is sent as (10, 27).
  const HIPoint p = CGPointMake(x, y + w->titleBarHeight);
  SetEventParameter(e, kEventParamWindowMouseLocation, typeHIPoint, sizeof(p), &p);
  SendEventToEventTarget(e, GetWindowEventTarget(w));
  ReleaseEvent(e);
}

void ScriptPluginBundle(const char* resourcesFolder)
{
  MacStandIn::Script::Bundle b;
  b.resourcesFolder = resourcesFolder;
  MacStandIn::GetScript().bundles["com.Dravolt.rtas.DravoltOrvandel"] = b;
}
} // namespace HostWindowDriver
