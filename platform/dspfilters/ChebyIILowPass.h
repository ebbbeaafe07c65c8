#pragma once
#include "platform/dspfilters/Cascade.h"
#include "platform/dspfilters/FilterDesign.h"

namespace Dsp {

// Chebyshev type II low-pass up to MaxOrder on interleaved frames of Channels samples.
template <int MaxOrder, int Channels>
class ChebyIILowPass : public Cascade<(MaxOrder + 1) / 2, Channels>
{
public:
  // Unit gain at DC; the stop band starts at cutoffFrequency (same unit as
  // sampleRate) with stopBandDb of attenuation. Keeps the state.
  void setup(int order, double sampleRate, double cutoffFrequency, double stopBandDb)
  {
    assert(order >= 1 && order <= MaxOrder);
    BiquadCoefficients stages[(MaxOrder + 1) / 2];
    const int n = FilterDesign::ChebyshevIILowPass(order, sampleRate, cutoffFrequency, stopBandDb, stages);
    this->setStages(stages, n);
  }
};

} // namespace Dsp
