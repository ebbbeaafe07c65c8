#pragma once
#include <complex>

namespace Dsp {

// One second-order section, normalised so that a0 = 1:
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
// A first-order section has b2 = a2 = 0.
struct BiquadCoefficients
{
  double b0 = 1.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;

  // Complex response at a frequency given as a fraction of the sample rate.
  std::complex<double> Response(double normalizedFrequency) const
  {
    const double w = 2.0 * 3.141592653589793 * normalizedFrequency;
    const std::complex<double> z1 = std::polar(1.0, -w); // z^-1
    const std::complex<double> z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
  }
};

} // namespace Dsp
