#pragma once
// The Mac editor host of an RTAS process: opens the instance's editor in
// Carbon mode inside the window of the port the host gives, and closes it
// when the host takes the port away. It keeps no window of its own.
#include <cstdint>
#include "adapters/rtas/EditorInterface.h"

class IGraphics;
class IPlugBase;
class IPlugProcess;

class IPlugCustomUI : public EditorInterface
{
public:
  explicit IPlugCustomUI(IPlugProcess* process);
  ~IPlugCustomUI() override;
  IPlugCustomUI(const IPlugCustomUI&) = delete;
  IPlugCustomUI& operator=(const IPlugCustomUI&) = delete;

  // Opens the editor in window (a Carbon WindowRef) at the offset; true also
  // without an editor object.
  bool Open(void* window, int16_t offsetX, int16_t offsetY) override;
  // Closes an open editor; always true.
  bool Close() override;
  // Everything is redrawn on the next tick; the area is not used.
  void Draw(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
  void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) override;
  void SetControlHighlight(int32_t, int16_t, int16_t) override {}
  void ChooseControl(int16_t x, int16_t y, int32_t* index) override;

  void* GetParentWindow() const { return mParentWnd; }

private:
  IPlugProcess* mProcess = nullptr;  // not owned
  void* mParentWnd = nullptr;        // the window the editor is open in
  IPlugBase* mPlug = nullptr;        // not owned
  IGraphics* mGraphics = nullptr;    // not owned
};
