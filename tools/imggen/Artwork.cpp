/*
 * Draws the editor's images in software. Each public Artwork function builds a Canvas, and the
 * knob and meter images are vertical strips of frames that Strip makes by calling a per-frame
 * function with each frame index. Every shape is a Shape signed distance (negative inside) passed
 * to Canvas Fill, Glow or Cut together with a colour function of the pixel position, and later
 * calls paint over earlier ones, so the order of calls inside a function sets the layering.
 * Positions and sizes come from EditorLayout, and KnobCentre converts a control's top-left
 * position into the coordinates of the image being drawn, so the meter ring, the panel well and
 * its scale all share the threshold knob's centre. Angles are in degrees, with 0 straight up and
 * positive clockwise, as Shape::AngleOf and PointAt use them.
 */
#include "tools/imggen/Artwork.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "effect/EditorLayout.h"

using namespace EditorLayout;
using namespace Shape;

namespace {

// ---- Palette
const Rgba kAmber = Rgb(255, 172, 52);
const Rgba kAmberHot = Rgb(255, 214, 150);
const Rgba kRed = Rgb(255, 72, 56);
const Rgba kLabel = Rgb(146, 151, 160);
const Rgba kLabelDim = Rgb(104, 108, 116);
const Rgba kTrack = Rgb(50, 52, 58);
const Rgba kShadow = Rgb(0, 0, 0, 0.55f);

constexpr float kKnobSweep = 135.0f;  // the indicator runs from -135 to +135 degrees
// Frame k of a knob strip shows the angle KnobAngle(k, 120), so frame 0 is fully left and frame
// 119 fully right.
constexpr int kKnobFrames = 120;
// There is one frame per count of lit segments from 0 to 20 inclusive, which gives 21 frames for
// 20 segments.
constexpr int kMeterFrames = 21;
// In angle terms each segment spans kMeterStep = 10 degrees starting at -100, so the 20 segments
// cover -100 to +100 degrees and segment i runs from -100 + 10i to -90 + 10i.
constexpr float kMeterStart = -100.0f, kMeterStep = 10.0f;  // 1 dB per segment, 20 segments

float KnobAngle(int frame, int frames)
{
  // Maps the frame index linearly onto the sweep: with 120 frames, frame 0 gives -135, frame 119
  // gives +135, and each step adds 270/119, about 2.27 degrees; frames must be at least 2, or the
  // divisor is zero.
  return -kKnobSweep + 2.0f * kKnobSweep * frame / (frames - 1);
}

// Vertical gradient between two colours over [t, b].
Rgba Vertical(float py, float t, float b, Rgba top, Rgba bottom)
{
  // The fraction is 0 at t and 1 at b, and Mix clamps it, so pixels above t get the top colour and
  // pixels below b the bottom colour; the max keeps the divisor at 1 or more when t and b meet.
  return Mix(top, bottom, (py - t) / std::max(1.0f, b - t));
}

// Centre of a knob of size s at p, in the coordinates of an image placed at origin.
void KnobCentre(Point p, int s, Point origin, float* x, float* y)
{
  *x = p.x + s / 2.0f - origin.x;
  *y = p.y + s / 2.0f - origin.y;
}

// A flat strip of frames stacked top to bottom.
Canvas Strip(int w, int h, int frames, Canvas (*frame)(int w, int h, int k))
{
  // Frame k occupies rows k*h to k*h + h - 1; with h = 64, for example, frame 2 starts at row 128.
  Canvas strip(w, h * frames);
  for (int k = 0; k < frames; ++k) strip.Paste(frame(w, h, k), 0, k * h);
  return strip;
}

// ---- Knobs

// One knob frame: value arc, shadow, bevelled body, cap and indicator.
Canvas KnobFrame(int size, int frame, int frames, bool big)
{
  Canvas c(size, size);
  const float cx = size / 2.0f, cy = size / 2.0f;
  const float angle = KnobAngle(frame, frames);
  // Scale factor against a 64-pixel knob. Only the small knob's track radii use it; the body and
  // cap radii are fixed pixel values.
  const float s = size / 64.0f;  // proportions of the small knob
  // Inner and outer track radii: the big knob uses fixed radii, the small one 26 and 29 scaled by
  // s, which leaves 3 pixels of margin to the edge of a 64-pixel knob.
  const float tr0 = big ? 55.5f : 26.0f * s, tr1 = big ? 59.5f : 29.0f * s;
  const float body = big ? 49.0f : 21.5f, cap = big ? 42.5f : 18.0f;

  // Track and value arc.
  c.Fill(0, 0, size, size, [&](float x, float y) { return Sector(x, y, cx, cy, tr0, tr1, -kKnobSweep, kKnobSweep); },
         [&](float, float) { return kTrack; });
  // Frame 0 sits exactly at -135, so it gets no value arc; from frame 1 (about -132.7) onward the
  // arc is drawn, and a sector with almost no width is never drawn.
  if (angle > -kKnobSweep + 0.25f)
  {
    auto arc = [&](float x, float y) { return Sector(x, y, cx, cy, tr0, tr1, -kKnobSweep, angle); };
    // The glow is laid down before the arc fill so that the halo sits beneath the arc.
    c.Glow(0, 0, size, size, arc, Rgb(255, 150, 40, 0.22f), big ? 3.5f : 2.5f);
    c.Fill(0, 0, size, size, arc, [&](float x, float y) {
      // Brighter towards the indicator.
      const float t = (AngleOf(x, y, cx, cy) + kKnobSweep) / std::max(1.0f, angle + kKnobSweep);
      return Mix(Rgb(214, 128, 36), kAmber, t);
    });
  }

  // Drop shadow and body with light from above.
  c.Glow(0, 0, size, size, [&](float x, float y) { return Circle(x, y, cx, cy + 2.0f * s, body - 1.0f); }, kShadow,
         big ? 4.0f : 2.5f);
  // The shadow above is a blurred circle 1 pixel smaller than the body and moved 2*s pixels down,
  // so the body covers all of it except a fringe along the bottom.
  c.Fill(0, 0, size, size, [&](float x, float y) { return Circle(x, y, cx, cy, body); },
         [&](float, float y) { return Vertical(y, cy - body, cy + body, Rgb(96, 99, 107), Rgb(22, 23, 26)); });
  // Only the big knob gets the knurled band, a ring from the cap radius out to one pixel inside
  // the body edge.
  if (big)
  {
    // Knurled grip between body edge and cap.
    c.Fill(0, 0, size, size, [&](float x, float y) { return Ring(x, y, cx, cy, cap, body - 1.0f); },
           [&](float x, float y) {
             const float a = AngleOf(x, y, cx, cy) * 3.14159265f / 180.0f;
             // The angle in radians times 60 makes the cosine repeat 60 times round the knob,
             // giving 60 grooves, each darkening the base by up to 45 percent at its centre.
             const float groove = 0.5f + 0.5f * std::cos(a * 60.0f);
             const Rgba base = Vertical(y, cy - body, cy + body, Rgb(70, 72, 79), Rgb(26, 27, 30));
             return Mix(base, Rgb(14, 15, 17), 0.45f * groove);
           });
  }
  // Cap, lit the other way round so the rim stands out, with fine concentric brushing.
  c.Fill(0, 0, size, size, [&](float x, float y) { return Circle(x, y, cx, cy, cap); }, [&](float x, float y) {
    const Rgba base = Vertical(y, cy - cap, cy + cap, Rgb(44, 46, 51), Rgb(64, 66, 73));
    const float r = std::hypot(x - cx, y - cy);
    // Brushing: the noise is keyed by the radius in half-pixel steps, so every pixel on the same
    // circle gets the same offset of at most 3.5 percent, which forms concentric rings. The big
    // knob gets no brushing.
    const float brush = big ? 0.0f : 0.035f * Noise((int) (r * 2.0f), 0, 3);
    // The cosine of (angle + 45) times pi/90 has a period of 180 degrees, so it peaks at -45 and
    // +135 degrees, giving two opposite highlights of up to 6 percent white each.
    const float sheen = 0.06f * std::max(0.0f, std::cos((AngleOf(x, y, cx, cy) + 45.0f) * 3.14159265f / 90.0f));
    // Negative sums caused by the noise are clamped to zero, so brushing only ever lightens the
    // cap.
    return Mix(base, Rgb(255, 255, 255), std::max(0.0f, brush + sheen));
  });
  // The absolute distance minus 0.5 is negative only within half a pixel of the cap edge, which
  // gives a one-pixel rim running from dark at the top to light at the bottom.
  c.Fill(0, 0, size, size, [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, cap)) - 0.5f; },
         [&](float, float y) { return Vertical(y, cy - cap, cy + cap, Rgb(20, 21, 24, 0.9f), Rgb(120, 124, 134, 0.7f)); });

  if (big)
  {
    // Recess in the middle for the value text, and an amber dot as indicator.
    const float well = 30.0f;
    // The well radius of 30 lies inside the cap radius of 42.5, so a ring of cap remains around
    // the well.
    c.Fill(0, 0, size, size, [&](float x, float y) { return Circle(x, y, cx, cy, well); },
           [&](float, float y) { return Vertical(y, cy - well, cy + well, Rgb(6, 7, 9), Rgb(18, 19, 23)); });
    // The well gets the same one-pixel rim as the cap, but darker at the top, so the well reads as
    // sunken.
    c.Fill(0, 0, size, size, [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, well)) - 0.6f; },
           [&](float, float y) { return Vertical(y, cy - well, cy + well, Rgb(0, 0, 0, 0.9f), Rgb(110, 114, 124, 0.8f)); });
    float dx, dy;
    // The dot sits at radius 36.5, between the well edge (30) and the cap edge (42.5), at this
    // frame's angle.
    PointAt(cx, cy, 36.5f, angle, &dx, &dy);
    auto dot = [&](float x, float y) { return Circle(x, y, dx, dy, 3.2f); };
    c.Glow(0, 0, size, size, dot, Rgb(255, 160, 40, 0.55f), 3.0f);
    c.Fill(0, 0, size, size, dot, [&](float x, float y) {
      // The dot is brightest at its centre and ramps to plain amber at its 3.2-pixel edge.
      return Mix(kAmberHot, kAmber, std::hypot(x - dx, y - dy) / 3.2f);
    });
  }
  else
  {
    float x0, y0, x1, y1;
    PointAt(cx, cy, 6.0f, angle, &x0, &y0);
    // The pointer runs from 6 pixels out from the centre to 3 pixels inside the cap edge, along
    // this frame's angle.
    PointAt(cx, cy, cap - 3.0f, angle, &x1, &y1);
    // A dark copy moved 0.8 pixels down is drawn first and serves as the pointer's shadow.
    c.Fill(0, 0, size, size, [&](float x, float y) { return Segment(x, y, x0, y0 + 0.8f, x1, y1 + 0.8f, 2.6f); },
           [&](float, float) { return Rgb(0, 0, 0, 0.5f); });
    c.Fill(0, 0, size, size, [&](float x, float y) { return Segment(x, y, x0, y0, x1, y1, 2.6f); },
           [&](float, float) { return Rgb(244, 242, 236); });
  }
  return c;
}

