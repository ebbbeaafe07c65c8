#pragma once
// Display of a number with a fixed count of decimals, then spaceAfter blanks
// (a unit decorator appends the unit after them). C locale whatever the host's.
#include <clocale>
#include <cstdio>
#include <cstring>
#include "platform/aax/AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CNumberDisplayDelegate(int precision, int spaceAfter) : mPrecision(precision), mSpaceAfter(spaceAfter) {}
  AAX_CNumberDisplayDelegate* Copy() const override { return new AAX_CNumberDisplayDelegate(*this); }
  bool ValueToString(T value, char* out, int size) const override
  {
    if (!out || size < 1) return false;
    std::snprintf(out, (size_t) size, "%.*f%*s", mPrecision, (double) value, mSpaceAfter, "");
    // A host locale with a decimal comma still shows a point.
    if (const char* point = std::localeconv()->decimal_point)
      if (point[0] && point[0] != '.' && !point[1])
        for (char* c = out; *c; ++c)
          if (*c == point[0]) *c = '.';
    return true;
  }

private:
  int mPrecision, mSpaceAfter;
};
