#pragma once
// A web or file address; nil for text that forms none.
#include <string>
#include "platform/mac/NSString.h"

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
