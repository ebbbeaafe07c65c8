#pragma once
// The parameters of one effect instance, owned and looked up by ID.
#include "platform/aax/AAX.h"
#include <vector>

class AAX_IAutomationDelegate;
class AAX_IParameter;

class AAX_CParameterManager
{
public:
  AAX_CParameterManager() = default;
  AAX_CParameterManager(const AAX_CParameterManager&) = delete;
  AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;
  ~AAX_CParameterManager();

  // Gives later and earlier parameters the host's automation.
  void Initialize(AAX_IAutomationDelegate* automation);
  // Takes ownership; a null parameter is refused.
  AAX_Result AddParameter(AAX_IParameter* param);
  int32_t NumParameters() const { return (int32_t) mParams.size(); }
  AAX_IParameter* GetParameter(int32_t index) const;
  // Null for an unknown or null ID.
  AAX_IParameter* GetParameterByID(AAX_CParamID id) const;
  void RemoveAllParameters();

private:
  std::vector<AAX_IParameter*> mParams;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};
