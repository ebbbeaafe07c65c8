#pragma once
// A click asks for a file; the bitmap shows while the dialog is open, and the
// value steps between 0 and 1 once a file was asked for.
#include "graphics/IBitmap.h"
#include "graphics/IControl.h"
#include "platform/wdl/wdlstring.h"

class IFileChooserControl : public IControl
{
public:
  enum State
  {
    kIdle = 0,
    kChoosing = 1,
    kChosen = 2,
  };

  IFileChooserControl(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, int fileAction,
                      const char* dir = "", const char* extensions = "");

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  bool Draw(IGraphics* g) override;
  // Also true once after a choice.
  bool IsDirty() override;

  void GetLastSelectedFile(WDL_String* out) const;
  void SetLastSelectedFile(const char* file);

  IBitmap mBitmap;
  WDL_String mDir, mFile, mExtensions;
  int mFileAction = 0;
  int mState = kIdle;
};
