#pragma once
// A host parameter that chooses one of a list of texts; each appended text
// adds a step.
#include <string>
#include <vector>

#include "platform/vst3/Parameter.h"

namespace Steinberg
{
namespace Vst
{
class StringListParameter : public Parameter
{
public:
  // The list flag is added to flags.
  StringListParameter(const char8* title, ParamID id, const char8* units, int32 flags, UnitID unitId);

  void appendString(const char8* text);
  int32 getStringCount() const { return (int32) mStrings.size(); }

  void toString(ParamValue valueNormalized, String128 string) const override;
  bool fromString(const TChar* string, ParamValue* valueNormalized) const override;
  ParamValue toPlain(ParamValue valueNormalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

private:
  std::vector<std::string> mStrings;
};
}  // namespace Vst
}  // namespace Steinberg
