#pragma once
// Where a parameter's touch, value and release requests go: the host's
// automation system.
#include "platform/aax/AAX.h"

class AAX_IAutomationDelegate
{
public:
  virtual ~AAX_IAutomationDelegate() = default;
  virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
};
