/*
 * HostDraw hands the view's rectangle to the draw hook, whose base version draws nothing.
 */
#include "platform/rtas/CCustomView.h"

void CCustomView::DrawEditor(int16_t, int16_t, int16_t, int16_t) {}

void CCustomView::HostDraw()
{
  const Rect& r = GetRect();
  DrawEditor(r.top, r.left, r.bottom, r.right);
}
