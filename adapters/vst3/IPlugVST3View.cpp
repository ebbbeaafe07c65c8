#include "adapters/vst3/IPlugVST3View.h"

#include "adapters/vst3/IPlugVST3.h"

using namespace Steinberg;

IPlugVST3View::IPlugVST3View(IPlugVST3* plug) : mPlug(plug)
{
  if (mPlug) mPlug->addRef();
}

IPlugVST3View::~IPlugVST3View()
{
  if (mPlug)
  {
    mPlug->RemoveView(this);
    mPlug->release();
  }
}

tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
  if (!newSize) return kResultOk;
  mRect = *newSize;
  if (mResizeRequested && mPlug)
  {
    mPlug->OnEditorResized();
    mResizeRequested = false;
  }
  return kResultOk;
}
