#pragma once
// Maps a parameter's real value to the host's normalized [0, 1] and back.
template <typename T>
class AAX_ITaperDelegate
{
public:
  virtual ~AAX_ITaperDelegate() = default;
  // A new delegate with the same mapping (the parameter owns its copy).
  virtual AAX_ITaperDelegate* Copy() const = 0;
  virtual T MaxValue() const = 0;
  virtual T MinValue() const = 0;
  virtual T Clamp(T value) const = 0;
  virtual T ToReal(double normalized) const = 0;
  virtual double ToNormalized(T value) const = 0;
};
