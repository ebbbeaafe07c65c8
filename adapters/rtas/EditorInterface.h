#pragma once
// The editor host of an RTAS process: opens the editor in the host's
// window, closes it, redraws it and reports its rectangle.
#include <cstdint>

class EditorInterface
{
public:
  virtual ~EditorInterface() = default;
  // Opens the editor in the host window (a native handle); x and y are the
  // offset inside it where the platform uses one.
  virtual bool Open(void* hostWindow, int16_t x, int16_t y) = 0;
  virtual bool Close() = 0;
  virtual void Draw(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
  virtual void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) = 0;
  virtual void Reserved5(void*, void*, void*, void*) {}
  virtual void SetControlHighlight(int32_t index, int16_t on, int16_t color) = 0;
  virtual void ChooseControl(int16_t x, int16_t y, int32_t* index) = 0;
};
