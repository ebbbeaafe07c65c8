#pragma once
// The application: its main window and its event queue.
#include "platform/mac/NSEvent.h"
#include "platform/mac/NSWindow.h"

// NSApplicationLoad: makes Cocoa usable inside a Carbon application.
bool NSApplicationLoad();

class NSApplication
{
public:
  static NSApplication* sharedApplication();
  NSWindow* mainWindow();
  NSEvent* currentEvent() { return mCurrentEvent; }
  // Puts an event back into the queue (at its head with atStart).
  void postEvent(NSEvent* event, bool atStart);

  NSEvent* mCurrentEvent = nullptr;
};
