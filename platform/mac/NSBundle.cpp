/*
 * Finds bundles in the script's table by identifier and answers path questions from the stored
 * folders, checking resource files on disk. Returned paths are new autoreleased strings, and an
 * empty stored path gives nil.
 */
#include "platform/mac/NSBundle.h"
#include <sys/stat.h>
#include "platform/mac/MacStandIn.h"

NSBundle* NSBundle::bundleWithIdentifier(NSString* identifier)
{
  MacStandIn::Logf("NSBundle bundleWithIdentifier [%s]", identifier ? identifier->UTF8String() : "(nil)");
  if (!identifier) return nullptr;
  const auto& bundles = MacStandIn::GetScript().bundles;
  auto it = bundles.find(identifier->str());
  if (it == bundles.end()) return nullptr;
  // Each call builds a new autoreleased object, so two lookups give two objects.
  NSBundle* b = new NSBundle;
  b->mPath = it->second.path;
  b->mExecutable = it->second.executablePath;
  b->mResources = it->second.resourcesFolder;
  return (NSBundle*) b->autorelease();
}

NSString* NSBundle::bundlePath() const { return mPath.empty() ? nullptr : NSString::stringWithUTF8String(mPath.c_str()); }
NSString* NSBundle::executablePath() const { return mExecutable.empty() ? nullptr : NSString::stringWithUTF8String(mExecutable.c_str()); }

NSString* NSBundle::pathForResource(NSString* name, NSString* type) const
{
  MacStandIn::Logf("NSBundle pathForResource [%s] [%s]", name ? name->UTF8String() : "(nil)",
                   type ? type->UTF8String() : "(nil)");
  if (!name || !type || mResources.empty()) return nullptr;
  // Resources "/B/Res", name "Icon" and type "png" give "/B/Res/Icon.png", returned only if stat
  // finds it.
  const std::string path = mResources + "/" + name->str() + "." + type->str();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return nullptr;
  return NSString::stringWithUTF8String(path.c_str());
}
