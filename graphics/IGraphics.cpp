#include "graphics/IGraphics.h"

#include <cassert>
#include <cmath>
#include "framework/IPlugBase.h"
#include "graphics/BitmapCache.h"
#include "graphics/FontCache.h"
#include "graphics/IBitmapControl.h"
#include "platform/lice/lice.h"

namespace {

constexpr float kMaxCoord = 1.0e7f;

// Float coordinate truncated toward zero; false when it is not finite.
bool ToPixel(float v, int* out)
{
  if (!std::isfinite(v)) return false;
  if (v > kMaxCoord) v = kMaxCoord;
  if (v < -kMaxCoord) v = -kMaxCoord;
  *out = (int) v;
  return true;
}

LICE_pixel Pack(const IColor* c)
{
  return LICE_RGBA(c->R, c->G, c->B, c->A);
}

} // namespace

IGraphics::IGraphics(IPlugBase* plug, int width, int height, int fps)
  : mPlug(plug), mWidth(width), mHeight(height), mFPS(fps > 0 ? fps : 25)
{
}

IGraphics::~IGraphics()
{
  if (mKeyReceiver && mControls.Find(mKeyReceiver) < 0) delete mKeyReceiver;
  mKeyReceiver = nullptr;
  mControls.Empty(true);
  delete mBackBuffer;
  delete mScratchBitmap;
  mControls.Free();
}

// ---- Platform operations with a body here

bool IGraphics::MeasureText(IText* text, const char* str, IRECT* area)
{
  return DrawIText(text, str, area, true);
}

void IGraphics::Resize(int width, int height)
{
  mWidth = width;
  mHeight = height;
  mLastMouseX = mLastMouseY = -1;
  mCaptureIdx = -1;
  mMouseOverIdx = -1;
  if (mKeyReceiver && mControls.Find(mKeyReceiver) >= 0) mKeyReceiver = nullptr;
  mControls.Empty(true);
  delete mBackBuffer;
  mBackBuffer = nullptr;
  delete mScratchBitmap;
  mScratchBitmap = nullptr;
  CreateDrawBitmaps();
  if (mPlug) mPlug->RequestEditorResize(width, height);
}

// ---- Controls

void IGraphics::AttachBackground(int id, const char* fileName)
{
  IBitmap bg = LoadBitmap(id, fileName, 1);
  mControls.Insert(0, new IBitmapControl(mPlug, 0, 0, -1, &bg, kBlendCopy));
}

int IGraphics::AttachControl(IControl* control)
{
  mControls.Add(control);
  return mControls.GetSize() - 1;
}

void IGraphics::GrayOutControl(int paramIdx, bool gray)
{
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->mParamIdx == paramIdx) c->GrayOut(gray);
  }
}

// ---- Values and the redraw cycle

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized)
{
  if (value != value) return;  // NaN
  if (!normalized)
  {
    const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    const double lo = param->GetMin(), hi = param->GetMax();
    if (!(hi > lo))
      value = 0.0;
    else
    {
      const double v = value < lo ? lo : value > hi ? hi : value;
      const double shape = param->GetShape() > 0.0 ? param->GetShape() : 1.0;
      value = std::pow((v - lo) / (hi - lo), 1.0 / shape);
    }
  }
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->mParamIdx == paramIdx) c->SetValueFromPlug(value);
    const int auxIdx = c->GetAuxParamIdx(paramIdx);
    if (auxIdx >= 0) c->SetAuxParamValueFromPlug(auxIdx, value);
  }
}

void IGraphics::SetAllControlsDirty()
{
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->SetDirty(false);
}

bool IGraphics::IsDirty(IRECT* area)
{
  bool dirty = false;
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (c->IsDirty())
    {
      *area = area->Union(c->GetRedrawRect());
      dirty = true;
    }
  }
  return dirty;
}

// Strict redraw only: every control meeting the area is drawn, background first.
bool IGraphics::Draw(IRECT* area)
{
  if (!mBackBuffer) return false;
  if (!mControls.GetSize()) return true;
  mDrawArea = *area;
  for (int i = 0; i < mControls.GetSize(); ++i)
  {
    IControl* c = mControls.Get(i);
    if (!c->IsHidden() && area->Intersects(c->GetRedrawRect())) c->Draw(this);
  }
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->SetClean();
  return CopyToScreen(area);
}

void IGraphics::CreateDrawBitmaps()
{
  delete mBackBuffer;
  delete mScratchBitmap;
  mBackBuffer = new LICE_SysBitmap(mWidth, mHeight);
  mScratchBitmap = new LICE_MemBitmap();
}

LICE_IBitmap* IGraphics::GetDrawBitmap() const
{
  return mBackBuffer;
}

void IGraphics::PromptUserInput(IControl* /*control*/, IParam* /*param*/, IRECT* /*area*/)
{
}

// ---- Images, fonts and drawing

IBitmap IGraphics::LoadBitmap(int id, const char* fileName, int nFrames, bool framesAreHorizontal)
{
  LICE_IBitmap* image = BitmapCache::Find(id);
  if (!image)
  {
    image = LoadBitmapResource(id, fileName);
    const bool imgResourceFound = image != nullptr;
    assert(imgResourceFound);
    if (!imgResourceFound) return IBitmap(nullptr, 0, 0, nFrames, framesAreHorizontal);
    BitmapCache::Add(image, id);
  }
  return IBitmap(image, image->getWidth(), image->getHeight(), nFrames, framesAreHorizontal);
}

