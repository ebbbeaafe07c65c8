/*
 * Drives the editor's lifecycle. Initialize stores the instance and builds the contents,
 * SetViewContainer swaps frames through the detach and attach hooks, and Uninitialize closes any
 * frame before dropping the instance.
 */
#include "platform/aax/AAX_CEffectGUI.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effect)
{
  mEffectParameters = effect;
  FindGraphics();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  SetViewContainer(nullptr);
  mEffectParameters = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
  // The old frame is detached before a new one is taken, so the hooks never deal with two frames
  // at once.
  if (mViewContainer)
  {
    DetachFromViewContainer();
    mViewContainer = nullptr;
  }
  if (!container) return AAX_SUCCESS;
  // The frame is kept even when attaching fails.
  mViewContainer = container;
  return AttachToViewContainer();
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* size) const
{
  if (!size) return AAX_ERROR_NULL_OBJECT;
  return GetEditorSize(size);
}

// Leaves size untouched and reports success, so the host reads whatever its AAX_Point held (zeros
// by default).
AAX_Result AAX_CEffectGUI::GetEditorSize(AAX_Point*) const
{
  return AAX_SUCCESS;
}
