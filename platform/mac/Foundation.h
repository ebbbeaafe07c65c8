#pragma once
// Foundation as the Mac editor calls it, as C++ classes: reference-counted
// objects with autorelease pools, strings with their path operations,
// character sets, formatters, timers on the run loop, bundles, URLs and the
// standard folders. Objective-C messages become methods named after their
// selectors; a selector that travels dynamically is a text.
#include <string>
#include <vector>
#include "platform/mac/CoreGraphics.h"

typedef CGRect NSRect;
typedef CGPoint NSPoint;
typedef CGSize NSSize;
inline NSRect NSMakeRect(double x, double y, double w, double h) { return CGRectMake(x, y, w, h); }
inline NSSize NSMakeSize(double w, double h) { return CGSizeMake(w, h); }
inline NSPoint NSMakePoint(double x, double y) { return CGPointMake(x, y); }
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

// Releases what was autoreleased while it was the innermost pool.
class NSAutoreleasePool
{
public:
  NSAutoreleasePool();
  ~NSAutoreleasePool();
  NSAutoreleasePool(const NSAutoreleasePool&) = delete;
  NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;
  static void Add(NSObject* object);

private:
  std::vector<NSObject*> mObjects;
};

class NSString : public NSObject
{
public:
  explicit NSString(const std::string& utf8 = std::string()) : mText(utf8) {}
  // Autoreleased; nil for a null text.
  static NSString* stringWithUTF8String(const char* text);
  const char* UTF8String() const { return mText.c_str(); }
  // Length in characters.
  int length() const;
  int intValue() const;
  NSString* lastPathComponent() const;
  NSString* stringByDeletingLastPathComponent() const;
  NSString* stringByDeletingPathExtension() const;
  NSString* pathExtension() const;
  NSString* stringByExpandingTildeInPath() const;
  // Splits at every occurrence of separator.
  std::vector<NSString*> componentsSeparatedByString(const char* separator) const;
  bool isEqualToString(const char* text) const { return mText == text; }
  void insertStringAtIndex(const char* text, int index) { mText.insert((size_t) index, text); }
  const std::string& str() const { return mText; }

private:
  std::string mText;
};

class NSCharacterSet : public NSObject
{
public:
  static NSCharacterSet* characterSetWithCharactersInString(NSString* chars);
  bool characterIsMember(char32_t c) const;

private:
  std::u32string mChars;
};

class NSFormatter : public NSObject
{
public:
  virtual NSString* stringForObjectValue(NSObject* object) = 0;
  virtual bool getObjectValue(NSObject** object, NSString* string, NSString** error) = 0;
  virtual bool isPartialStringValid(NSString* partial, NSString** newString, NSString** error) = 0;
};

class NSTimer : public NSObject
{
public:
  // A timer sending selector to target (retained) every interval seconds.
  static NSTimer* timerWithTimeInterval(double interval, NSObject* target, SEL selector, bool repeats);
  // Stops the timer and lets go of its target and of the run loop's reference.
  void invalidate();
  bool isValid() const { return mValid; }
  double timeInterval() const { return mInterval; }
  // One tick, as the run loop would send it.
  void fire();
  ~NSTimer() override;

private:
  NSObject* mTarget = nullptr;
  SEL mSelector = nullptr;
  double mInterval = 0;
  bool mValid = false;
  bool mInRunLoop = false;
  friend class NSRunLoop;
};

class NSRunLoop
{
public:
  static NSRunLoop* currentRunLoop();
  // The run loop retains the timer until it is invalidated.
  void addTimer(NSTimer* timer, const char* mode);
  // Fires every scheduled timer once.
  static void FireAll();
  static int NTimers();
};
extern const char* const NSRunLoopCommonModes;

class NSURL : public NSObject
{
public:
  // Nil when the text is no valid URL.
  static NSURL* URLWithString(NSString* text);
  static NSURL* fileURLWithPath(NSString* path);
  const std::string& str() const { return mText; }

private:
  std::string mText;
};

class NSBundle : public NSObject
{
public:
  // The loaded bundle with this identifier, nil when none.
  static NSBundle* bundleWithIdentifier(NSString* identifier);
  NSString* bundlePath() const;
  NSString* executablePath() const;
  // Path of a resource file in the bundle, nil when it is not there.
  NSString* pathForResource(NSString* name, NSString* type) const;

private:
  std::string mPath, mExecutable, mResources;
};

enum { NSDesktopDirectory = 12, NSApplicationSupportDirectory = 14 };
enum { NSUserDomainMask = 1, NSLocalDomainMask = 2 };
std::vector<NSString*> NSSearchPathForDirectoriesInDomains(int directory, int domains, bool expandTilde);
NSString* NSHomeDirectory();
