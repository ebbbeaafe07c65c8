#pragma once
// A loaded bundle found by identifier, with its paths and resources.
#include <string>
#include "platform/mac/NSString.h"

class NSBundle : public NSObject
{
public:
  // The loaded bundle with this identifier, nil when none.
  static NSBundle* bundleWithIdentifier(NSString* identifier);
  NSString* bundlePath() const;
  NSString* executablePath() const;
  // Path of a resource file in the bundle, nil when it is not there.
  NSString* pathForResource(NSString* name, NSString* type) const;

private:
  std::string mPath, mExecutable, mResources;
};
