#include "adapters/rtas/RTASEffectFactory.h"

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
