/*
 * Stores the owned parameters in insertion order. Lookup by index checks bounds, and lookup by ID
 * scans in order and returns the first match, so a later parameter with the same ID is never
 * found.
 */
#include "platform/vst3/ParameterContainer.h"

namespace Steinberg
{
namespace Vst
{
Parameter* ParameterContainer::addParameter(Parameter* parameter)
{
  if (parameter) mParams.emplace_back(parameter);
  return parameter;
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
  return (index >= 0 && index < getParameterCount()) ? mParams[(size_t) index].get() : nullptr;
}

Parameter* ParameterContainer::getParameter(ParamID id) const
{
  for (const std::unique_ptr<Parameter>& p : mParams)
    if (p->getInfo().id == id) return p.get();
  return nullptr;
}
}  // namespace Vst
}  // namespace Steinberg
