#pragma once
// The controller's host parameters in publishing order; owns them.
#include <memory>
#include <vector>

#include "platform/vst3/Parameter.h"

namespace Steinberg
{
namespace Vst
{
class ParameterContainer
{
public:
  // Takes ownership; returns the parameter.
  Parameter* addParameter(Parameter* parameter);
  int32 getParameterCount() const { return (int32) mParams.size(); }
  Parameter* getParameterByIndex(int32 index) const;
  // Null for an ID that no parameter has.
  Parameter* getParameter(ParamID id) const;
  void removeAll() { mParams.clear(); }

private:
  std::vector<std::unique_ptr<Parameter>> mParams;
};
}  // namespace Vst
}  // namespace Steinberg
