#pragma once
// A click area that opens a web address, or a backup address when the first
// cannot be opened.
#include "graphics/IControl.h"

class IURLControl : public IControl
{
public:
  // Texts are copied, cut to their fields.
  IURLControl(IPlugBase* plug, IRECT rect, const char* url, const char* backupURL = nullptr,
              const char* messageTitle = nullptr);

  void OnMouseDown(int x, int y, IMouseState* mouse) override;
  bool Draw(IGraphics* g) override;

  char mURL[256] = {};
  char mBackupURL[256] = {};
  char mMessageTitle[1024] = {};
};
