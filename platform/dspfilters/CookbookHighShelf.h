#pragma once
#include "platform/dspfilters/Cascade.h"
#include "platform/dspfilters/FilterDesign.h"

namespace Dsp {

// Audio-EQ-cookbook high shelf, one biquad, on interleaved frames of Channels samples.
template <int Channels>
class CookbookHighShelf : public Cascade<1, Channels>
{
public:
  // gainDb above the corner (gainDb / 2 at it); shelfSlope in (0, 1]. Keeps the state.
  void setup(double sampleRate, double cornerFrequency, double gainDb, double shelfSlope)
  {
    const BiquadCoefficients c = FilterDesign::HighShelf(sampleRate, cornerFrequency, gainDb, shelfSlope);
    this->setStages(&c, 1);
  }
};

} // namespace Dsp