void IGraphics::BlendToLice(const IChannelBlend* blend, int* mode, float* opacity)
{
  if (!blend)
  {
    *mode = LICE_BLIT_USE_ALPHA;
    *opacity = 1.0f;
    return;
  }
  *opacity = blend->mOpacity;
  switch (blend->mMode)
  {
    case kBlendCopy: *mode = LICE_BLIT_MODE_COPY; break;
    case kBlendAdd: *mode = LICE_BLIT_MODE_ADD | LICE_BLIT_USE_ALPHA; break;
    case kBlendDodge: *mode = LICE_BLIT_MODE_DODGE | LICE_BLIT_USE_ALPHA; break;
    default: *mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA; break;
  }
}

bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend)
{
  if (!mBackBuffer || !bitmap || !bitmap->mImage || !dest) return false;
  const IRECT clip = dest->Intersect(mDrawArea);
  if (clip.Empty()) return true;
  int mode;
  float opacity;
  BlendToLice(blend, &mode, &opacity);
  LICE_RECT src;
  src.left = srcX + clip.L - dest->L;
  src.top = srcY + clip.T - dest->T;
  src.right = srcX + clip.R - dest->L;
  src.bottom = srcY + clip.B - dest->T;
  LICE_Blit(mBackBuffer, bitmap->mImage, clip.L, clip.T, &src, opacity, mode);
  return true;
}

bool IGraphics::DrawLine(const IColor* color, float x1, float y1, float x2, float y2,
                         const IChannelBlend* blend, bool antiAlias)
{
  if (!mBackBuffer || !color) return false;
  int ix1, iy1, ix2, iy2;
  if (!ToPixel(x1, &ix1) || !ToPixel(y1, &iy1) || !ToPixel(x2, &ix2) || !ToPixel(y2, &iy2)) return true;
  int mode;
  float opacity;
  BlendToLice(blend, &mode, &opacity);
  LICE_Line(mBackBuffer, ix1, iy1, ix2, iy2, Pack(color), opacity, mode, antiAlias);
  return true;
}

bool IGraphics::DrawRect(const IColor* color, IRECT* rect)
{
  if (!mBackBuffer || !color || !rect) return false;
  const LICE_pixel c = Pack(color);
  LICE_Line(mBackBuffer, rect->L, rect->T, rect->R, rect->T, c, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(mBackBuffer, rect->L, rect->B, rect->R, rect->B, c, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(mBackBuffer, rect->L, rect->T, rect->L, rect->B, c, 1.0f, LICE_BLIT_MODE_COPY, false);
  LICE_Line(mBackBuffer, rect->R, rect->T, rect->R, rect->B, c, 1.0f, LICE_BLIT_MODE_COPY, false);
  return true;
}

int IGraphics::TextFlags(const IText* text)
{
  int flags = LICE_DT_NOCLIP;
  if (text->mTextColor.A < 255) flags |= LICE_DT_USEFGALPHA;
  if (text->mAlignment == IText::kAlignCenter)
    flags |= LICE_DT_CENTER;
  else if (text->mAlignment != IText::kAlignNear)
    flags |= LICE_DT_RIGHT;
  return flags;
}

bool IGraphics::DrawIText(IText* text, const char* str, IRECT* rect, bool measure)
{
  if (!str || !*str) return true;
  if (!text || !rect) return false;
  LICE_IFont* font = text->mFontHandle ? text->mFontHandle : GetCachedFont(text);
  if (!font) return false;
  font->SetTextColor(Pack(&text->mTextColor));
  const int flags = TextFlags(text);
  if (measure)
  {
    LICE_RECT r;
    font->DrawText(nullptr, str, -1, &r, flags | LICE_DT_CALCRECT);
    const int w = r.right, h = r.bottom;
    if (text->mAlignment == IText::kAlignNear)
      rect->R = rect->L + w;
    else if (text->mAlignment == IText::kAlignCenter)
    {
      rect->L = (rect->L + rect->R) / 2 - w / 2;
      rect->R = rect->L + w;
    }
    else
      rect->L = rect->R - w;
    rect->B = rect->T + h;
    return true;
  }
  if (!mBackBuffer) return false;
  LICE_RECT r;
  r.left = rect->L;
  r.top = rect->T;
  r.right = rect->R;
  r.bottom = rect->B;
  font->DrawText(mBackBuffer, str, -1, &r, flags);
  return true;
}

LICE_IFont* IGraphics::GetCachedFont(IText* text)
{
  LICE_CachedFont* font = FontCache::Find(text);
  if (!font)
  {
    font = new LICE_CachedFont();
    if (!font->SetFromFace(text->mFaceName, text->mPixelSize, text->mFontStyle == IText::kStyleBold,
                           text->mFontStyle == IText::kStyleItalic, text->mRenderQuality))
    {
      delete font;
      return nullptr;
    }
    FontCache::Add(font, text);
  }
  text->mFontHandle = font;
  return font;
}
