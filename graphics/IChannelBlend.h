#pragma once
// How a control's images and lines are composited into the back buffer.
#include "graphics/RelaxedAtomic.h"

enum BlendMode
{
  kBlendAlpha = 0,  // composite with the source's alpha
  kBlendCopy = 1,   // copy, ignoring the source's alpha
  kBlendAdd = 2,    // add, weighted by the source's alpha
  kBlendDodge = 3,  // colour dodge, weighted by the source's alpha
};

struct IChannelBlend
{
  int mMode = kBlendAlpha;
  RelaxedAtomic<float> mOpacity { 1.0f };  // 0..1; greying and hiding may come from the audio thread

  IChannelBlend(int mode = kBlendAlpha, float opacity = 1.0f) : mMode(mode), mOpacity(opacity) {}
};
