#pragma once
// The borderless child window of the child-window mode; it can take the
// keyboard, which a borderless window cannot by default.
#include "platform/mac/AppKit.h"

class CustomCocoaWindow_vDravoltOrvandel_rtas : public NSWindow
{
public:
  bool canBecomeKeyWindow() override { return true; }
};
