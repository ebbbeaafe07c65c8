/*
 * One global application whose main window is the script's mainWindow; NSApplicationLoad and
 * postEvent only log, and posted events are not queued.
 */
#include "platform/mac/NSApplication.h"
#include "platform/mac/MacStandIn.h"

namespace
{
NSApplication gApplication;
} // namespace

bool NSApplicationLoad()
{
  MacStandIn::Log("NSApplicationLoad");
  return true;
}


NSApplication* NSApplication::sharedApplication() { return &gApplication; }
NSWindow* NSApplication::mainWindow() { return MacStandIn::GetScript().mainWindow; }

void NSApplication::postEvent(NSEvent*, bool atStart)
{
  MacStandIn::Logf("NSApplication postEvent %d", atStart ? 1 : 0);
}
