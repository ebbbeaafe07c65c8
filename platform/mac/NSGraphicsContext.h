#pragma once
// The Cocoa drawing context over a CoreGraphics context.
#include "platform/mac/NSObject.h"

class NSGraphicsContext : public NSObject
{
public:
  // The context being drawn into, nil outside drawing.
  static NSGraphicsContext* currentContext();
  static NSGraphicsContext* graphicsContextWithGraphicsPort(void* port, bool flipped);
  void* graphicsPort() const { return mPort; }

private:
  void* mPort = nullptr;
};
