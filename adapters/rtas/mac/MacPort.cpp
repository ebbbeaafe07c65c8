/*
 * Reads a Carbon port's bounds origin and returns the window that owns the port.
 */
#include "adapters/rtas/mac/MacPort.h"
#include "platform/mac/Carbon.h"

void* MacPortWindow(void* port, int* left, int* top)
{
  CGrafPtr p = static_cast<CGrafPtr>(port);
  Rect bounds;
  GetPortBounds(p, &bounds);
  *left = bounds.left;
  *top = bounds.top;
  return GetWindowFromPort(p);
}
