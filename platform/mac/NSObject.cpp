/*
 * Counts live objects under the "ns" counter and frees an object on its last release. Autorelease
 * hands that release to the pool.
 */
#include "platform/mac/NSObject.h"
#include "platform/mac/MacStandIn.h"
#include "platform/mac/NSAutoreleasePool.h"

NSObject::NSObject() { ++MacStandIn::LiveCounter("ns"); }
NSObject::~NSObject() { --MacStandIn::LiveCounter("ns"); }

NSObject* NSObject::retain()
{
  ++mRefs;
  return this;
}

void NSObject::release()
{
  if (--mRefs == 0) delete this;
}

NSObject* NSObject::autorelease()
{
  NSAutoreleasePool::Add(this);
  return this;
}
