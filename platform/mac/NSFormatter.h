#pragma once
// Converts between objects and the text of a field, and vets partial text.
#include "platform/mac/NSString.h"

class NSFormatter : public NSObject
{
public:
  virtual NSString* stringForObjectValue(NSObject* object) = 0;
  virtual bool getObjectValue(NSObject** object, NSString* string, NSString** error) = 0;
  virtual bool isPartialStringValid(NSString* partial, NSString** newString, NSString** error) = 0;
};
