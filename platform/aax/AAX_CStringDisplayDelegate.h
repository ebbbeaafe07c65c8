#pragma once
// Display of a value chosen from a list of texts; a value without a text
// shows nothing.
#include <cstdio>
#include <map>
#include <string>
#include "platform/aax/AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CStringDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
  explicit AAX_CStringDisplayDelegate(const std::map<T, std::string>& texts) : mTexts(texts) {}
  AAX_CStringDisplayDelegate* Copy() const override { return new AAX_CStringDisplayDelegate(*this); }
  bool ValueToString(T value, char* out, int size) const override
  {
    if (!out || size < 1) return false;
    const auto it = mTexts.find(value);
    if (it == mTexts.end())
    {
      out[0] = '\0';
      return false;
    }
    std::snprintf(out, (size_t) size, "%s", it->second.c_str());
    return true;
  }

private:
  std::map<T, std::string> mTexts;
};
