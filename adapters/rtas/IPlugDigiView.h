#pragma once
// The library view through which the host draws the editor: hands the
// host's redraws to the editor host.
#include "adapters/rtas/EditorInterface.h"
#include "platform/rtas/CCustomView.h"

class IPlugDigiView : public CCustomView
{
public:
  void DrawEditor(int16_t top, int16_t left, int16_t bottom, int16_t right) override;
  virtual void SetEditor(EditorInterface* editor) { mEditor = editor; }
  EditorInterface* GetEditor() const { return mEditor; }

  // The view-class creation function the group registers; null without memory.
  static CPlugInView* Create();

private:
  EditorInterface* mEditor = nullptr;  // not owned
};
