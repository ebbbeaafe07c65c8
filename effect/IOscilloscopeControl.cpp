#include "effect/IOscilloscopeControl.h"

#include "graphics/IGraphics.h"

IOscilloscopeControl::IOscilloscopeControl(IPlugBase* plug, IRECT rect, const IColor* color)
  : IControl(plug, rect, -1, IChannelBlend(kBlendAlpha, 1.0f))
{
  if (color) mColor = *color;
  mHitRect.Clear();
}

int IOscilloscopeControl::Capacity() const
{
  const int w = mRect.W();
  return w < 0 ? 0 : w > kMaxPoints ? kMaxPoints : w;
}

void IOscilloscopeControl::SetValueFromPlug(double value)
{
  const uint64_t n = mWritten.load(std::memory_order_relaxed);
  // Announce the slot before refilling it, so a reader can tell it changed.
  mClaimed.store(n + 1, std::memory_order_relaxed);
  mRing[n % kMaxPoints].store(value, std::memory_order_release);
  mWritten.store(n + 1, std::memory_order_release);
  SetDirty(false);
  mRedrawPending = true;
}

void IOscilloscopeControl::GrayOut(bool hide)
{
  mTraceHidden = hide;
  SetDirty(false);
  mRedrawPending = true;
}

void IOscilloscopeControl::AddPoint(double value)
{
  const int w = Capacity();
  if (mCount < w)
  {
    mHistory[mCount++] = value;
    return;
  }
  for (int k = mCount - 1; k >= 1; --k) mHistory[k] = mHistory[k - 1];
  if (w > 0) mHistory[0] = value;
}

void IOscilloscopeControl::TakePoints()
{
  const uint64_t written = mWritten.load(std::memory_order_acquire);
  uint64_t from = mRead;
  // Points the ring no longer holds were overwritten by newer ones.
  if (written - from > (uint64_t) kMaxPoints) from = written - kMaxPoints;
  double taken[kMaxPoints];
  int n = 0;
  for (uint64_t i = from; i < written; ++i) taken[n++] = mRing[i % kMaxPoints].load(std::memory_order_acquire);
  // Slots the audio thread refilled while they were read are dropped.
  const uint64_t now = mClaimed.load(std::memory_order_relaxed);
  const uint64_t valid = now > (uint64_t) kMaxPoints ? now - kMaxPoints : 0;
  const int skip = valid > from ? (int) (valid - from < (uint64_t) n ? valid - from : (uint64_t) n) : 0;
  for (int i = skip; i < n; ++i) AddPoint(taken[i]);
  mRead = written;
}

bool IOscilloscopeControl::Draw(IGraphics* g)
{
  TakePoints();
  if (mTraceHidden) return true;
  const float left = (float) mRect.L, bottom = (float) mRect.B;
  const double h = mRect.H();
  const IChannelBlend blend(kBlendAlpha, 0.5f);
  float px = 0.0f, py = 0.0f;
  for (int i = 0; i < mCount; ++i)
  {
    double v = h * mHistory[i];
    if (!(v >= 0.0)) v = 0.0;  // NaN too
    if (v > h) v = h;
    const float x = left + i, y = (float) (bottom - v);
    if (i == 0)
    {
      px = x;
      py = y;
    }
    g->DrawLine(&mColor, px, py, x, y, &blend, true);
    px = x;
    py = y;
  }
  return true;
}
