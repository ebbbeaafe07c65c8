/*
 * Links the host's editor object to the instance's IGraphics. FindGraphics must run first; until
 * it finds an editor, the size and attach calls do nothing and report success. Attaching records
 * the host container on the editor, and a failed open or a detach clears it again.
 */
#include "adapters/aax/AAX_CEffectGUI_IPLUG.h"

#include "adapters/aax/IPlugAAX.h"
#include "graphics/IGraphics.h"
#include "platform/aax/AAX_IViewContainer.h"
#ifdef _WIN32
#include "graphics/win/IGraphicsWin.h"
#endif

AAX_Result AAX_CEffectGUI_IPLUG::GetEditorSize(AAX_Point* size) const
{
  // Without an editor the size stays as the host passed it.
  if (mGraphics && size)
  {
    size->vert = (float) mGraphics->Height();
    size->horz = (float) mGraphics->Width();
  }
  return AAX_SUCCESS;
}

void AAX_CEffectGUI_IPLUG::FindGraphics()
{
  IPlugAAX* plug = dynamic_cast<IPlugAAX*>(GetEffectParameters());
  // Null when the parameters object is no IPlugAAX or its GUI is no IGraphics.
  mGraphics = plug ? dynamic_cast<IGraphics*>(plug->GetGUI()) : nullptr;
#ifdef _WIN32
  // In the host's frame the Alt key is read as it is at the click.
  if (auto* win = dynamic_cast<IGraphicsWin*>(mGraphics)) win->SetAsyncAltKey(true);
#endif
}

AAX_Result AAX_CEffectGUI_IPLUG::AttachToViewContainer()
{
  AAX_IViewContainer* container = GetViewContainer();
  void* window = container ? container->GetPtr() : nullptr;
  if (!window || !mGraphics) return AAX_SUCCESS;
  // Set before opening, so an open that asks for a resize already reaches the host's frame.
  mGraphics->mHostViewContainer = container;
  void* opened = nullptr;
  try
  {
    opened = mGraphics->OpenWindow(window);
  }
  catch (...)
  {
    // reported below as a window that did not open
  }
  if (opened) return AAX_SUCCESS;
  // Cleared on failure, so later resize requests go nowhere.
  mGraphics->mHostViewContainer = nullptr;
  return AAX_ERROR_NULL_OBJECT;
}

void AAX_CEffectGUI_IPLUG::DetachFromViewContainer()
{
  if (!mGraphics) return;
  mGraphics->CloseWindow();
  // After closing, RequestEditorResize no longer resizes the host's frame.
  mGraphics->mHostViewContainer = nullptr;
}
