/*
 * Formats a truth value as one of two fixed texts.
 */
#pragma once
// Display of an on/off parameter: one text for false, one for true.
#include <cstdio>
#include <string>
#include "platform/aax/AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText) : mFalse(falseText), mTrue(trueText) {}
  AAX_CBinaryDisplayDelegate* Copy() const override { return new AAX_CBinaryDisplayDelegate(*this); }
  bool ValueToString(T value, char* out, int size) const override
  {
    // snprintf cuts a long text to size - 1 characters, and the call still reports true.
    if (!out || size < 1) return false;
    std::snprintf(out, (size_t) size, "%s", value ? mTrue.c_str() : mFalse.c_str());
    return true;
  }

private:
  // Both texts are copied at construction, so the caller's strings need not outlive the delegate.
  std::string mFalse, mTrue;
};
