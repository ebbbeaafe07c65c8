#pragma once
// Filter designs: analog prototypes taken to the z-plane by the bilinear
// transform with the cutoff prewarped, so the analog corner lands exactly on
// the requested digital frequency. Frequencies are in the same unit as the
// sample rate. Each returns the number of sections written to `out`.
#include "platform/dspfilters/BiquadCoefficients.h"

namespace Dsp {
namespace FilterDesign {

// Butterworth low-pass / high-pass of the given order, -3 dB at cutoff.
// out needs (order + 1) / 2 entries.
int ButterworthLowPass(int order, double sampleRate, double cutoff, BiquadCoefficients* out);
int ButterworthHighPass(int order, double sampleRate, double cutoff, BiquadCoefficients* out);

// Chebyshev type II (inverse Chebyshev) low-pass: flat pass band with unit
// gain at DC, equiripple stop band starting at stopBandEdge, where the gain is
// exactly -stopBandDb.
int ChebyshevIILowPass(int order, double sampleRate, double stopBandEdge, double stopBandDb,
                       BiquadCoefficients* out);

// High shelf after the audio-EQ cookbook: unit gain at DC, gainDb at Nyquist,
// gainDb / 2 at the corner frequency; shelfSlope 1 is the steepest monotonic slope.
BiquadCoefficients HighShelf(double sampleRate, double cornerFrequency, double gainDb,
                             double shelfSlope);

} // namespace FilterDesign
} // namespace Dsp
