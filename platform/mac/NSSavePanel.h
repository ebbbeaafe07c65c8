#pragma once
// The modal save panel, answering the scripted result.
#include <vector>
#include "platform/mac/NSString.h"

enum { NSCancelButton = 0, NSOKButton = 1 };
class NSSavePanel : public NSObject
{
public:
  static NSSavePanel* savePanel();
  void setAllowedFileTypes(const std::vector<NSString*>& types);
  void setAllowsOtherFileTypes(bool on);
  int runModalForDirectory(NSString* dir, NSString* file);
  NSString* filename() const;
};
