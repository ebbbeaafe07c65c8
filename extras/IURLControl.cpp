/*
 * A click area that draws nothing itself and hands its stored address, then a backup address, to
 * the editor's OpenURL.
 */
#include "extras/IURLControl.h"

#include <cstdio>

#include "framework/IPlugBase.h"
#include "graphics/IGraphics.h"

IURLControl::IURLControl(IPlugBase* plug, IRECT rect, const char* url, const char* backupURL,
                         const char* messageTitle)
  : IControl(plug, rect, -1, IChannelBlend(kBlendAlpha, 1.0f))
{
  // Copies are cut to 255 and 1023 characters and are always terminated; null becomes empty.
  std::snprintf(mURL, sizeof(mURL), "%s", url ? url : "");
  std::snprintf(mBackupURL, sizeof(mBackupURL), "%s", backupURL ? backupURL : "");
  std::snprintf(mMessageTitle, sizeof(mMessageTitle), "%s", messageTitle ? messageTitle : "");
}

void IURLControl::OnMouseDown(int /*x*/, int /*y*/, IMouseState* /*mouse*/)
{
  IGraphics* g = mPlug ? static_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
  if (!g) return;
  // An empty main address goes straight to the backup.
  bool opened = mURL[0] && g->OpenURL(mURL, mMessageTitle, nullptr, nullptr);
  if (!opened && mBackupURL[0]) g->OpenURL(mBackupURL, mMessageTitle, nullptr, nullptr);
}

bool IURLControl::Draw(IGraphics* /*g*/)
{
  return true;
}
