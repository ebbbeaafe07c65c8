/*
 * Keeps at most one row span per column, so two separate spans added to a column widen it to cover
 * both and the gap between them. BuildRects walks the columns from left to right and keeps growing
 * one rectangle while the pixels it would redraw needlessly stay within a cost.
 */
#include "graphics/IDamageMap.h"

#include <algorithm>

void IDamageMap::Reset(int width, int height)
{
  // Negative sizes become 0, giving a map that ignores every add.
  mWidth = width > 0 ? width : 0;
  mHeight = height > 0 ? height : 0;
  mTop.assign((size_t) mWidth, 0);
  mBottom.assign((size_t) mWidth, 0);
  mEmpty = true;
}

void IDamageMap::Clear()
{
  if (mEmpty) return;
  std::fill(mTop.begin(), mTop.end(), 0);
  std::fill(mBottom.begin(), mBottom.end(), 0);
  mEmpty = true;
}

void IDamageMap::AddColumn(int x, int top, int bottom)
{
  if (x < 0 || x >= mWidth) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, mHeight);
  if (top >= bottom) return;
  int& t = mTop[(size_t) x];
  int& b = mBottom[(size_t) x];
  // top >= bottom marks an empty column, so the new span replaces it instead of being unioned with
  // stale bounds.
  if (t >= b)
  {
    t = top;
    b = bottom;
  }
  else
  {
    t = std::min(t, top);
    b = std::max(b, bottom);
  }
  mEmpty = false;
}

void IDamageMap::AddRect(const IRECT& r)
{
  const int l = std::max(r.L, 0), rr = std::min(r.R, mWidth);
  for (int x = l; x < rr; ++x) AddColumn(x, r.T, r.B);
}

void IDamageMap::BuildRects(const IRECT& clip, int rectCost, std::vector<IRECT>* rects) const
{
  rects->clear();
  if (mEmpty) return;
  const int l = std::max(clip.L, 0), r = std::min(clip.R, mWidth);
  IRECT cur;
  bool open = false;
  for (int x = l; x < r; ++x)
  {
    const int t = std::max(mTop[(size_t) x], clip.T), b = std::min(mBottom[(size_t) x], clip.B);
    if (t >= b)
    {
      if (open) rects->push_back(cur);
      open = false;
      continue;
    }
    if (open)
    {
      // Example: cur spans columns 10..11 over rows 0..10 (20 pixels). Column 12 with rows 0..100
      // gives a merged rectangle of 3 x 100 = 300 pixels, an extra of 300 - 20 - 100 = 180, so it
      // joins when the cost is 512.
      const IRECT merged(cur.L, std::min(cur.T, t), x + 1, std::max(cur.B, b));
      const long long mergedArea = (long long) merged.W() * merged.H();
      // Pixels the wider rectangle redraws beyond cur and this column.
      if (mergedArea - (long long) cur.W() * cur.H() - (b - t) <= rectCost)
      {
        cur = merged;
        continue;
      }
      rects->push_back(cur);
    }
    cur = IRECT(x, t, x + 1, b);
    open = true;
  }
  if (open) rects->push_back(cur);
}
