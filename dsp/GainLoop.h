#pragma once
// The feed-forward models' last pass: a gain per frame from the detector's
// value of that frame, times the make-up, applied to both channels; the
// lowest gain is returned. Written once for a wide type of Width frames'
// values (Load, Min, and the gain law's operations) and its SpreadGains,
// which scales Width frames by their gains.
#include "platform/dspfilters/StereoVector.h"

namespace Dsp {

// Two frames, each by its own gain (left lane, right lane).
inline void SpreadGains(StereoVector g, double* frames)
{
  (StereoVector::Load(frames) * g.BroadcastLeft()).Store(frames);
  (StereoVector::Load(frames + 2) * g.BroadcastRight()).Store(frames + 2);
}

} // namespace Dsp

// law(Wide) -> Wide gives the gains of Width detector values. The last
// frames that do not fill a wide vector are run through law on a padded
// copy.
template <class Wide, int Width, class Law>
double RunGainLoop(double* frames, const double* detector, int nFrames, double makeup, Law law)
{
  const Wide m(makeup);
  Wide lowest(1.0);
  int i = 0;
  for (; i + Width <= nFrames; i += Width) {
    const Wide g = law(Wide::Load(detector + i));
    lowest = Min(lowest, g);
    SpreadGains(g * m, frames + 2 * i);
  }
  if (i < nFrames) {
    // Padded with the last value: the extra lanes repeat a real gain.
    double rest[Width], gains[Width];
    for (int k = 0; k < Width; ++k)
      rest[k] = detector[i + k < nFrames ? i + k : nFrames - 1];
    const Wide g = law(Wide::Load(rest));
    lowest = Min(lowest, g);
    (g * m).Store(gains);
    for (int k = 0; i + k < nFrames; ++k) {
      frames[2 * (i + k)] *= gains[k];
      frames[2 * (i + k) + 1] *= gains[k];
    }
  }
  double low[Width];
  lowest.Store(low);
  double result = low[0];
  for (int k = 1; k < Width; ++k)
    result = low[k] < result ? low[k] : result;
  return result;
}

// The gain laws, for any wide type.

// VCA: the level above the threshold is divided by the ratio.
template <class Wide>
struct VcaGainLaw
{
  Wide threshold, inverseRatio, floor;
  Wide operator()(Wide env) const
  {
    const Wide over = Max(env - threshold, Wide(0.0));
    return Max((over * inverseRatio + threshold) / (threshold + over), floor);
  }
};

// Expander: unity at and above the threshold; towards 1 / R^2 below it.
template <class Wide>
struct ExpanderGainLaw
{
  Wide threshold, ratio, inverseRatio, floor;
  Wide operator()(Wide env) const
  {
    const Wide under = Max(threshold - env, Wide(0.0));
    return Max((under * inverseRatio + env) / (ratio * under + env), floor);
  }
};

// OPTO: 1 - the detector's value (already through tanh).
template <class Wide>
struct OptoGainLaw
{
  Wide floor;
  Wide operator()(Wide drive) const { return Max(Wide(1.0) - drive, floor); }
};
