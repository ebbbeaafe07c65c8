#pragma once
// The sidechain's high-pass and low-pass run as one two-section cascade: the
// same arithmetic, per frame, as running the high-pass and then the
// low-pass, but with the two recursions in flight together (about half the
// time of two passes). The sections come from the two designed filters.
#include "platform/dspfilters/Cascade.h"

class SidechainFilterPair : public Dsp::Cascade<2, 2>
{
public:
  // Section 0 the high-pass, section 1 the low-pass; the state is kept.
  void SetSections(const Dsp::BiquadCoefficients& highPass, const Dsp::BiquadCoefficients& lowPass)
  {
    const Dsp::BiquadCoefficients sections[2] = { highPass, lowPass };
    setStages(sections, 2);
  }
};
