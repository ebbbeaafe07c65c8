#pragma once
// The plug-in's process group: manufacturer and product, and one real-time
// effect type per channel-I/O pair of the effect, whose inputs beyond the
// first leave one for the side-chain the host supplies separately.
#include "platform/rtas/CEffectGroup.h"

class CProcess;

class IPlugGroup : public CEffectGroup
{
public:
  IPlugGroup();
  // The library's initialisation, then the view class "IPlugDigiView".
  void Initialize() override;
  void CreateEffectTypes() override;
};

// The library's stem-format code of a channel count: 1..8 channels give
// 0, 1, 2, 3, 5, 6, 8, 12; any other count -1.
int RTASStemFormat(int channels);
// The library's category value of a category name; 8192 for an unknown name.
int RTASEffectCategory(const char* name);
// The process creator of every effect type: a new real-time process for the
// plug-in, null when it cannot be made.
CProcess* CreateRTASProcess();
