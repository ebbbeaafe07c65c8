#include "adapters/rtas/RTASEffectFactory.h"

#include <new>

#include "adapters/rtas/IPlugGroup.h"
#include "effect/CreateEffect.h"
#include "effect/DravoltOrvandel.h"

IPlugRTAS* CreateRTASEffect()
{
  try
  {
    return CreateEffect(IPlugInstanceInfo());
  }
  catch (...)
  {
    return nullptr;
  }
}

const RTASEffectDescription& GetRTASEffectDescription()
{
  static const RTASEffectDescription description = {
    DravoltOrvandel::kChannelIO, DravoltOrvandel::kEffectName, DravoltOrvandel::kMfrName,
    (uint32_t) DravoltOrvandel::kUniqueID, (uint32_t) DravoltOrvandel::kMfrID,
  };
  return description;
}

// The library's group-creation hook, here so that the module's link takes
// the group from the adapter library.
CEffectGroup* CreateProcessGroup()
{
  return new (std::nothrow) IPlugGroup;
}
