#pragma once
// A decoded image with its frame layout; the image belongs to the bitmap cache.
class LICE_IBitmap;

struct IBitmap
{
  LICE_IBitmap* mImage = nullptr;  // null: a missing image that draws nothing
  int mWidth = 0;                  // whole image
  int mHeight = 0;
  int mFrames = 1;                 // at least 1
  bool mHorizontalFrames = false;  // frames side by side, else stacked top to bottom

  IBitmap() = default;
  IBitmap(LICE_IBitmap* image, int w, int h, int frames = 1, bool horizontal = false)
    : mImage(image), mWidth(w), mHeight(h), mFrames(frames < 1 ? 1 : frames), mHorizontalFrames(horizontal) {}

  int FrameWidth() const { return mHorizontalFrames ? mWidth / mFrames : mWidth; }
  int FrameHeight() const { return mHorizontalFrames ? mHeight : mHeight / mFrames; }
};