// Strip passes the width, height and frame index; knobs are square, so the height is ignored.
Canvas SmallKnobFrame(int w, int, int k)
{
  return KnobFrame(w, k, kKnobFrames, false);
}

Canvas BigKnobFrame(int w, int, int k)
{
  return KnobFrame(w, k, kKnobFrames, true);
}

// ---- Gain-reduction meter

// The ring's centre is the threshold knob's, in meter-frame coordinates.
void MeterCentre(float* x, float* y)
{
  // Both meter images use this centre, so the ring lines up around the threshold knob when a meter
  // image is placed at kMeterPos.
  KnobCentre(kThresholdPos, kBigKnobSize, kMeterPos, x, y);
}

constexpr float kMeterR0 = 82.0f, kMeterR1 = 97.0f;

float SegmentSd(float x, float y, float cx, float cy, int i, float grow)
{
  // Each segment's angular range is inset 1.2 degrees at both ends, leaving a 2.4-degree gap
  // between neighbours; segment 0, for example, spans -98.8 to -91.2. The grow value widens a
  // segment inward and outward by that many pixels without changing its angles.
  const float a0 = kMeterStart + i * kMeterStep + 1.2f, a1 = kMeterStart + (i + 1) * kMeterStep - 1.2f;
  return Sector(x, y, cx, cy, kMeterR0 - grow, kMeterR1 + grow, a0, a1);
}

