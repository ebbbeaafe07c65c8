#pragma once
// Marks the data packets of changed parameters for the next render call.
// Our plug-in registers no packets, so marking only records the ID.
#include <string>
#include <vector>
#include "platform/aax/AAX.h"

class AAX_CPacketDispatcher
{
public:
  AAX_Result SetDirty(AAX_CParamID id);
  // IDs marked since the last call, in order.
  std::vector<std::string> TakeDirty();

private:
  std::vector<std::string> mDirty;
};
