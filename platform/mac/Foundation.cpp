/*
 * Implements Foundation's classes over reference counts kept in each object: every object counts
 * in the "ns" live total and is deleted when release brings its count to zero. Factories and path
 * operations return new objects handed to the innermost autorelease pool, so callers retain what
 * must outlive that pool. Timers retain their target, and the run loop retains each timer added
 * until invalidate; FireAll fires the listed timers once. Bundles, search paths and the home
 * folder come from the script.
 */
#include "platform/mac/Foundation.h"
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include "platform/mac/MacStandIn.h"

namespace
{
std::vector<NSAutoreleasePool*> gPools;
std::vector<NSTimer*> gRunLoopTimers;
NSRunLoop gRunLoop;

// "/a/b" gives "/a", "/a" gives "/", and a path with no slash gives "".
std::string Folder(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

NSString* AutoString(const std::string& s) { return (NSString*) (new NSString(s))->autorelease(); }
} // namespace

// ---- NSObject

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

NSAutoreleasePool::NSAutoreleasePool() { gPools.push_back(this); }

NSAutoreleasePool::~NSAutoreleasePool()
{
  // The pool leaves the stack before releasing, so objects autoreleased by those releases go to
  // the outer pool instead of the vector being walked.
  gPools.erase(std::remove(gPools.begin(), gPools.end(), this), gPools.end());
  for (NSObject* o : mObjects) o->release();
}

void NSAutoreleasePool::Add(NSObject* object)
{
  // With no pool the object is not recorded and keeps the reference it had.
  if (gPools.empty())
  {
    MacStandIn::Log("autorelease without a pool");
    return;
  }
  gPools.back()->mObjects.push_back(object);
}

// ---- NSString

NSString* NSString::stringWithUTF8String(const char* text) { return text ? AutoString(text) : nullptr; }

int NSString::length() const
{
  int n = 0;
  for (unsigned char c : mText)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

int NSString::intValue() const { return std::atoi(mText.c_str()); }

NSString* NSString::lastPathComponent() const
{
  const size_t slash = mText.find_last_of('/');
  // "/a/b.txt" gives "b.txt"; a trailing slash, as in "/a/", gives "".
  return AutoString(slash == std::string::npos ? mText : mText.substr(slash + 1));
}

NSString* NSString::stringByDeletingLastPathComponent() const { return AutoString(Folder(mText)); }

NSString* NSString::stringByDeletingPathExtension() const
{
  const size_t dot = mText.find_last_of('.'), slash = mText.find_last_of('/');
  // Only a dot after the last slash starts an extension: "/x.d/f" is kept whole, while "f.tar.gz"
  // becomes "f.tar".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AutoString(mText);
  return AutoString(mText.substr(0, dot));
}

NSString* NSString::pathExtension() const
{
  const size_t dot = mText.find_last_of('.'), slash = mText.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return AutoString("");
  return AutoString(mText.substr(dot + 1));
}

NSString* NSString::stringByExpandingTildeInPath() const
{
  // Only a leading tilde is replaced by the scripted home folder: "~/Docs" becomes
  // "/Users/me/Docs" with the default script.
  if (!mText.empty() && mText[0] == '~') return AutoString(MacStandIn::GetScript().homeFolder + mText.substr(1));
  return AutoString(mText);
}

std::vector<NSString*> NSString::componentsSeparatedByString(const char* separator) const
{
  std::vector<NSString*> out;
  const std::string sep(separator);
  size_t start = 0;
  for (;;)
  {
    // An empty separator finds nothing, so the whole text comes back as one element.
    const size_t at = sep.empty() ? std::string::npos : mText.find(sep, start);
    // Adjacent separators give empty parts: "a,,b" split on "," yields "a", "", "b".
    out.push_back(AutoString(mText.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + sep.size();
  }
  return out;
}

// ---- NSCharacterSet

NSCharacterSet* NSCharacterSet::characterSetWithCharactersInString(NSString* chars)
{
  NSCharacterSet* set = new NSCharacterSet;
  if (chars)
    for (unsigned char c : chars->str()) set->mChars.push_back(c);
  return (NSCharacterSet*) set->autorelease();
}

bool NSCharacterSet::characterIsMember(char32_t c) const { return mChars.find(c) != std::u32string::npos; }

// ---- NSTimer and the run loop

const char* const NSRunLoopCommonModes = "NSRunLoopCommonModes";

NSTimer* NSTimer::timerWithTimeInterval(double interval, NSObject* target, SEL selector, bool repeats)
{
  MacStandIn::Logf("NSTimer %g %s %d", interval, selector, repeats ? 1 : 0);
  NSTimer* t = new NSTimer;
  // The target is retained so it lives while the timer can fire; invalidate or the destructor
  // releases it.
  t->mTarget = target ? target->retain() : nullptr;
  t->mSelector = selector;
  t->mInterval = interval;
  t->mValid = true;
  return (NSTimer*) t->autorelease();
}

void NSTimer::invalidate()
{
  if (!mValid) return;
  MacStandIn::Log("NSTimer invalidate");
  mValid = false;
  NSObject* target = mTarget;
  // Cleared before the release so the destructor does not release the target a second time.
  mTarget = nullptr;
  if (target) target->release();
  if (mInRunLoop)
  {
    mInRunLoop = false;
    gRunLoopTimers.erase(std::remove(gRunLoopTimers.begin(), gRunLoopTimers.end(), this), gRunLoopTimers.end());
    // Drops the run loop's reference last, as it may delete this timer.
    release();
  }
}

void NSTimer::fire()
{
  if (mValid && mTarget) mTarget->performSelector(mSelector, this);
}

NSTimer::~NSTimer()
{
  if (mTarget) mTarget->release();
}

NSRunLoop* NSRunLoop::currentRunLoop() { return &gRunLoop; }

void NSRunLoop::addTimer(NSTimer* timer, const char* mode)
{
  MacStandIn::Logf("NSRunLoop addTimer %s", mode);
  // A timer already in the run loop is not retained again; the mode is only logged.
  if (timer->mInRunLoop) return;
  timer->retain();
  timer->mInRunLoop = true;
  gRunLoopTimers.push_back(timer);
}

void NSRunLoop::FireAll()
{
  // Works on a copy, because invalidated timers leave gRunLoopTimers during a firing; the find
  // skips any that an earlier firing removed. Each timer fires once per call, whatever its
  // interval.
  const std::vector<NSTimer*> ts = gRunLoopTimers;
  for (NSTimer* t : ts)
    if (std::find(gRunLoopTimers.begin(), gRunLoopTimers.end(), t) != gRunLoopTimers.end()) t->fire();
}

int NSRunLoop::NTimers() { return (int) gRunLoopTimers.size(); }

// ---- URLs, bundles and folders

NSURL* NSURL::URLWithString(NSString* text)
{
  // Nil, empty text, or text containing a space gives nil; no other check or escaping is made.
  if (!text || text->str().empty() || text->str().find(' ') != std::string::npos) return nullptr;
  NSURL* u = new NSURL;
  u->mText = text->str();
  return (NSURL*) u->autorelease();
}

NSURL* NSURL::fileURLWithPath(NSString* path)
{
  if (!path || path->str().empty()) return nullptr;
  NSURL* u = new NSURL;
  u->mText = "file://" + path->str();
  return (NSURL*) u->autorelease();
}

NSBundle* NSBundle::bundleWithIdentifier(NSString* identifier)
{
  MacStandIn::Logf("NSBundle bundleWithIdentifier [%s]", identifier ? identifier->UTF8String() : "(nil)");
  if (!identifier) return nullptr;
  const auto& bundles = MacStandIn::GetScript().bundles;
  auto it = bundles.find(identifier->str());
  if (it == bundles.end()) return nullptr;
  NSBundle* b = new NSBundle;
  b->mPath = it->second.path;
  b->mExecutable = it->second.executablePath;
  b->mResources = it->second.resourcesFolder;
  return (NSBundle*) b->autorelease();
}

NSString* NSBundle::bundlePath() const { return mPath.empty() ? nullptr : AutoString(mPath); }
NSString* NSBundle::executablePath() const { return mExecutable.empty() ? nullptr : AutoString(mExecutable); }

NSString* NSBundle::pathForResource(NSString* name, NSString* type) const
{
  MacStandIn::Logf("NSBundle pathForResource [%s] [%s]", name ? name->UTF8String() : "(nil)",
                   type ? type->UTF8String() : "(nil)");
  if (!name || !type || mResources.empty()) return nullptr;
  // Resources "/B/Res" with name "Icon" and type "png" give "/B/Res/Icon.png", returned only when
  // stat finds it.
  const std::string path = mResources + "/" + name->str() + "." + type->str();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return nullptr;
  return AutoString(path);
}

std::vector<NSString*> NSSearchPathForDirectoriesInDomains(int directory, int domains, bool expandTilde)
{
  MacStandIn::Logf("NSSearchPathForDirectoriesInDomains %d %d %d", directory, domains, expandTilde ? 1 : 0);
  const MacStandIn::Script& s = MacStandIn::GetScript();
  const std::vector<std::string>* list = nullptr;
  // The desktop is answered only for the user domain; application support uses the local list for
  // the local domain and the user list for any other domain; other directories give an empty
  // vector.
  if (directory == NSDesktopDirectory && domains == NSUserDomainMask) list = &s.desktopFolders;
  if (directory == NSApplicationSupportDirectory)
    list = domains == NSLocalDomainMask ? &s.localAppSupport : &s.userAppSupport;
  std::vector<NSString*> out;
  if (list)
    for (const std::string& p : *list) out.push_back(AutoString(p));
  return out;
}

NSString* NSHomeDirectory() { return AutoString(MacStandIn::GetScript().homeFolder); }