// Clears the ring wherever a knob lies beneath it.
void CutKnobs(Canvas* c)
{
  struct K { Point p; int size; };
  const K knobs[] = { { kRatioPos, kKnobSize }, { kReleasePos, kKnobSize }, { kAttackPos, kKnobSize },
                      { kThresholdPos, kBigKnobSize } };
  for (const K& k : knobs)
  {
    float x, y;
    KnobCentre(k.p, k.size, kMeterPos, &x, &y);
    // The cut radius is half the knob size plus 1.5 pixels, so the antialiased edge of the knob is
    // also free of ring pixels.
    const float r = k.size / 2.0f + 1.5f;
    c->Cut(0, 0, c->W(), c->H(), [&](float px, float py) { return Circle(px, py, x, y, r); });
  }
}

Rgba SegmentColour(int i)
{
  // The colour ramps from the first value at segment 0 to the second at segment 19, the last
  // segment.
  return Mix(Rgb(255, 200, 72), Rgb(255, 78, 42), i / 19.0f);
}

Canvas MeterFrame(int w, int h, int k)
{
  Canvas c(w, h);
  float cx, cy;
  MeterCentre(&cx, &cy);
  // All glows are drawn in this first pass, so no glow can paint over a neighbouring segment's
  // fill in the second pass.
  for (int i = 0; i < 20; ++i)
  {
    auto seg = [&](float x, float y) { return SegmentSd(x, y, cx, cy, i, 0.0f); };
    // Frame k lights segments 0 to k-1, so frame 0 shows none and frame 20 shows all 20.
    if (i < k)
    {
      Rgba glow = SegmentColour(i);
      glow.a = 0.28f;
      c.Glow(0, 0, w, h, seg, glow, 4.0f);
    }
  }
  for (int i = 0; i < 20; ++i)
  {
    const bool lit = i < k;
    auto seg = [&](float x, float y) { return SegmentSd(x, y, cx, cy, i, 0.0f); };
    c.Fill(0, 0, w, h, seg, [&](float x, float y) {
      // r is the pixel's position across the ring, 0 at the inner radius and 1 at the outer
      // radius.
      const float r = (std::hypot(x - cx, y - cy) - kMeterR0) / (kMeterR1 - kMeterR0);
      // Unlit segments get a dim gradient at 0.9 alpha.
      if (!lit) return Mix(Rgb(52, 43, 36, 0.9f), Rgb(36, 30, 26, 0.9f), r);
      // Lit segments fade from their colour whitened by 25 percent at the inner edge to the plain
      // colour at the outer edge.
      return Mix(Mix(SegmentColour(i), Rgb(255, 255, 255), 0.25f), SegmentColour(i), r);
    });
  }
  // The cut comes last, so it removes glow and fill alike wherever a knob lies.
  CutKnobs(&c);
  return c;
}

