#pragma once
// The effect of an RTAS module, created by its process. Defined where the
// effect is compiled on the RTAS adapter (RTASEffectFactory.cpp, built into
// each module, with the library's CreateProcessGroup); null when it cannot
// be created.
#include <cstdint>

class IPlugRTAS;

IPlugRTAS* CreateRTASEffect();

// The effect's fixed description, which the group publishes before any
// effect exists.
struct RTASEffectDescription
{
  const char* mChannelIO;  // "1-1 2-1 ..."
  const char* mEffectName;
  const char* mMfrName;
  uint32_t mUniqueID;
  uint32_t mMfrID;
};
const RTASEffectDescription& GetRTASEffectDescription();
