/*
 * Logs each open-panel call and answers runModalForDirectory from the script's panelOK flag, so
 * the script decides whether the user confirmed. The chosen path comes from the inherited
 * filename.
 */
#include "platform/mac/NSOpenPanel.h"
#include <string>
#include "platform/mac/MacStandIn.h"

namespace
{
// Nil strings log as "(nil)", so a missing directory or type still gives a readable line.
const char* Str(NSString* s) { return s ? s->UTF8String() : "(nil)"; }
} // namespace

NSOpenPanel* NSOpenPanel::openPanel()
{
  MacStandIn::Log("NSOpenPanel openPanel");
  return (NSOpenPanel*) (new NSOpenPanel)->autorelease();
}

void NSOpenPanel::setCanChooseFiles(bool on) { MacStandIn::Logf("NSOpenPanel setCanChooseFiles %d", on); }
void NSOpenPanel::setCanChooseDirectories(bool on) { MacStandIn::Logf("NSOpenPanel setCanChooseDirectories %d", on); }
void NSOpenPanel::setResolvesAliases(bool on) { MacStandIn::Logf("NSOpenPanel setResolvesAliases %d", on); }

int NSOpenPanel::runModalForDirectory(NSString* dir, NSString* file, const std::vector<NSString*>& types)
{
  std::string line = std::string("NSOpenPanel runModalForDirectory [") + Str(dir) + "] [" + Str(file) + "]";
  for (NSString* t : types) line += std::string(" ") + Str(t);
  MacStandIn::Log(line);
  return MacStandIn::GetScript().panelOK ? NSOKButton : NSCancelButton;
}