Canvas PeakFrame(int w, int h, int k)
{
  Canvas c(w, h);
  // Frame 0 is empty. Frame k marks segment k-1, which is the highest lit segment in the meter
  // frame with k segments lit.
  if (k == 0) return c;
  float cx, cy;
  MeterCentre(&cx, &cy);
  const int i = k - 1;
  // With grow = 2, the halo is 2 pixels larger radially than the segment and is filled pale; the
  // normal-size segment is then drawn over it in its colour whitened by 55 percent.
  auto seg = [&](float x, float y) { return SegmentSd(x, y, cx, cy, i, 2.0f); };
  c.Glow(0, 0, w, h, seg, Rgb(255, 190, 110, 0.45f), 5.0f);
  c.Fill(0, 0, w, h, seg, [&](float, float) { return Rgb(255, 236, 200); });
  c.Fill(0, 0, w, h, [&](float x, float y) { return SegmentSd(x, y, cx, cy, i, 0.0f); },
         [&](float, float) { return Mix(SegmentColour(i), Rgb(255, 255, 255), 0.55f); });
  CutKnobs(&c);
  return c;
}

// ---- Buttons

void ButtonBody(Canvas* c, float l, float t, float r, float b, float radius, bool lit, bool pressed = false)
{
  auto body = [&](float x, float y) { return RoundRect(x, y, l, t, r, b, radius); };
  // There are three states: lit takes warm colours, pressed (when not lit) is darker at the top
  // than at the bottom, and the plain state is lighter at the top.
  const Rgba top = lit ? Rgb(76, 72, 66) : pressed ? Rgb(40, 41, 46) : Rgb(66, 68, 75);
  const Rgba bottom = lit ? Rgb(50, 47, 43) : pressed ? Rgb(52, 54, 60) : Rgb(41, 43, 48);
  // The fill rectangle reaches a pixel or two beyond the body on each side, so the antialiased
  // edge pixels fall inside it.
  c->Fill((int) l - 1, (int) t - 1, (int) r + 2, (int) b + 2, body,
          [&](float, float y) { return Vertical(y, t, b, top, bottom); });
  // Dark outline and a highlight along the upper inside edge.
  c->Fill((int) l - 1, (int) t - 1, (int) r + 2, (int) b + 2, [&](float x, float y) { return std::fabs(body(x, y)) - 0.5f; },
          [&](float, float) { return Rgb(8, 9, 11, 0.95f); });
  // Shifting the distance by 1.5 makes a one-pixel band 1.5 pixels inside the edge; its alpha
  // fades from top to bottom, and a pressed button gets a fainter band.
  c->Fill((int) l - 1, (int) t - 1, (int) r + 2, (int) b + 2,
          [&](float x, float y) { return std::fabs(body(x, y) + 1.5f) - 0.5f; },
          [&](float, float y) { return Vertical(y, t, b, Rgb(150, 154, 164, pressed ? 0.15f : 0.5f), Rgb(150, 154, 164, 0.0f)); });
}

void Led(Canvas* c, float cx, float y, float w, bool lit, bool red)
{
  // The LED is a rounded bar 3 pixels high and w pixels wide, centred on cx, with its top edge at
  // y.
  auto led = [&](float x, float yy) { return RoundRect(x, yy, cx - w / 2, y, cx + w / 2, y + 3.0f, 1.5f); };
  const Rgba on = red ? kRed : kAmber;
  if (lit)
  {
    Rgba g = on;
    g.a = 0.5f;
    // The glow is half-opaque in the light colour, and the fill drawn over it is that colour
    // whitened by 30 percent.
    c->Glow(0, 0, c->W(), c->H(), led, g, 3.0f);
    c->Fill(0, 0, c->W(), c->H(), led, [&](float, float) { return Mix(on, Rgb(255, 255, 255), 0.3f); });
  }
  else
    c->Fill(0, 0, c->W(), c->H(), led, [&](float, float) { return Rgb(26, 22, 19); });
}

void Label(Canvas* c, const char* text, float cx, float cy, bool lit, bool red, int size = 10)
{
  // When lit, the text is pale red or the hot amber; otherwise it is grey.
  const Rgba colour = lit ? (red ? Rgb(255, 196, 186) : kAmberHot) : Rgb(168, 171, 178);
  c->Text(text, size, true, colour, cx, cy, Canvas::kCentre, 0.8f);
}

// ---- Background parts

void Screw(Canvas* c, float cx, float cy)
{
  // The shadow sits one pixel below the head and is slightly smaller than it.
  c->Glow(0, 0, c->W(), c->H(), [&](float x, float y) { return Circle(x, y, cx, cy + 1.0f, 4.0f); },
          Rgb(0, 0, 0, 0.5f), 1.5f);
  // The fill is limited to a 13-pixel square around the centre, which is enough for the 4.5-pixel
  // head and its antialiased edge.
  c->Fill((int) cx - 6, (int) cy - 6, (int) cx + 7, (int) cy + 7, [&](float x, float y) { return Circle(x, y, cx, cy, 4.5f); },
          [&](float, float y) { return Vertical(y, cy - 4.5f, cy + 4.5f, Rgb(120, 124, 132), Rgb(46, 48, 53)); });
  // The slot is a short diagonal stroke across the head.
  c->Fill((int) cx - 6, (int) cy - 6, (int) cx + 7, (int) cy + 7,
          [&](float x, float y) { return Segment(x, y, cx - 3.0f, cy + 1.5f, cx + 3.0f, cy - 1.5f, 1.3f); },
          [&](float, float) { return Rgb(20, 21, 24); });
}

