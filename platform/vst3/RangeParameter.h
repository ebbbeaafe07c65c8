/*
 * Declares a Parameter subclass that overrides both conversions, so every value the host reads or
 * writes passes through the range kept in mMin and mMax.
 */
#pragma once
// A host parameter with a linear plain range.
#include "platform/vst3/Parameter.h"

namespace Steinberg
{
namespace Vst
{
class RangeParameter : public Parameter
{
public:
  RangeParameter(const char8* title, ParamID id, const char8* units, ParamValue minPlain, ParamValue maxPlain,
                 ParamValue defaultPlain, int32 stepCount, int32 flags, UnitID unitId);

  ParamValue toPlain(ParamValue valueNormalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;
  ParamValue getMin() const { return mMin; }
  ParamValue getMax() const { return mMax; }

private:
  // These defaults give the range 0..1, but the constructor always overwrites both from its
  // arguments.
  ParamValue mMin = 0.0;
  ParamValue mMax = 1.0;
};
}  // namespace Vst
}  // namespace Steinberg
