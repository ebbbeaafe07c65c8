#pragma once
// What a text field tells its delegate.
#include "platform/mac/NSObject.h"

class NSTextFieldDelegate
{
public:
  virtual ~NSTextFieldDelegate() = default;
  // Editing ended (Return, Tab or loss of focus).
  virtual void controlTextDidEndEditing(NSObject* notification) = 0;
};