// An engraved vertical groove.
void Groove(Canvas* c, float x, float t, float b)
{
  // A dark line with a faint light line one pixel to its right makes the groove look cut into the
  // surface.
  c->Fill((int) x - 2, (int) t, (int) x + 3, (int) b, [&](float px, float py) { return Segment(px, py, x, t, x, b, 1.0f); },
          [&](float, float) { return Rgb(12, 13, 15, 0.8f); });
  c->Fill((int) x - 2, (int) t, (int) x + 3, (int) b,
          [&](float px, float py) { return Segment(px, py, x + 1.0f, t, x + 1.0f, b, 1.0f); },
          [&](float, float) { return Rgb(96, 100, 110, 0.35f); });
}

// The trace value of a level in dB on either side of the centre line.
float ScopeY(float db, bool upper)
{
  // Levels run from -24 dB at the centre line to 0 dB at the edge. half is 0 at -24 dB and 0.5 at
  // 0 dB, so the upper trace maps 0 dB to kScopeT and -24 dB to the midpoint, and the lower trace
  // mirrors this down to kScopeB. For example, -12 dB on the upper trace gives v = 0.75, a quarter
  // of the height below kScopeT.
  const float half = 0.5f * (db + 24.0f) / 24.0f;
  const float v = upper ? 0.5f + half : 0.5f - half;
  return kScopeB - (kScopeB - kScopeT) * v;
}

void CaptionAbove(Canvas* c, const char* text, Point knob, int size)
{
  // The caption is centred on the knob and sits 10 pixels above its top edge.
  c->Text(text, 9, true, kLabel, knob.x + size / 2.0f, knob.y - 10.0f, Canvas::kCentre, 1.4f);
}

} // namespace

namespace Artwork
{

Canvas Knob()
{
  // Knob frames are square, so each frame is kKnobSize on a side and the strip is 120 frames tall.
  return Strip(kKnobSize, kKnobSize, kKnobFrames, SmallKnobFrame);
}

Canvas BigKnob()
{
  return Strip(kBigKnobSize, kBigKnobSize, kKnobFrames, BigKnobFrame);
}

Canvas GainReduction()
{
  // Each meter frame is 256 by 256 pixels, and there are 21 frames.
  return Strip(256, 256, kMeterFrames, MeterFrame);
}

Canvas GainReductionPeakHold()
{
  return Strip(256, 256, kMeterFrames, PeakFrame);
}

Canvas Button(const char* label, bool red)
{
  // Frame 0 (the top one) is the off state, and frame 1 is the lit state.
  const int w = 60, h = 32;
  Canvas strip(w, 2 * h);
  for (int k = 0; k < 2; ++k)
  {
    Canvas c(w, h);
    const bool lit = k == 1;
    // The body is inset one pixel from the frame edge, so its outline fits inside the frame.
    ButtonBody(&c, 1.0f, 1.0f, w - 1.0f, h - 1.0f, 5.0f, lit);
    Label(&c, label, w / 2.0f, 13.0f, lit, red);
    Led(&c, w / 2.0f, 23.5f, 18.0f, lit, red);
    strip.Paste(c, 0, k * h);
  }
  return strip;
}

Canvas Selector(int w, int h, const char* const* labels, int n)
{
  Canvas strip(w, h * n);
  // The buttons share the width equally, and the last one extends to the right edge to take the
  // remainder. For example, w = 100 with n = 3 gives slices of 33, and the last button runs from
  // 67.5 to 98.5.
  const int slice = w / n;
  for (int k = 0; k < n; ++k)
  {
    Canvas c(w, h);
    // Shared well, then one face per button.
    c.Fill(0, 0, w, h, [&](float x, float y) { return RoundRect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 6.0f); },
           [&](float, float) { return Rgb(10, 11, 13); });
    // Frame k lights button k, and every other button is drawn pressed.
    for (int i = 0; i < n; ++i)
    {
      const float l = i * slice + 1.5f, r = (i == n - 1 ? w : (i + 1) * slice) - 1.5f;
      const bool lit = i == k;
      ButtonBody(&c, l, 1.5f, r, h - 1.5f, 4.0f, lit, !lit);
      Label(&c, labels[i], (l + r) / 2.0f, 13.0f, lit, false);
      // The LED is at most 18 pixels wide and at most half the button's width.
      Led(&c, (l + r) / 2.0f, 23.5f, std::min(18.0f, (r - l) * 0.5f), lit, false);
    }
    strip.Paste(c, 0, k * h);
  }
  return strip;
}

Canvas ZoomButton(bool plus)
{
  Canvas strip(16, 32);
  for (int k = 0; k < 2; ++k)
  {
    Canvas c(16, 16);
    const bool lit = k == 1;
    // In the zoom buttons, the lit frame is also the pressed one.
    ButtonBody(&c, 0.5f, 0.5f, 15.5f, 15.5f, 3.0f, lit, lit);
    const Rgba ink = lit ? kAmberHot : Rgb(176, 179, 186);
    auto glyph = [&](float x, float y) {
      const float hBar = Segment(x, y, 4.5f, 8.0f, 11.5f, 8.0f, 2.0f);
      // A minus is a single horizontal bar. A plus adds a vertical bar, and taking the smaller of
      // the two distances joins the two shapes.
      return plus ? std::min(hBar, Segment(x, y, 8.0f, 4.5f, 8.0f, 11.5f, 2.0f)) : hBar;
    };
    if (lit)
    {
      Rgba g = kAmber;
      g.a = 0.45f;
      c.Glow(0, 0, 16, 16, glyph, g, 2.0f);
    }
    c.Fill(0, 0, 16, 16, glyph, [&](float, float) { return ink; });
    strip.Paste(c, 0, k * 16);
  }
  return strip;
}

