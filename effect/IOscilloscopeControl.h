#pragma once
// A scrolling trace of values between 0 and 1, one pixel per value, drawn as
// an antialiased line. The audio thread adds points through a
// single-producer ring; the editor thread moves them into the history when
// it draws. Once the history spans the width, each new point enters at the
// left edge and the trace moves right.
#include <atomic>
#include <cstdint>
#include "graphics/IControl.h"
#include "graphics/RelaxedAtomic.h"

class IOscilloscopeControl : public IControl
{
public:
  // Its drawing stays inside the draw area; a subclass answers for itself.
  bool DrawsOnlyInDrawArea() const override;
  static constexpr int kMaxPoints = 1024;  // history and ring size; wider rectangles draw this many

  IOscilloscopeControl(IPlugBase* plug, IRECT rect, const IColor* color);

  // Draws the trace; in a partial redraw only the segments that reach
  // mDrawArea's columns, with the points taken before it.
  bool Draw(IGraphics* g) override;
  // One row below the rectangle too: a value of 0 lies on its bottom edge.
  IRECT GetRedrawRect() const override;
  // Takes the queued points and adds the column spans the trace covered at
  // the last redraw and covers now.
  void AddDamage(IDamageMap* damage) override;
  // Audio thread: queues one point and asks for a redraw.
  void SetValueFromPlug(double value) override;
  // Hides (true) or shows the trace and asks for a redraw; the history is
  // kept and points keep arriving while it is hidden.
  void GrayOut(bool hide) override;

  // Editor thread: moves the queued points into the history (Draw does it).
  void TakePoints();
  int NPoints() const { return mCount; }
  double GetPoint(int i) const { return (i >= 0 && i < mCount) ? mHistory[i] : 0.0; }
  bool IsTraceHidden() const { return mTraceHidden; }
  // Number of points the history holds once full.
  int Capacity() const;

  IColor mColor;
  double mHistory[kMaxPoints] = {};
  int mCount = 0;
  RelaxedAtomic<bool> mTraceHidden { false };

private:
  void AddPoint(double value);
  // Where Draw places point i vertically: 0 at the bottom edge, 1 at the top.
  float PointY(int i) const;
  // Rows top..bottom - 1 of every column (from the left edge) that the
  // trace's pixels may cover; empty columns have top == bottom.
  void CoveredSpans(int* top, int* bottom) const;

  // What the back buffer shows of the trace, as CoveredSpans gave it.
  int mDrawnTop[kMaxPoints] = {};
  int mDrawnBottom[kMaxPoints] = {};

  std::atomic<double> mRing[kMaxPoints] = {};
  std::atomic<uint64_t> mWritten { 0 };  // points ever queued
  std::atomic<uint64_t> mClaimed { 0 };  // points whose slot is being or was written
  uint64_t mRead = 0;                    // points ever taken (editor thread)
};
