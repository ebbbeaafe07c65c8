#pragma once
// A floating-point RGBA picture (straight alpha) for drawing the editor's
// artwork: shapes given by signed distances, antialiased at their edges,
// composited source-over; text through the LICE fonts; PNG output.
#include <string>
#include <vector>

struct Rgba
{
  float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

// Colour from 8-bit channels and an opacity.
Rgba Rgb(int r, int g, int b, float a = 1.0f);
// Linear mix of two colours, t 0..1.
Rgba Mix(const Rgba& x, const Rgba& y, float t);

class Canvas
{
public:
  enum Align { kLeft, kCentre, kRight };

  Canvas(int w, int h);

  int W() const { return mW; }
  int H() const { return mH; }
  const Rgba& At(int x, int y) const { return mPixels[(size_t) y * mW + x]; }

  // Composites c over pixel (x, y) with a coverage 0..1.
  void Over(int x, int y, Rgba c, float coverage);
  // Lowers the opacity of pixel (x, y) by amount 0..1.
  void Erase(int x, int y, float amount);

  // For every pixel of the box, sd(px, py) at the pixel's centre gives the
  // signed distance to the shape's edge (negative inside); the pixel takes
  // colour(px, py) with the coverage of a one-pixel-wide edge.
  template <class Sd, class Colour>
  void Fill(int x0, int y0, int x1, int y1, Sd sd, Colour colour)
  {
    Clip(&x0, &y0, &x1, &y1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
      {
        const float px = x + 0.5f, py = y + 0.5f;
        const float cov = Coverage(sd(px, py));
        if (cov > 0.0f) Over(x, y, colour(px, py), cov);
      }
  }

  // As Fill, but a soft glow falling off over sigma pixels outside the shape.
  template <class Sd>
  void Glow(int x0, int y0, int x1, int y1, Sd sd, Rgba c, float sigma)
  {
    Clip(&x0, &y0, &x1, &y1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
      {
        const float d = sd(x + 0.5f, y + 0.5f);
        const float k = d <= 0.0f ? 1.0f : Falloff(d / sigma);
        if (k > 0.004f) Over(x, y, c, k);
      }
  }

  // Erases every pixel inside the shape (with antialiased edges).
  template <class Sd>
  void Cut(int x0, int y0, int x1, int y1, Sd sd)
  {
    Clip(&x0, &y0, &x1, &y1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
      {
        const float cov = Coverage(sd(x + 0.5f, y + 0.5f));
        if (cov > 0.0f) Erase(x, y, cov);
      }
  }

  // Draws text in Liberation Sans, its inked extent centred vertically on cy
  // and placed horizontally on x by align. Letter spacing in pixels.
  void Text(const std::string& text, int pixelSize, bool bold, Rgba colour, float x, float cy, Align align,
            float spacing = 0.0f);
  // Width of the text as Text would draw it.
  float TextWidth(const std::string& text, int pixelSize, bool bold, float spacing = 0.0f) const;

  // Composites src over this picture with its top-left corner at (dx, dy).
  void Paste(const Canvas& src, int dx, int dy);

  bool WritePNG(const std::string& path) const;

  static float Coverage(float sd);

private:
  void Clip(int* x0, int* y0, int* x1, int* y1) const;
  static float Falloff(float t);

  int mW, mH;
  std::vector<Rgba> mPixels;
};

// Signed distances (negative inside) and small geometry helpers. Angles are
// in degrees from straight up, clockwise.
namespace Shape
{
float Circle(float px, float py, float cx, float cy, float r);
float Ring(float px, float py, float cx, float cy, float r0, float r1);
// The part of the ring between angles a0 and a1.
float Sector(float px, float py, float cx, float cy, float r0, float r1, float a0, float a1);
float RoundRect(float px, float py, float l, float t, float r, float b, float radius);
// A stroke of width w along the segment (x0, y0) - (x1, y1).
float Segment(float px, float py, float x0, float y0, float x1, float y1, float w);
float AngleOf(float px, float py, float cx, float cy);
void PointAt(float cx, float cy, float r, float angle, float* x, float* y);
// Deterministic noise in [-1, 1] for a pixel and a seed.
float Noise(int x, int y, int seed);
} // namespace Shape
