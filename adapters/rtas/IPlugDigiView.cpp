/*
 * Passes the host's redraws to the attached editor, and creates its views without throwing.
 */
#include "adapters/rtas/IPlugDigiView.h"

#include <new>

// Reorders the arguments to left, top, right, bottom.
void IPlugDigiView::DrawEditor(int16_t top, int16_t left, int16_t bottom, int16_t right)
{
  if (mEditor) mEditor->Draw(left, top, right, bottom);
}

CPlugInView* IPlugDigiView::Create()
{
  return new (std::nothrow) IPlugDigiView;
}
