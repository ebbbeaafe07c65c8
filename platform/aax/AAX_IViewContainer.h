#pragma once
// The host's frame around a plug-in editor.
#include "platform/aax/AAX.h"

class AAX_IViewContainer
{
public:
  virtual ~AAX_IViewContainer() = default;
  // The native parent window (an HWND on Windows); null when there is none.
  virtual void* GetPtr() = 0;
  // Asks the host to resize the frame; the host may refuse.
  virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;
  // Modifier keys the host sees as held (its own bits).
  virtual AAX_Result GetModifiers(uint32_t* modifiers) = 0;
  // Offers a click on a parameter's control to the host (for its automation
  // shortcuts): AAX_SUCCESS when the host took it.
  virtual AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) = 0;
};
