#include "platform/dspfilters/FilterDesign.h"

#include <cassert>
#include <cmath>
#include <complex>

namespace Dsp {
namespace FilterDesign {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.141592653589793238462643383279502884;

// Bilinear transform s = (z - 1) / (z + 1) of a point of the prewarped s-plane.
Complex Bilinear(Complex s) { return (1.0 + s) / (1.0 - s); }

// Scales a section so that its gain at z = 1 (DC) or z = -1 (Nyquist) is one.
void Normalise(BiquadCoefficients& c, bool atNyquist)
{
  const double sign = atNyquist ? -1.0 : 1.0;
  const double num = c.b0 + sign * c.b1 + c.b2;
  const double den = 1.0 + sign * c.a1 + c.a2;
  const double k = den / num;
  c.b0 *= k;
  c.b1 *= k;
  c.b2 *= k;
}

// Section from one digital pole (a conjugate pair when it has an imaginary
// part) and the matching zero or zero pair.
BiquadCoefficients Section(Complex pole, Complex zero, bool pair)
{
  BiquadCoefficients c;
  if (pair) {
    c.a1 = -2.0 * pole.real();
    c.a2 = std::norm(pole);
    c.b0 = 1.0;
    c.b1 = -2.0 * zero.real();
    c.b2 = std::norm(zero);
  } else {
    c.a1 = -pole.real();
    c.a2 = 0.0;
    c.b0 = 1.0;
    c.b1 = -zero.real();
    c.b2 = 0.0;
  }
  return c;
}

// Normalised Butterworth pole k of N in the left half plane (upper half first).
Complex ButterworthPole(int k, int order)
{
  return std::polar(1.0, kPi * (2.0 * k + order + 1.0) / (2.0 * order));
}

int Butterworth(int order, double sampleRate, double cutoff, bool highPass, BiquadCoefficients* out)
{
  assert(order >= 1 && sampleRate > 0.0 && cutoff > 0.0 && cutoff < 0.5 * sampleRate);
  const double w = std::tan(kPi * cutoff / sampleRate);
  const Complex zero = highPass ? 1.0 : -1.0;
  int n = 0;
  // Poles k and order-1-k are a conjugate pair; the middle one of an odd order is real.
  for (int k = 0; k < order / 2; ++k) {
    const Complex p = ButterworthPole(k, order);
    const Complex s = highPass ? w / p : w * p;
    out[n] = Section(Bilinear(s), zero, true);
    Normalise(out[n], highPass);
    ++n;
  }
  if (order % 2 == 1) {
    // The real pole -1 scales to -w for both the low-pass and (w / p) the high-pass.
    out[n] = Section(Bilinear(Complex(-w, 0.0)), zero, false);
    Normalise(out[n], highPass);
    ++n;
  }
  return n;
}

} // namespace

int ButterworthLowPass(int order, double sampleRate, double cutoff, BiquadCoefficients* out)
{
  return Butterworth(order, sampleRate, cutoff, false, out);
}

int ButterworthHighPass(int order, double sampleRate, double cutoff, BiquadCoefficients* out)
{
  return Butterworth(order, sampleRate, cutoff, true, out);
}

int ChebyshevIILowPass(int order, double sampleRate, double stopBandEdge, double stopBandDb,
                       BiquadCoefficients* out)
{
  assert(order >= 1 && sampleRate > 0.0 && stopBandEdge > 0.0 && stopBandEdge < 0.5 * sampleRate);
  assert(stopBandDb > 0.0);
  const double w = std::tan(kPi * stopBandEdge / sampleRate);
  // |H(jw)|^2 = e^2 T(1/w)^2 / (1 + e^2 T(1/w)^2), which is 10^(-dB/10) at w = 1.
  const double eps = 1.0 / std::sqrt(std::pow(10.0, 0.1 * stopBandDb) - 1.0);
  const double mu = std::asinh(1.0 / eps) / order;
  int n = 0;
  for (int k = 0; k < order / 2; ++k) {
    const double theta = kPi * (2.0 * k + 1.0) / (2.0 * order);
    // Chebyshev type I pole; the type II pole is its reciprocal.
    const Complex p1(-std::sinh(mu) * std::sin(theta), std::cosh(mu) * std::cos(theta));
    const Complex pole = w / p1;
    const Complex zero(0.0, w / std::cos(theta));
    out[n] = Section(Bilinear(pole), Bilinear(zero), true);
    Normalise(out[n], false);
    ++n;
  }
  if (order % 2 == 1) {
    // theta = pi/2: a real pole and a zero at infinity (z = -1).
    const Complex pole(-w / std::sinh(mu), 0.0);
    out[n] = Section(Bilinear(pole), -1.0, false);
    Normalise(out[n], false);
    ++n;
  }
  return n;
}

BiquadCoefficients HighShelf(double sampleRate, double cornerFrequency, double gainDb, double shelfSlope)
{
  assert(sampleRate > 0.0 && cornerFrequency > 0.0 && cornerFrequency < 0.5 * sampleRate);
  assert(shelfSlope > 0.0);
  const double a = std::pow(10.0, gainDb / 40.0);
  const double w0 = 2.0 * kPi * cornerFrequency / sampleRate;
  const double cosw = std::cos(w0);
  const double alpha = std::sin(w0) / 2.0 * std::sqrt((a + 1.0 / a) * (1.0 / shelfSlope - 1.0) + 2.0);
  const double sqa2 = 2.0 * std::sqrt(a) * alpha;

  const double b0 = a * ((a + 1.0) + (a - 1.0) * cosw + sqa2);
  const double b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cosw);
  const double b2 = a * ((a + 1.0) + (a - 1.0) * cosw - sqa2);
  const double a0 = (a + 1.0) - (a - 1.0) * cosw + sqa2;
  const double a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cosw);
  const double a2 = (a + 1.0) - (a - 1.0) * cosw - sqa2;

  BiquadCoefficients c;
  c.b0 = b0 / a0;
  c.b1 = b1 / a0;
  c.b2 = b2 / a0;
  c.a1 = a1 / a0;
  c.a2 = a2 / a0;
  return c;
}

} // namespace FilterDesign
} // namespace Dsp
