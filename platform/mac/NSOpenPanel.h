#pragma once
// The modal open panel, answering the scripted result.
#include "platform/mac/NSSavePanel.h"

class NSOpenPanel : public NSSavePanel
{
public:
  static NSOpenPanel* openPanel();
  void setCanChooseFiles(bool on);
  void setCanChooseDirectories(bool on);
  void setResolvesAliases(bool on);
  int runModalForDirectory(NSString* dir, NSString* file, const std::vector<NSString*>& types);
};
