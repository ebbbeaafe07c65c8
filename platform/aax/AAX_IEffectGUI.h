#pragma once
// The host's interface to an effect's editor object (creation procedure 1
// gives it).
#include "platform/aax/AAX.h"

class AAX_IEffectParameters;
class AAX_IViewContainer;

class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;
  // The instance this editor belongs to.
  virtual AAX_Result Initialize(AAX_IEffectParameters* effect) = 0;
  virtual AAX_Result Uninitialize() = 0;
  // Sets (opens the editor in) or clears (closes it) the host's frame.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
};
