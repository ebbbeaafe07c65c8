/*
 * Wraps its own copy of another display and appends a unit text after whatever that display
 * writes. Each decorator deep-copies the inner display, so it deletes only its own copy.
 */
#pragma once
// Appends a unit to what the wrapped display writes.
#include <cstring>
#include <string>
#include "platform/aax/AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const char* unit)
    : mInner(inner.Copy()), mUnit(unit ? unit : "")
  {
  }
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& o)
    : mInner(o.mInner->Copy()), mUnit(o.mUnit)
  {
  }
  AAX_CUnitDisplayDelegateDecorator& operator=(const AAX_CUnitDisplayDelegateDecorator&) = delete;
  ~AAX_CUnitDisplayDelegateDecorator() override { delete mInner; }
  AAX_CUnitDisplayDelegateDecorator* Copy() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }
  bool ValueToString(T value, char* out, int size) const override
  {
    // When the inner display fails, no unit is appended.
    if (!mInner->ValueToString(value, out, size)) return false;
    const size_t used = std::strlen(out);
    // snprintf cuts the unit to the remaining space: with size 8 and inner text "12.5", four bytes
    // remain, enough for a three-character unit and the terminator.
    std::snprintf(out + used, (size_t) size - used, "%s", mUnit.c_str());
    return true;
  }

private:
  AAX_IDisplayDelegate<T>* mInner;
  std::string mUnit;
};
