#pragma once
// Foundation as the Mac editor calls it, as C++ classes: reference-counted
// objects with autorelease pools, strings with their path operations,
// character sets, formatters, timers on the run loop, bundles, URLs and the
// standard folders.
#include "platform/mac/NSAutoreleasePool.h"
#include "platform/mac/NSBundle.h"
#include "platform/mac/NSCharacterSet.h"
#include "platform/mac/NSFormatter.h"
#include "platform/mac/NSGeometry.h"
#include "platform/mac/NSObject.h"
#include "platform/mac/NSPathUtilities.h"
#include "platform/mac/NSRunLoop.h"
#include "platform/mac/NSString.h"
#include "platform/mac/NSTimer.h"
#include "platform/mac/NSURL.h"
