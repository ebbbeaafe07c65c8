#pragma once
// The Windows editor host: a plain child window of class "IPlugLocal" at the
// bottom of the host's plug-in window, centred across it, with the
// instance's editor opened inside.
#include <windows.h>
#undef GetModuleHandle

#include "adapters/rtas/EditorInterface.h"

class IGraphics;
class IPlugRTAS;
class ProcessInterface;

class IPlugCustomUI : public EditorInterface
{
public:
  // Registers the window class; throws the Windows error code when that
  // fails for another reason than an existing class.
  explicit IPlugCustomUI(ProcessInterface* process);
  ~IPlugCustomUI() override;
  IPlugCustomUI(const IPlugCustomUI&) = delete;
  IPlugCustomUI& operator=(const IPlugCustomUI&) = delete;

  bool RegisterWindowClass();
  // Closes a child window still open, then opens a new one in hostWindow
  // (x and y are not used). False for a null window; throws the Windows
  // error code when the child window cannot be created.
  bool Open(void* hostWindow, int16_t x, int16_t y) override;
  // Closes the editor and destroys the child window; false without one.
  bool Close() override;
  void Draw(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
  void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) override;
  void SetControlHighlight(int32_t, int16_t, int16_t) override {}
  void ChooseControl(int16_t, int16_t, int32_t* index) override;

  HWND GetChildWindow() const { return mChildWnd; }
  HWND GetParentWindow() const { return mParentWnd; }
  ATOM GetClassAtom() const { return mClassAtom; }

private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  ProcessInterface* mProcess = nullptr;
  HINSTANCE mModuleHandle = nullptr;
  HWND mParentWnd = nullptr;
  HWND mChildWnd = nullptr;
  WNDCLASSEXA mWndClass {};
  ATOM mClassAtom = 0;
  int mEditorRect[4] = { 0, 0, 0, 0 };  // left, top, right, bottom
  IPlugRTAS* mPlug = nullptr;
  IGraphics* mGraphics = nullptr;
};
