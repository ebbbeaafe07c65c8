#pragma once
#include "platform/dspfilters/Cascade.h"
#include "platform/dspfilters/FilterDesign.h"

namespace Dsp {

// Butterworth high-pass up to MaxOrder on interleaved frames of Channels samples.
template <int MaxOrder, int Channels>
class ButterHighPass : public Cascade<(MaxOrder + 1) / 2, Channels>
{
public:
  // -3 dB at cutoffFrequency (same unit as sampleRate). Keeps the state.
  void setup(int order, double sampleRate, double cutoffFrequency)
  {
    assert(order >= 1 && order <= MaxOrder);
    BiquadCoefficients stages[(MaxOrder + 1) / 2];
    const int n = FilterDesign::ButterworthHighPass(order, sampleRate, cutoffFrequency, stages);
    this->setStages(stages, n);
  }
};

} // namespace Dsp