Canvas WaveButton()
{
  Canvas strip(16, 32);
  for (int k = 0; k < 2; ++k)
  {
    Canvas c(16, 16);
    const bool shown = k == 0;  // frame 1: traces shown
    // The shown frame is lit; the other frame is drawn pressed and unlit.
    ButtonBody(&c, 0.5f, 0.5f, 15.5f, 15.5f, 3.0f, shown, !shown);
    // Distance to a polyline of 20 straight pieces tracing one full sine period from x = 3 to x =
    // 13, swinging 3.5 pixels around y = 8; the smallest distance over all pieces is the distance
    // to the whole curve.
    auto wave = [&](float x, float y) {
      float best = 1e9f;
      float px = 3.0f, py = 8.0f;
      for (int i = 1; i <= 20; ++i)
      {
        const float nx = 3.0f + 10.0f * i / 20.0f;
        // The minus sign makes the first half-period rise upward on screen, since y grows
        // downward.
        const float ny = 8.0f - 3.5f * std::sin((nx - 3.0f) / 10.0f * 2.0f * 3.14159265f);
        best = std::min(best, Segment(x, y, px, py, nx, ny, 1.6f));
        px = nx;
        py = ny;
      }
      return best;
    };
    if (shown)
    {
      Rgba g = kAmber;
      g.a = 0.45f;
      c.Glow(0, 0, 16, 16, wave, g, 2.0f);
    }
    c.Fill(0, 0, 16, 16, wave, [&](float, float) { return shown ? kAmberHot : Rgb(120, 123, 130); });
    strip.Paste(c, 0, k * 16);
  }
  return strip;
}

Canvas Panel()
{
  const int w = 403, h = 330;
  Canvas c(w, h);
  // The plate fill is semi-transparent (alpha 0.78 to 0.86), so whatever lies beneath it shows
  // through faintly.
  auto plate = [&](float x, float y) { return RoundRect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 12.0f); };
  c.Fill(0, 0, w, h, plate, [&](float, float y) { return Vertical(y, 0, h, Rgb(30, 32, 37, 0.78f), Rgb(17, 18, 21, 0.86f)); });
  c.Fill(0, 0, w, h, [&](float x, float y) { return std::fabs(plate(x, y)) - 0.5f; },
         [&](float, float) { return Rgb(92, 97, 108, 0.6f); });
  // A one-pixel highlight sits 1.5 pixels inside the edge and fades out over the top 60 rows.
  c.Fill(0, 0, w, h, [&](float x, float y) { return std::fabs(plate(x, y) + 1.5f) - 0.5f; },
         [&](float, float y) { return Vertical(y, 0, 60, Rgb(170, 175, 186, 0.25f), Rgb(170, 175, 186, 0.0f)); });

  // A dark well under the meter ring, centred on the threshold knob.
  float cx, cy;
  // This is the same centre as the meter ring, expressed in panel coordinates.
  KnobCentre(kThresholdPos, kBigKnobSize, kPanelPos, &cx, &cy);
  // The well spans radii 78 to 101 and reaches 3 degrees past each end of the segment range;
  // subtracting 1 grows it by one more pixel all round, so it encloses the segments' 82 to 97
  // radii.
  c.Fill(0, 0, w, h,
         [&](float x, float y) { return Sector(x, y, cx, cy, 78.0f, 101.0f, kMeterStart - 3.0f, -kMeterStart + 3.0f) - 1.0f; },
         [&](float, float) { return Rgb(4, 5, 6, 0.6f); });

  // Scale of the ring: ticks and dB figures every 5 dB.
  for (int db = 0; db <= 20; ++db)
  {
    // Each tick lies on a segment boundary: tick db sits between segments db-1 and db, so tick 0
    // is at -100 degrees and tick 20 at +100 degrees.
    const float a = kMeterStart + db * kMeterStep;
    float x0, y0, x1, y1;
    const bool major = db % 5 == 0;
    PointAt(cx, cy, 100.0f, a, &x0, &y0);
    // Major ticks, every 5 steps, run 7 pixels outward from radius 100; minor ticks run 3.5
    // pixels.
    PointAt(cx, cy, major ? 107.0f : 103.5f, a, &x1, &y1);
    c.Fill(0, 0, w, h, [&](float x, float y) { return Segment(x, y, x0, y0, x1, y1, major ? 1.4f : 1.0f); },
           [&](float, float) { return major ? kLabel : kLabelDim; });
    if (major)
    {
      float tx, ty;
      PointAt(cx, cy, 116.0f, a, &tx, &ty);
      // The last figure carries the unit and is left-aligned 5 pixels before its anchor, so the
      // longer text extends away from the ring instead of being centred on the anchor.
      c.Text(db == 20 ? "20 dB" : std::to_string(db), 9, true, kLabel, db == 20 ? tx - 5.0f : tx, ty, db == 20 ? Canvas::kLeft : Canvas::kCentre);
    }
  }
  c.Text("GAIN REDUCTION", 7, true, kLabelDim, cx, cy - 70.0f, Canvas::kCentre, 0.8f);
  c.Text("THRESHOLD", 11, true, Rgb(196, 200, 208), cx, 14.0f, Canvas::kCentre, 2.0f);

  // Names of the three knobs on the panel, beside their value texts.
  float x, y;
  KnobCentre(kRatioPos, kKnobSize, kPanelPos, &x, &y);
  c.Text("RATIO", 9, true, kLabel, x - kKnobSize, y - 9.0f, Canvas::kCentre, 1.4f);
  KnobCentre(kReleasePos, kKnobSize, kPanelPos, &x, &y);
  c.Text("RELEASE", 9, true, kLabel, x + kKnobSize, y - 9.0f, Canvas::kCentre, 1.4f);
  KnobCentre(kAttackPos, kKnobSize, kPanelPos, &x, &y);
  // ATTACK is right-aligned and ends 4 pixels left of the knob's left edge, at the height of the
  // knob's centre.
  c.Text("ATTACK", 9, true, kLabel, x - kKnobSize / 2.0f - 4.0f, y, Canvas::kRight, 1.4f);
  return c;
}

