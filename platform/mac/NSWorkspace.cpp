/*
 * Serves one shared workspace object; openURL logs each request and succeeds only for a non-null
 * URL while the script's workspaceOpens flag is set.
 */
#include "platform/mac/NSWorkspace.h"
#include "platform/mac/MacStandIn.h"

namespace
{
NSWorkspace gWorkspace;
} // namespace

NSWorkspace* NSWorkspace::sharedWorkspace() { return &gWorkspace; }

bool NSWorkspace::openURL(NSURL* url)
{
  MacStandIn::Logf("NSWorkspace openURL [%s]", url ? url->str().c_str() : "(nil)");
  return url && MacStandIn::GetScript().workspaceOpens;
}
