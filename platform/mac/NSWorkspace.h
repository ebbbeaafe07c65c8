#pragma once
// Opens addresses in their applications.
#include "platform/mac/NSURL.h"

class NSWorkspace
{
public:
  static NSWorkspace* sharedWorkspace();
  bool openURL(NSURL* url);
};
