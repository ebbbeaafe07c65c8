/*
 * Lays out equal buttons across the control's rectangle, turns a click on button i into a value
 * from 0 to 1, and draws the button nearest the value as selected. The constructor fixes the
 * rectangles once; OnMouseDown and Draw only read them through ButtonRect.
 */
#include "extras/IRadioButtonsControl.h"

#include "graphics/IGraphics.h"

IRadioButtonsControl::IRadioButtonsControl(IPlugBase* plug, IRECT rect, int paramIdx, int nButtons, IBitmap* bitmap,
                                           KnobDirection direction, bool reverse)
  : IControl(plug, rect, paramIdx, IChannelBlend(kBlendAlpha, 1.0f))
{
  if (bitmap) mBitmap = *bitmap;
  const int n = nButtons > 0 ? nButtons : 0;
  const int w = mBitmap.FrameWidth(), h = mBitmap.FrameHeight();
  mButtonRects.Resize(n);
  const bool vertical = direction == kKnobVertical;
  const int size = vertical ? h : w;
  const int span = vertical ? rect.H() : rect.W();
  // Leftover space is shared between the gaps: height 100, frame height 20 and 3 buttons give (100
  // - 60) / 2 = 20, so the tops are T, T + 40 and T + 80.
  const int spacing = n > 1 ? (span - n * size) / (n - 1) : 0;
  for (int i = 0; i < n; ++i)
  {
    const int step = i * (size + spacing);
    IRECT& r = mButtonRects.Get()[i];
    if (vertical)
    {
      const int top = reverse ? rect.B - size - step : rect.T + step;
      r = IRECT(rect.L, top, rect.L + w, top + h);
    }
    else
    {
      const int left = reverse ? rect.R - size - step : rect.L + step;
      r = IRECT(left, rect.T, left + w, rect.T + h);
    }
  }
}

void IRadioButtonsControl::OnMouseDown(int x, int y, IMouseState* mouse)
{
  if (mouse && mouse->right)
  {
    PromptUserInput();
    return;
  }
  const int n = NButtons();
  for (int i = 0; i < n; ++i)
    if (ButtonRect(i).Contains(x, y))
    {
      // 3 buttons give 0, 0.5 and 1; a single button gives 0.
      mValue = n > 1 ? (double) i / (n - 1) : 0.0;
      break;
    }
  SetDirty(true);
}

bool IRadioButtonsControl::Draw(IGraphics* g)
{
  const int n = NButtons();
  if (n == 0) return true;
  double k = mValue * (n - 1) + 0.5;
  if (!(k >= 0.0)) k = 0.0;  // NaN too
  // Rounds to the nearest button: 3 buttons at value 0.4 give 1.3, so button 1; values above 1
  // stop at the last button.
  const int selected = k >= n - 1 ? n - 1 : (int) k;
  for (int i = 0; i < n; ++i)
  {
    IRECT r = ButtonRect(i);
    g->DrawBitmapFrame(&mBitmap, &r, i == selected ? 2 : 1, &mBlend);
  }
  return true;
}
