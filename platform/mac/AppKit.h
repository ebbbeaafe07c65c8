#pragma once
// AppKit as the Mac editor calls it, as C++ classes over Foundation:
// events, views with tooltips, windows (also over a Carbon window), menus,
// text fields, colours, the workspace, pasteboard, file panels, the drawing
// context and the application.
#include "platform/mac/Foundation.h"
#include "platform/mac/NSApplication.h"
#include "platform/mac/NSColor.h"
#include "platform/mac/NSEvent.h"
#include "platform/mac/NSGraphicsContext.h"
#include "platform/mac/NSMenu.h"
#include "platform/mac/NSMenuItem.h"
#include "platform/mac/NSOpenPanel.h"
#include "platform/mac/NSPasteboard.h"
#include "platform/mac/NSSavePanel.h"
#include "platform/mac/NSTextField.h"
#include "platform/mac/NSTextFieldDelegate.h"
#include "platform/mac/NSView.h"
#include "platform/mac/NSViewToolTipOwner.h"
#include "platform/mac/NSWindow.h"
#include "platform/mac/NSWorkspace.h"
