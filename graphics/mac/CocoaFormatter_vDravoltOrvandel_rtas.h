#pragma once
// Limits what can be typed into the Cocoa text entry: a set of accepted
// characters, a maximum length and a maximum integer value (0 = no limit).
#include "platform/mac/AppKit.h"

class CocoaFormatter_vDravoltOrvandel_rtas : public NSFormatter
{
public:
  ~CocoaFormatter_vDravoltOrvandel_rtas() override;
  bool isPartialStringValid(NSString* partial, NSString** newString, NSString** error) override;
  void setAcceptableCharacterSet(NSCharacterSet* set);
  void setMaximumLength(int length) { maxLength = length; }
  void setMaximumValue(int value) { maxValue = value; }
  NSString* stringForObjectValue(NSObject* object) override;
  bool getObjectValue(NSObject** object, NSString* string, NSString** error) override;

private:
  NSCharacterSet* filterCharacterSet = nullptr;  // retained
  int maxLength = 0;
  int maxValue = 0;
};
