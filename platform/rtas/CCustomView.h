#pragma once
// A view the plug-in draws itself: the library calls its draw hook with the
// view's rectangle whenever the host redraws the plug-in window.
#include "platform/rtas/CPlugInView.h"

class CCustomView : public CPlugInView
{
public:
  // The draw hook, given the rectangle as top, left, bottom, right.
  virtual void DrawEditor(int16_t top, int16_t left, int16_t bottom, int16_t right);
  // What the host's redraw does: the hook with the view's rectangle.
  void HostDraw();
};
