/*
 * Moves values from the audio thread to a scrolling trace. SetValueFromPlug writes each value into
 * ring slot n % kMaxPoints and then bumps mWritten. On the editor thread, TakePoints copies
 * everything queued since mRead into the history. It drops points that were overwritten, and uses
 * mClaimed to spot slots the producer refilled while they were being read. AddDamage and full
 * redraws record which rows of each column the trace covers in mDrawnTop/mDrawnBottom. A partial
 * redraw draws only the segments in its area and takes no points, so it matches the damage that
 * AddDamage computed.
 */
#include "effect/IOscilloscopeControl.h"

#include <algorithm>
#include <typeinfo>
#include "graphics/IDamageMap.h"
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
  // Clamps the width to 0..kMaxPoints: a 760-pixel-wide scope holds 760 points, and a 2000-pixel
  // one holds 1024.
  return w < 0 ? 0 : w > kMaxPoints ? kMaxPoints : w;
}

void IOscilloscopeControl::SetValueFromPlug(double value)
{
  // A relaxed load is enough here because only this producer thread writes mWritten.
  const uint64_t n = mWritten.load(std::memory_order_relaxed);
  // Announce the slot before refilling it, so a reader can tell it changed.
  mClaimed.store(n + 1, std::memory_order_relaxed);
  mRing[n % kMaxPoints].store(value, std::memory_order_release);
  // The release store publishes the slot value before the count that makes it visible to
  // TakePoints.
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

// Until the history is full, points are appended at the end. Once it is full, everything shifts
// right by one and the newest point enters at index 0. For example, with w = 3, [a,b,c] plus d
// becomes [d,a,b]. A zero capacity stores nothing.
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
  // For example, with from = 1000, written = 2024 and mClaimed = 2030, valid is 1006. The six
  // oldest points are skipped, because their slots were claimed for points 2024 to 2029.
  const uint64_t valid = now > (uint64_t) kMaxPoints ? now - kMaxPoints : 0;
  const int skip = valid > from ? (int) (valid - from < (uint64_t) n ? valid - from : (uint64_t) n) : 0;
  for (int i = skip; i < n; ++i) AddPoint(taken[i]);
  // Skipped and overwritten points also count as read.
  mRead = written;
}

IRECT IOscilloscopeControl::GetRedrawRect() const
{
  // The extra row matters because a value of 0 is drawn at y = B.
  return IRECT(mRect.L, mRect.T, mRect.R, mRect.B + 1);
}

float IOscilloscopeControl::PointY(int i) const
{
  const float bottom = (float) mRect.B;
  const double h = mRect.H();
  // The value is scaled to the height and clamped. For example, with height 291 and value 0.5, the
  // point lands at y = 349 − 145.5 = 203.5.
  double v = h * mHistory[i];
  if (!(v >= 0.0)) v = 0.0;  // NaN too
  if (v > h) v = h;
  return (float) (bottom - v);
}

void IOscilloscopeControl::CoveredSpans(int* top, int* bottom) const
{
  const int w = Capacity();
  std::fill(top, top + w, 0);
  std::fill(bottom, bottom + w, 0);
  // A hidden trace gives empty spans, so AddDamage then repaints only the rows drawn before.
  if (mTraceHidden || IsHidden()) return;
  // Segment i joins columns i - 1 and i; its antialiased pixels stay within
  // the rows of its two ends (one more row is kept for safety).
  const IRECT redraw = GetRedrawRect();
  auto cover = [&](int column, int lo, int hi) {
    lo = std::max(lo, redraw.T);
    // hi + 2 makes the end exclusive and adds one more row; the span is then clipped to the redraw
    // rectangle.
    hi = std::min(hi + 2, redraw.B);
    if (lo >= hi) return;
    // An empty column takes the span outright; otherwise the column grows to the union of both
    // spans.
    if (top[column] >= bottom[column])
    {
      top[column] = lo;
      bottom[column] = hi;
      return;
    }
    top[column] = std::min(top[column], lo);
    bottom[column] = std::max(bottom[column], hi);
  };
  int prev = 0;
  for (int i = 0; i < mCount && i < w; ++i)
  {
    const int y = (int) PointY(i);  // truncated as IGraphics::DrawLine does
    if (i == 0) prev = y;
    const int lo = std::min(prev, y), hi = std::max(prev, y);
    // Segment i spans the rows between points i − 1 and i, so both columns it joins get that
    // range.
    if (i > 0) cover(i - 1, lo, hi);
    cover(i, lo, hi);
    prev = y;
  }
}

void IOscilloscopeControl::AddDamage(IDamageMap* damage)
{
  TakePoints();
  int top[kMaxPoints], bottom[kMaxPoints];
  CoveredSpans(top, bottom);
  for (int j = 0; j < Capacity(); ++j)
  {
    // Damages both the old spans, so they get erased, and the new ones, so they get drawn. The new
    // spans are then remembered as drawn.
    damage->AddColumn(mRect.L + j, mDrawnTop[j], mDrawnBottom[j]);
    damage->AddColumn(mRect.L + j, top[j], bottom[j]);
    mDrawnTop[j] = top[j];
    mDrawnBottom[j] = bottom[j];
  }
}

bool IOscilloscopeControl::Draw(IGraphics* g)
{
  int first = 0, last = mCount - 1;
  // In a partial redraw the points are not taken here, so the drawing matches the spans AddDamage
  // recorded.
  if (g->InPartialRedraw())
  {
    // Segment i reaches columns L + i - 1 and L + i only.
    first = std::max(first, g->mDrawArea.L - mRect.L);
    last = std::min(last, g->mDrawArea.R - mRect.L);
  }
  else
  {
    TakePoints();
    // A full redraw takes the points and records its own spans, replacing what AddDamage last
    // recorded.
    CoveredSpans(mDrawnTop, mDrawnBottom);
    last = mCount - 1;
  }
  // Points are still taken and empty spans recorded while the trace is hidden.
  if (mTraceHidden) return true;
  const float left = (float) mRect.L;
  const IChannelBlend blend(kBlendAlpha, 0.5f);
  for (int i = first; i <= last; ++i)
  {
    const float x = left + i, y = PointY(i);
    // Segment 0 is a zero-length line at the first point.
    const float px = i == 0 ? x : left + (i - 1), py = i == 0 ? y : PointY(i - 1);
    g->DrawLine(&mColor, px, py, x, y, &blend, true);
  }
  return true;
}

bool IOscilloscopeControl::DrawsOnlyInDrawArea() const
{
  // A subclass gets false unless it overrides this, because its drawing may go outside the draw
  // area.
  return typeid(*this) == typeid(IOscilloscopeControl);
}
