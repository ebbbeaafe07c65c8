#pragma once
// Base of a plug-in's editor object: keeps the instance and the host's frame
// and calls the derived class's hooks when the view contents are made and
// when the frame comes and goes.
#include "platform/aax/AAX_IEffectGUI.h"

class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
  AAX_CEffectGUI() = default;
  AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
  AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;
  ~AAX_CEffectGUI() override = default;

  // Keeps the instance, then FindGraphics.
  AAX_Result Initialize(AAX_IEffectParameters* effect) override;
  // Closes an open frame first.
  AAX_Result Uninitialize() override;
  // A frame: AttachToViewContainer (after detaching a previous one), whose
  // answer is the result; null: DetachFromViewContainer, then the frame is
  // forgotten (AAX_SUCCESS).
  AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
  AAX_Result GetViewSize(AAX_Point* size) const override;

  // ---- Hooks of the derived class
  // Makes the view contents.
  virtual void FindGraphics() {}
  // Opens the view contents in the frame: AAX_SUCCESS, or the failure that
  // kept them out of it.
  virtual AAX_Result AttachToViewContainer() { return AAX_SUCCESS; }
  virtual void DetachFromViewContainer() {}
  virtual AAX_Result GetEditorSize(AAX_Point* size) const;

  AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
  AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }

private:
  AAX_IEffectParameters* mEffectParameters = nullptr;
  AAX_IViewContainer* mViewContainer = nullptr;
};
