#pragma once
// A view built without a resource file: a size and subviews made from
// descriptions "!ClassName[(arguments)]", which it owns.
#include <memory>
#include <vector>

#include "platform/rtas/CPlugInView.h"

class CNoResourceView : public CPlugInView
{
public:
  void SetSize(int width, int height);
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  // Makes the subview the description names, covering (left, top) to (right,
  // bottom); null when the description names no registered class.
  CPlugInView* AddView(const char* description, int left, int top, int right, int bottom);
  int NumSubviews() const { return (int) mSubviews.size(); }
  CPlugInView* GetSubview(int i) const { return mSubviews[(size_t) i].get(); }

private:
  int mWidth = 0, mHeight = 0;
  std::vector<std::unique_ptr<CPlugInView>> mSubviews;
};
