#pragma once
// The pixels a redraw must renew, kept as one row span per column of the
// editor, and turned into a few rectangles that cover them. Controls add
// what their drawing changed; the editor redraws only the rectangles.
#include <vector>
#include "framework/IPlugStructs.h"

class IDamageMap
{
public:
  // Sizes the map for an editor of width x height pixels and empties it.
  void Reset(int width, int height);
  void Clear();
  bool IsEmpty() const { return mEmpty; }

  // Rows top..bottom - 1 of column x; clipped to the editor.
  void AddColumn(int x, int top, int bottom);
  void AddRect(const IRECT& r);

  // Rectangles inside clip covering every added pixel of it. A column joins
  // its left neighbour's rectangle when that redraws at most rectCost pixels
  // more than a rectangle of its own would.
  void BuildRects(const IRECT& clip, int rectCost, std::vector<IRECT>* rects) const;

private:
  int mWidth = 0, mHeight = 0;
  std::vector<int> mTop, mBottom;  // per column; empty when top >= bottom
  bool mEmpty = true;
};
