/*
 * Implements the editor's platform layer with no window: drawing goes to the back buffer, and
 * PumpFrame stands in for the redraw timer. Each platform request is appended to a public record
 * vector for a test to inspect. Menu answers come from a queue that each CreateIPopupMenu call
 * consumes one entry of, and message boxes return a single settable reply. Bitmaps are looked up
 * in EmbeddedResources by id.
 */
#include "graphics/headless/IGraphicsHeadless.h"

#include "graphics/headless/EmbeddedResources.h"
#include "platform/lice/LICE_PNGBitmap.h"
#include "platform/lice/lice.h"

IGraphicsHeadless::IGraphicsHeadless(IPlugBase* plug, int width, int height, int fps)
  : IGraphics(plug, width, height, fps)
{
}

bool IGraphicsHeadless::PumpFrame(IRECT* drawn)
{
  IRECT area;
  // IsDirty both tests for dirty controls and fills area with their united rectangle.
  if (!IsDirty(&area)) return false;
  Draw(&area);
  if (drawn) *drawn = area;
  return true;
}

bool IGraphicsHeadless::WritePNG(const char* path) const
{
  return LICE_WritePNG(path, GetDrawBitmap());
}

bool IGraphicsHeadless::CopyToScreen(IRECT* area)
{
  // A null area is recorded as a default IRECT so each call still leaves one entry.
  mCopies.push_back(area ? *area : IRECT());
  return true;
}

int IGraphicsHeadless::ShowMessage(const char* text, const char* caption, int type)
{
  mMessageCalls.push_back(MessageCall { text ? text : "", caption ? caption : "", type });
  // Every message box gets the same scripted reply, 0 unless SetMessageReply was called.
  return mMessageReply;
}

IPopupMenu* IGraphicsHeadless::CreateIPopupMenu(IPopupMenu* menu, IRECT* area)
{
  if (!menu) return nullptr;
  MenuCall call;
  // Only top-level items are recorded; submenus are not walked.
  for (int i = 0; i < menu->GetNItems(); ++i)
  {
    call.items.push_back(menu->GetItem(i)->GetText());
    call.flags.push_back(menu->GetItem(i)->GetFlags());
  }
  if (area) call.area = *area;
  mMenuCalls.push_back(call);

  // A queued choice is consumed even when it turns out out of range; for example, queueing 2 for a
  // three-item menu chooses the third item, while queueing 5 returns null and the queue moves on.
  int choice = -1;
  if (!mMenuChoices.empty())
  {
    choice = mMenuChoices.front();
    mMenuChoices.pop_front();
  }
  if (choice < 0 || choice >= menu->GetNItems()) return nullptr;
  menu->SetChosenItemIdx(choice);
  return menu;
}

void IGraphicsHeadless::CreateTextEntry(IControl* control, IText* /*text*/, IRECT* area,
                                        const char* initialText, IParam* param)
{
  TextEntryCall call;
  call.control = control;
  if (area) call.area = *area;
  call.initialText = initialText ? initialText : "";
  call.param = param;
  mTextEntryCalls.push_back(call);
}

bool IGraphicsHeadless::OpenURL(const char* url, const char*, const char*, const char*)
{
  mOpenedURLs.push_back(url ? url : "");
  // The URL is recorded, but the call reports that nothing was opened.
  return false;
}

void* IGraphicsHeadless::OpenWindow(void* parentWindow)
{
  mOpenParents.push_back(parentWindow);
  mWindowOpen = true;
  // The address of a member serves as a stable non-null window handle, the same one GetWindow
  // returns while open.
  return &mWindowToken;
}

bool IGraphicsHeadless::GetClipboardText(WDL_String* text)
{
  if (text) text->Set("");
  return false;
}

LICE_IBitmap* IGraphicsHeadless::LoadBitmapResource(int id, const char* /*fileName*/)
{
  const unsigned char* data = nullptr;
  size_t size = 0;
  // The size has to fit in an int for the decoder call, so anything above the int range is
  // refused.
  if (!EmbeddedResources::Find(id, &data, &size) || size > 0x7fffffff) return nullptr;
  // Decoded on first draw: an instance that never shows its editor never pays for it.
  return LICE_PNGBitmap::FromMemory(data, (int) size);
}
