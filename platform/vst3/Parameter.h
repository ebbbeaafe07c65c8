#pragma once
// A host parameter as the controller publishes it: its description and its
// normalized value. The base maps normalized values to themselves.
#include "platform/vst3/IEditController.h"

namespace Steinberg
{
namespace Vst
{
class Parameter
{
public:
  Parameter(const char8* title, ParamID id, const char8* units, ParamValue defaultNormalized, int32 stepCount,
            int32 flags, UnitID unitId);
  virtual ~Parameter() = default;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  const ParameterInfo& getInfo() const { return mInfo; }
  // Sets the published default (clamped to [0, 1]) and the value to it.
  void setDefaultNormalized(ParamValue value);
  ParamValue getNormalized() const { return mValue; }
  // Clamped to [0, 1]; NaN is ignored (false).
  bool setNormalized(ParamValue value);

  virtual void toString(ParamValue valueNormalized, String128 string) const;
  virtual bool fromString(const TChar* string, ParamValue* valueNormalized) const;
  virtual ParamValue toPlain(ParamValue valueNormalized) const { return valueNormalized; }
  virtual ParamValue toNormalized(ParamValue plainValue) const { return plainValue; }

  int32 getPrecision() const { return mPrecision; }
  void setPrecision(int32 decimals) { mPrecision = decimals; }

protected:
  ParameterInfo mInfo {};
  ParamValue mValue = 0.0;
  int32 mPrecision = 4;
};
}  // namespace Vst
}  // namespace Steinberg
