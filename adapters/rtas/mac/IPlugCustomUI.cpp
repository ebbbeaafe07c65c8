/*
 * Hosts the effect's editor inside a window the host supplies. The plug and graphics come from the
 * process at construction. Open attaches the editor and redraws it, and Close detaches it only
 * while it is open. GetRect reports the editor's size with its origin at 0,0.
 */
#include "adapters/rtas/mac/IPlugCustomUI.h"
#include "adapters/rtas/IPlugProcess.h"
#include "adapters/rtas/IPlugRTAS.h"
#include "graphics/IGraphics.h"

IPlugCustomUI::IPlugCustomUI(IPlugProcess* process) : mProcess(process)
{
  mParentWnd = nullptr;
  mPlug = process ? process->GetPlug() : nullptr;
  mGraphics = process ? process->GetGraphics() : nullptr;
}

IPlugCustomUI::~IPlugCustomUI() { mGraphics = nullptr; }

bool IPlugCustomUI::Open(void* window, int16_t offsetX, int16_t offsetY)
{
  mParentWnd = window;
  if (mGraphics)
  {
    mGraphics->OpenWindow(window, nullptr, offsetX, offsetY);
    // Every control is marked dirty so the whole editor draws in the new window, and the effect is
    // told the editor is open only after that.
    mGraphics->SetAllControlsDirty();
    if (mPlug) mPlug->OnEditorOpened();
  }
  return true;
}

bool IPlugCustomUI::Close()
{
  if (mParentWnd && mGraphics)
  {
    mGraphics->CloseWindow();
    // The window is cleared, so a second Close does nothing.
    mParentWnd = nullptr;
  }
  return true;
}

void IPlugCustomUI::Draw(int16_t, int16_t, int16_t, int16_t)
{
  if (mGraphics) mGraphics->SetAllControlsDirty();
}

void IPlugCustomUI::GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom)
{
  if (!mGraphics) return;
  if (left) *left = 0;
  if (top) *top = 0;
  if (right) *right = (int16_t) mGraphics->Width();
  if (bottom) *bottom = (int16_t) mGraphics->Height();
}

void IPlugCustomUI::ChooseControl(int16_t, int16_t, int32_t* index)
{
  // The answer is always control 0, whatever the point.
  if (index) *index = 0;
}
