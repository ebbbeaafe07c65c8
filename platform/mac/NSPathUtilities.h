/*
 * Folder and domain codes for NSSearchPathForDirectoriesInDomains, plus the home folder, both
 * answered from the script.
 */
#pragma once
// The standard folders.
#include <vector>
#include "platform/mac/NSString.h"

enum { NSDesktopDirectory = 12, NSApplicationSupportDirectory = 14 };
enum { NSUserDomainMask = 1, NSLocalDomainMask = 2 };
std::vector<NSString*> NSSearchPathForDirectoriesInDomains(int directory, int domains, bool expandTilde);
NSString* NSHomeDirectory();
