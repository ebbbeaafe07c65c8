#pragma once
// A calibrated RGB colour with alpha, components 0..1.
struct NSColor
{
  double r = 0, g = 0, b = 0, a = 1;
  static NSColor colorWithCalibratedRed(double r, double g, double b, double a) { return NSColor { r, g, b, a }; }
};
