/*
 * Gives the host an editor view for one IPlugVST3, opening the framework's IGraphics editor inside
 * an HWND parent. Each view holds a reference on the plug for its lifetime and takes itself out of
 * mViews when destroyed. attached opens the window only when no other view in mViews is attached;
 * Detach closes it from removed or the destructor.
 */
#include "adapters/vst3/IPlugVST3View.h"

#include <cstring>

#include "adapters/vst3/IPlugVST3.h"
#include "graphics/IGraphics.h"

using namespace Steinberg;

namespace
{
constexpr const char* kPlatformTypeHWND = "HWND";

bool IsHWND(FIDString type)
{
  return type && std::strcmp(type, kPlatformTypeHWND) == 0;
}
}  // namespace

IPlugVST3View::IPlugVST3View(IPlugVST3* plug) : mPlug(plug)
{
  // The reference keeps the plug alive until the destructor has called RemoveView.
  if (mPlug) mPlug->addRef();
}

IPlugVST3View::~IPlugVST3View()
{
  // A host that releases without removed still gets its window closed.
  Detach();
  if (mPlug)
  {
    mPlug->RemoveView(this);
    mPlug->release();
  }
}

IGraphics* IPlugVST3View::Editor() const
{
  // Null without a plug or an IGraphics GUI, so every host call below refuses.
  return mPlug ? dynamic_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
}

tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
  if (!Editor()) return kResultFalse;
  return IsHWND(type) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type)
{
  IGraphics* editor = Editor();
  if (!editor || !parent || !IsHWND(type) || mAttached) return kResultFalse;
  // The instance's one editor window belongs to one view at a time.
  for (int i = 0; i < mPlug->mViews.GetSize(); ++i)
    if (mPlug->mViews.Get(i)->IsAttached()) return kResultFalse;
  if (!editor->OpenWindow(parent)) return kResultFalse;
  mAttached = true;
  mPlug->OnEditorOpened();
  return kResultOk;
}

void IPlugVST3View::Detach()
{
  if (!mAttached) return;
  // Cleared first, so the destructor's later Detach does nothing.
  mAttached = false;
  IGraphics* editor = Editor();
  if (!editor) return;
  mPlug->OnEditorClosed();
  editor->CloseWindow();
}

tresult PLUGIN_API IPlugVST3View::removed()
{
  Detach();
  return CPluginView::removed();
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size)
{
  IGraphics* editor = Editor();
  if (!editor) return kResultFalse;
  if (!size) return kInvalidArgument;
  *size = ViewRect { 0, 0, editor->Width(), editor->Height() };
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
  if (!newSize) return kResultOk;
  mRect = *newSize;
  // Only a requested resize is reported, and only once.
  if (mResizeRequested && mPlug)
  {
    mPlug->OnEditorResized();
    mResizeRequested = false;
  }
  return kResultOk;
}
