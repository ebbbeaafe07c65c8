#include "platform/mac/NSURL.h"

NSURL* NSURL::URLWithString(NSString* text)
{
  if (!text || text->str().empty() || text->str().find(' ') != std::string::npos) return nullptr;
  NSURL* u = new NSURL;
  u->mText = text->str();
  return (NSURL*) u->autorelease();
}

NSURL* NSURL::fileURLWithPath(NSString* path)
{
  if (!path || path->str().empty()) return nullptr;
  NSURL* u = new NSURL;
  u->mText = "file://" + path->str();
  return (NSURL*) u->autorelease();
}
