#pragma once
// A bitmap shown only while the value is on; while off it draws nothing and
// takes clicks in another rectangle.
#include "graphics/IBitmapControl.h"

class IOnStateBitmapControl : public IBitmapControl
{
public:
  IOnStateBitmapControl(IPlugBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, BlendMode mode,
                        IRECT offTargetRect);

  bool Draw(IGraphics* g) override;

  IRECT mOffTargetRect;
};
