#pragma once
// The editor without a window, for Linux tools and tests. Images come from
// the embedded resources; copies to the screen, messages, menus and text
// entries are recorded, and menus and messages answer what a test scripts.
// The other platform calls give neutral answers.
#include <deque>
#include <string>
#include <vector>
#include "graphics/IGraphics.h"

class IGraphicsHeadless : public IGraphics
{
public:
  struct MenuCall
  {
    std::vector<std::string> items;
    std::vector<int> flags;
    IRECT area;
  };

  struct TextEntryCall
  {
    IControl* control = nullptr;
    IRECT area;
    std::string initialText;
    IParam* param = nullptr;
  };

  struct MessageCall
  {
    std::string text, caption;
    int type = 0;
  };

  IGraphicsHeadless(IPlugBase* plug, int width, int height, int fps = 0);

  // ---- Frame pump and output
  // One redraw tick: when a control is dirty, draws the united dirty area
  // (returned in drawn when given). False when nothing was dirty.
  bool PumpFrame(IRECT* drawn = nullptr);
  // Writes the back buffer as a PNG file.
  bool WritePNG(const char* path) const;

  // ---- Scripting
  // Answers of the next CreateIPopupMenu calls: an item index, or -1 for
  // nothing chosen. With none queued nothing is chosen.
  void QueueMenuChoice(int itemIdx) { mMenuChoices.push_back(itemIdx); }
  void SetMessageReply(int reply) { mMessageReply = reply; }

  // ---- Platform operations
  bool CopyToScreen(IRECT* area) override;
  void CancelTextEntry() override {}
  const char* GetDrawingAPIName() override { return "Headless"; }
  int ShowMessage(const char* text, const char* caption, int type) override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* area) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* area, const char* initialText,
                       IParam* param) override;
  void GetHostFolder(WDL_String* path) override { path->Set(""); }
  void GetPluginFolder(WDL_String* path) override { path->Set(""); }
  void GetDesktopFolder(WDL_String* path) override { path->Set(""); }
  void GetAppDataFolder(WDL_String* path, bool) override { path->Set(""); }
  void GetUserDataFolder(WDL_String* path) override { path->Set(""); }
  void AskForFile(WDL_String* file, int, WDL_String*, const char*) override { file->Set(""); }
  bool AskForColor(IColor*, const char*) override { return false; }
  bool OpenURL(const char* url, const char*, const char*, const char*) override;
  void* OpenWindow(void* parentWindow) override;
  using IGraphics::OpenWindow;
  void CloseWindow() override { mWindowOpen = false; }
  void* GetWindow() override { return mWindowOpen ? &mWindowToken : nullptr; }
  bool GetClipboardText(WDL_String* text) override;
  void UpdateTooltips() override {}
  LICE_IBitmap* LoadBitmapResource(int id, const char* fileName) override;

  // ---- Record
  std::vector<IRECT> mCopies;
  std::vector<MenuCall> mMenuCalls;
  std::vector<TextEntryCall> mTextEntryCalls;
  std::vector<MessageCall> mMessageCalls;
  std::vector<std::string> mOpenedURLs;
  std::vector<void*> mOpenParents;

private:
  std::deque<int> mMenuChoices;
  int mMessageReply = 0;
  bool mWindowOpen = false;
  int mWindowToken = 0;
};
