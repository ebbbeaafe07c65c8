/*
 * Sizes the view and builds owned subviews from descriptions: the text between the leading '!' and
 * an optional '[' names a registered view class, and the new view gets the given rectangle.
 */
#include "platform/rtas/CNoResourceView.h"

#include <cstring>
#include <string>

void CNoResourceView::SetSize(int width, int height)
{
  mWidth = width;
  mHeight = height;
  // Only bottom and right come from the size; both are narrowed to int16_t.
  Rect r;
  r.bottom = (int16_t) height;
  r.right = (int16_t) width;
  SetRect(r);
}

CPlugInView* CNoResourceView::AddView(const char* description, int left, int top, int right, int bottom)
{
  if (!description || description[0] != '!') return nullptr;
  // Example: "!Knob[(3)]" and "!Knob" both give the name "Knob"; the bracketed arguments are not
  // read here.
  const char* end = std::strchr(description, '[');
  const std::string name = end ? std::string(description + 1, end) : std::string(description + 1);
  std::unique_ptr<CPlugInView> view(CPlugInView::CreateOfClass(name));
  // An unknown class or a creator returning null adds nothing.
  if (!view) return nullptr;
  Rect r;
  r.top = (int16_t) top;
  r.left = (int16_t) left;
  r.bottom = (int16_t) bottom;
  r.right = (int16_t) right;
  view->SetRect(r);
  mSubviews.push_back(std::move(view));
  return mSubviews.back().get();
}
