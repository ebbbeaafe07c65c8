/*
 * A button that opens a file dialog when clicked and keeps the returned path in mFile. A small
 * idle, choosing, chosen state lets Draw show the bitmap only while the dialog is up and makes
 * IsDirty report true once after it returns.
 */
#include "extras/IFileChooserControl.h"

#include "framework/IPlugBase.h"
#include "graphics/IGraphics.h"

IFileChooserControl::IFileChooserControl(IPlugBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, int fileAction,
                                         const char* dir, const char* extensions)
  : IControl(plug, rect, paramIdx, IChannelBlend(kBlendAlpha, 1.0f)), mDir(dir), mExtensions(extensions),
    mFileAction(fileAction)
{
  if (bitmap) mBitmap = *bitmap;
}

void IFileChooserControl::OnMouseDown(int /*x*/, int /*y*/, IMouseState* /*mouse*/)
{
  IGraphics* g = mPlug ? static_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
  if (!g) return;
  mState = kChoosing;
  // Marks the control for redraw so the bitmap can show while the dialog is open.
  SetDirty(false);
  g->AskForFile(&mFile, mFileAction, &mDir, mExtensions.Get());
  // This flips the value on every click. A value of 0 becomes 1, and any value above 0 becomes 0.
  mValue = mValue + 1.0 > 1.0 ? 0.0 : mValue + 1.0;
  mState = kChosen;
  SetDirty(true);
}

bool IFileChooserControl::Draw(IGraphics* g)
{
  if (mState == kChoosing) g->DrawBitmap(&mBitmap, &mRect, 0, 0, nullptr);
  return true;
}

bool IFileChooserControl::IsDirty()
{
  if (mDirty) return true;
  // The chosen state is consumed here: the first poll after a choice returns true and resets to
  // idle, so later polls rely on mDirty alone.
  if (mState == kChosen)
  {
    mState = kIdle;
    return true;
  }
  return false;
}

void IFileChooserControl::GetLastSelectedFile(WDL_String* out) const
{
  if (out) out->Set(mFile.Get());
}

void IFileChooserControl::SetLastSelectedFile(const char* file)
{
  // A null file clears the stored path.
  mFile.Set(file ? file : "");
}
