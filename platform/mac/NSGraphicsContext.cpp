/*
 * Wraps a port in an autoreleased NSGraphicsContext. currentContext takes the port from the script
 * and answers nil when none is set; graphicsContextWithGraphicsPort only logs the flipped flag.
 */
#include "platform/mac/NSGraphicsContext.h"
#include "platform/mac/CoreGraphics.h"
#include "platform/mac/MacStandIn.h"

NSGraphicsContext* NSGraphicsContext::currentContext()
{
  CGContext* ctx = MacStandIn::GetScript().cocoaContext;
  if (!ctx) return nullptr;
  NSGraphicsContext* c = new NSGraphicsContext;
  c->mPort = ctx;
  return (NSGraphicsContext*) c->autorelease();
}

NSGraphicsContext* NSGraphicsContext::graphicsContextWithGraphicsPort(void* port, bool flipped)
{
  MacStandIn::Logf("NSGraphicsContext graphicsContextWithGraphicsPort %d", flipped ? 1 : 0);
  NSGraphicsContext* c = new NSGraphicsContext;
  c->mPort = port;
  return (NSGraphicsContext*) c->autorelease();
}