Canvas Background()
{
  Canvas c(kWidth, kHeight);
  // Brushed dark metal.
  std::vector<float> row(kHeight);
  // There is one noise value per row, the same across the whole row, which produces horizontal
  // streaks.
  for (int y = 0; y < kHeight; ++y) row[y] = 0.012f * Noise(0, y, 11);
  // A distance of -1 everywhere puts every pixel inside the shape, so the colour function covers
  // the whole image.
  c.Fill(0, 0, kWidth, kHeight, [](float, float) { return -1.0f; }, [&](float x, float y) {
    const Rgba base = Vertical(y, 0, kHeight, Rgb(40, 42, 47), Rgb(22, 23, 27));
    const float grain = row[(int) y] + 0.008f * Noise((int) x, (int) y, 5);
    // Positive grain mixes toward white and negative grain toward black, by its magnitude; the
    // combined grain stays within about 2 percent.
    return Mix(base, grain > 0 ? Rgb(255, 255, 255) : Rgb(0, 0, 0), std::fabs(grain));
  });

  // Name plate.
  c.Text("DRAVOLT", 10, true, kAmber, 452.0f, 16.0f, Canvas::kLeft, 3.0f);
  c.Text("ORVANDEL", 20, true, Rgb(214, 217, 224), 451.0f, 36.0f, Canvas::kLeft, 3.5f);
  c.Text("ZOOM", 8, true, kLabelDim, kZoomInPos.x - 6.0f, kZoomInPos.y + 8.0f, Canvas::kRight, 1.2f);
  c.Text("WAVE", 8, true, kLabelDim, kWaveOffPos.x + 22.0f, kWaveOffPos.y + 8.0f, Canvas::kLeft, 1.2f);

  // Scope screen in a bezel.
  const float bl = kScopeL - 5.0f, bt = kScopeT - 5.0f, br = kScopeR + 5.0f, bb = kScopeB + 5.0f;
  // The bezel's shadow is the same rounded rectangle moved 2 pixels down.
  c.Glow(0, 0, kWidth, kHeight, [&](float x, float y) { return RoundRect(x, y, bl, bt + 2, br, bb + 2, 8.0f); },
         Rgb(0, 0, 0, 0.45f), 4.0f);
  c.Fill(0, 0, kWidth, kHeight, [&](float x, float y) { return RoundRect(x, y, bl, bt, br, bb, 8.0f); },
         [&](float, float y) { return Vertical(y, bt, bb, Rgb(16, 17, 20), Rgb(30, 32, 36)); });
  c.Fill(0, 0, kWidth, kHeight, [&](float x, float y) { return std::fabs(RoundRect(x, y, bl, bt, br, bb, 8.0f)) - 0.5f; },
         [&](float, float y) { return Vertical(y, bt, bb, Rgb(0, 0, 0, 0.8f), Rgb(110, 115, 126, 0.55f)); });
  const float mx = (kScopeL + kScopeR) / 2.0f, my = (kScopeT + kScopeB) / 2.0f;
  c.Fill(kScopeL, kScopeT, kScopeR, kScopeB, [](float, float) { return -1.0f; }, [&](float x, float y) {
    // dx and dy are the offsets from the screen centre as fractions of the screen size, so the mix
    // factor is 0 at the centre and reaches the full dark colour at a normalised radius of about
    // 0.67, just short of the corners at 0.71.
    const float dx = (x - mx) / (kScopeR - kScopeL), dy = (y - my) / (kScopeB - kScopeT);
    return Mix(Rgb(14, 21, 26), Rgb(5, 7, 9), std::min(1.0f, 2.2f * (dx * dx + dy * dy)));
  });
  // Grid: time divisions, and the level lines of the traces' 24 dB scale.
  for (int i = 1; i < 10; ++i)
  {
    // Nine vertical lines sit at tenths of the width, leaving the outer edges to the bezel.
    const float x = kScopeL + (kScopeR - kScopeL) * i / 10.0f;
    c.Fill((int) x - 1, kScopeT, (int) x + 2, kScopeB, [&](float px, float py) {
      return Segment(px, py, x, kScopeT + 1.0f, x, kScopeB - 1.0f, 1.0f);
    }, [](float, float) { return Rgb(60, 84, 96, 0.22f); });
  }
  const int levels[] = { -6, -12, -18 };
  for (int upper = 0; upper < 2; ++upper)
    for (int db : levels)
    {
      // Flooring and adding 0.5 centres the one-pixel line on a pixel row, so it is drawn sharp
      // instead of being split across two rows.
      const float y = std::floor(ScopeY((float) db, upper != 0)) + 0.5f;
      c.Fill(kScopeL, (int) y - 1, kScopeR, (int) y + 2, [&](float px, float py) {
        // Dashed.
        const bool on = ((int) (px - kScopeL) / 4) % 2 == 0;
        return on ? Segment(px, py, kScopeL + 1.0f, y, kScopeR - 1.0f, y, 1.0f) : 1.0f;
      }, [](float, float) { return Rgb(70, 98, 112, 0.3f); });
      // Each figure sits 6 pixels above an upper line or below a lower line, on the side away from
      // the centre.
      c.Text(std::to_string(db), 8, true, Rgb(80, 108, 122), kScopeR - 6.0f, y + (upper ? -6.0f : 6.0f), Canvas::kRight);
    }
  // ScopeY(-24) gives the midpoint for either trace, so this is the centre line both traces share.
  const float centre = std::floor(ScopeY(-24.0f, true)) + 0.5f;
  c.Fill(kScopeL, (int) centre - 1, kScopeR, (int) centre + 2,
         [&](float px, float py) { return Segment(px, py, kScopeL + 1.0f, centre, kScopeR - 1.0f, centre, 1.0f); },
         [](float, float) { return Rgb(80, 112, 128, 0.45f); });
  // 0 dB lies at the top edge for the upper trace and at the bottom edge for the lower trace.
  c.Text("0 dB", 8, true, Rgb(80, 108, 122), kScopeR - 6.0f, kScopeT + 8.0f, Canvas::kRight);
  c.Text("0 dB", 8, true, Rgb(80, 108, 122), kScopeR - 6.0f, kScopeB - 8.0f, Canvas::kRight);
  // Glass sheen along the top of the screen.
  c.Fill(kScopeL, kScopeT, kScopeR, kScopeT + 40, [](float, float) { return -1.0f; },
         [&](float, float y) { return Rgb(200, 230, 255, 0.035f * (1.0f - (y - kScopeT) / 40.0f)); });

  // Control plate.
  const float pl = 10.0f, pt = 364.0f, pr = 790.0f, pb = 590.0f;
  // The control plate's shadow is the plate moved 3 pixels down.
  c.Glow(0, 0, kWidth, kHeight, [&](float x, float y) { return RoundRect(x, y, pl, pt + 3, pr, pb + 3, 9.0f); },
         Rgb(0, 0, 0, 0.5f), 5.0f);
  c.Fill(0, 0, kWidth, kHeight, [&](float x, float y) { return RoundRect(x, y, pl, pt, pr, pb, 9.0f); },
         [&](float x, float y) {
           const Rgba base = Vertical(y, pt, pb, Rgb(50, 52, 58), Rgb(34, 35, 40));
           // Dividing x by 3 makes each noise value span three columns, which stretches the grain
           // sideways.
           const float grain = 0.01f * Noise((int) x / 3, (int) y, 17);
           return Mix(base, grain > 0 ? Rgb(255, 255, 255) : Rgb(0, 0, 0), std::fabs(grain));
         });
  c.Fill(0, 0, kWidth, kHeight, [&](float x, float y) { return std::fabs(RoundRect(x, y, pl, pt, pr, pb, 9.0f)) - 0.5f; },
         [&](float, float) { return Rgb(8, 9, 11, 0.9f); });
  c.Fill(0, 0, kWidth, kHeight, [&](float x, float y) { return std::fabs(RoundRect(x, y, pl, pt, pr, pb, 9.0f) + 1.5f) - 0.5f; },
         [&](float, float y) { return Vertical(y, pt, pt + 30, Rgb(150, 156, 168, 0.45f), Rgb(150, 156, 168, 0.0f)); });
  for (float gx : { 272.0f, 417.0f, 696.0f }) Groove(&c, gx, 380.0f, 574.0f);
  // Each screw sits 12 pixels in from its corner of the control plate.
  Screw(&c, 22.0f, 578.0f);
  Screw(&c, 778.0f, 578.0f);
  Screw(&c, 778.0f, 376.0f);
  Screw(&c, 22.0f, 376.0f);

  // Captions.
  auto caption = [&](const char* text, float x, float y) { c.Text(text, 9, true, kLabel, x, y, Canvas::kCentre, 1.4f); };
  caption("MODEL", kModelPos.x + 120.0f, 392.0f);
  caption("SIDECHAIN", kSidechainPos.x + 60.0f, 392.0f);
  caption("OVERSAMPLING", kOversamplingPos.x + 50.0f, 482.0f);
  caption("MASTER", kBypassPos.x + 30.0f, 482.0f);
  CaptionAbove(&c, "HP", kSidechainHPPos, kKnobSize);
  CaptionAbove(&c, "LP", kSidechainLPPos, kKnobSize);
  caption("SATURATION", kAnalogSatPos.x + 32.0f, 392.0f);
  caption("INPUT", kInputPos.x + 32.0f, 392.0f);
  caption("OUTPUT", kOutputPos.x + 32.0f, 392.0f);
  caption("DRY / WET", kDryWetPos.x + 32.0f, 392.0f);
  c.Text("ANALOG-MODELLED DYNAMICS", 8, true, kLabelDim, 686.0f, 578.0f, Canvas::kRight, 1.2f);
  return c;
}

} // namespace Artwork
