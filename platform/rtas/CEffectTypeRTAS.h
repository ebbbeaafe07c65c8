#pragma once
// An effect type whose processes run in real time (RTAS).
#include "platform/rtas/CEffectType.h"

class CEffectTypeRTAS : public CEffectType
{
public:
  using CEffectType::CEffectType;
};
