#pragma once
// The AAX editor object of one instance: borrows the instance's editor
// (IGraphics), reports its size and opens and closes it in the host's frame.
#include "platform/aax/AAX_CEffectGUI.h"

class IGraphics;

class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI
{
public:
  AAX_Result GetEditorSize(AAX_Point* size) const override;
  // Finds the editor of the instance behind the effect parameters object.
  void FindGraphics() override;
  // Without a native window or an editor nothing opens and nothing is
  // reported; an editor window that does not open is AAX_ERROR_NULL_OBJECT.
  AAX_Result AttachToViewContainer() override;
  void DetachFromViewContainer() override;

  IGraphics* mGraphics = nullptr;  // the instance's; not owned
};
