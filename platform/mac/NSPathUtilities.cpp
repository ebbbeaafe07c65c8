/*
 * Answers standard folders from the script's lists, wrapped as autoreleased strings; expandTilde
 * is only logged.
 */
#include "platform/mac/NSPathUtilities.h"
#include "platform/mac/MacStandIn.h"

std::vector<NSString*> NSSearchPathForDirectoriesInDomains(int directory, int domains, bool expandTilde)
{
  MacStandIn::Logf("NSSearchPathForDirectoriesInDomains %d %d %d", directory, domains, expandTilde ? 1 : 0);
  const MacStandIn::Script& s = MacStandIn::GetScript();
  const std::vector<std::string>* list = nullptr;
  // Only desktop in the user domain and application support are known; any other pair answers an
  // empty list. Application support with any domain but local takes the user list, e.g. domains 3
  // gives userAppSupport.
  if (directory == NSDesktopDirectory && domains == NSUserDomainMask) list = &s.desktopFolders;
  if (directory == NSApplicationSupportDirectory)
    list = domains == NSLocalDomainMask ? &s.localAppSupport : &s.userAppSupport;
  std::vector<NSString*> out;
  if (list)
    for (const std::string& p : *list) out.push_back(NSString::stringWithUTF8String(p.c_str()));
  return out;
}

NSString* NSHomeDirectory() { return NSString::stringWithUTF8String(MacStandIn::GetScript().homeFolder.c_str()); }
