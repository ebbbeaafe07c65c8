#pragma once
// The root of the Cocoa classes: a reference count with retain, release and
// autorelease. Objective-C messages become methods named after their
// selectors; a selector that travels dynamically is a text.
typedef const char* SEL;

class NSObject
{
public:
  NSObject();
  virtual ~NSObject();
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;

  NSObject* retain();
  // Frees the object when the last reference goes.
  void release();
  // Releases the object when the innermost autorelease pool drains.
  NSObject* autorelease();
  int retainCount() const { return mRefs; }
  // Sends a message by selector; false when the object does not answer it.
  virtual bool performSelector(SEL /*selector*/, NSObject* /*argument*/) { return false; }

private:
  int mRefs = 1;
};
