#pragma once
// The owner of a view's tooltip areas answers their texts.
#include "platform/mac/NSGeometry.h"
#include "platform/mac/NSString.h"

class NSView;

class NSViewToolTipOwner
{
public:
  virtual ~NSViewToolTipOwner() = default;
  virtual NSString* viewStringForToolTip(NSView* view, int tag, NSPoint point, void* userData) = 0;
};
