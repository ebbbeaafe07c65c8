#pragma once
// Formats a parameter's real value for the host's display.
template <typename T>
class AAX_IDisplayDelegate
{
public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual AAX_IDisplayDelegate* Copy() const = 0;
  // Writes at most size bytes, terminator included; false when nothing fits.
  virtual bool ValueToString(T value, char* out, int size) const = 0;
};
