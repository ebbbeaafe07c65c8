/*
 * Logs each save-panel call, with file types joined by spaces, and answers the modal run from the
 * script's panelOK flag. filename answers the script's panelPath whatever the run returned.
 */
#include "platform/mac/NSSavePanel.h"
#include <string>
#include "platform/mac/MacStandIn.h"

namespace
{
// Logs nil strings as "(nil)" instead of handing a null pointer to the log line.
const char* Str(NSString* s) { return s ? s->UTF8String() : "(nil)"; }
} // namespace

NSSavePanel* NSSavePanel::savePanel()
{
  MacStandIn::Log("NSSavePanel savePanel");
  return (NSSavePanel*) (new NSSavePanel)->autorelease();
}

void NSSavePanel::setAllowedFileTypes(const std::vector<NSString*>& types)
{
  std::string line = "NSSavePanel setAllowedFileTypes";
  for (NSString* t : types) line += std::string(" ") + Str(t);
  MacStandIn::Log(line);
}

void NSSavePanel::setAllowsOtherFileTypes(bool on) { MacStandIn::Logf("NSSavePanel setAllowsOtherFileTypes %d", on); }

int NSSavePanel::runModalForDirectory(NSString* dir, NSString* file)
{
  MacStandIn::Logf("NSSavePanel runModalForDirectory [%s] [%s]", Str(dir), Str(file));
  return MacStandIn::GetScript().panelOK ? NSOKButton : NSCancelButton;
}

NSString* NSSavePanel::filename() const
{
  return NSString::stringWithUTF8String(MacStandIn::GetScript().panelPath.c_str());
}
