/*
 * Host frame that accepts every resize and records each requesting view and rectangle.
 */
#pragma once
// The host's frame around a view: records resize requests.
#include <vector>

#include "platform/vst3/IPlugFrame.h"
#include "tests/hosts/vst3/HostObject.h"

class RecordingFrame : public HostObject<Steinberg::IPlugFrame>
{
public:
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override
  {
    mViews.push_back(view);
    // A null size still succeeds but adds no rect, so mViews can outnumber mRects.
    if (newSize) mRects.push_back(*newSize);
    return Steinberg::kResultOk;
  }

  std::vector<Steinberg::IPlugView*> mViews;
  std::vector<Steinberg::ViewRect> mRects;
};
