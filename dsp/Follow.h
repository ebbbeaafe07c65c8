#pragma once
// One step of a one-pole follower with separate coefficients for rising and
// falling input: c = rise when input > state, else fall;
// state := (1 - c) input + c state.
// Both candidates are computed and one is selected without a branch: which
// one applies changes unpredictably on noisy material.
#include "platform/dspfilters/StereoVector.h"

inline double Follow(double state, double input, double rise, double fall)
{
  const double up = (1.0 - rise) * input + rise * state;
  const double down = (1.0 - fall) * input + fall * state;
#if DSP_HAVE_SSE2
  const __m128d mask = _mm_cmpgt_sd(_mm_set_sd(input), _mm_set_sd(state));
  return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(up)), _mm_andnot_pd(mask, _mm_set_sd(down))));
#else
  return input > state ? up : down;
#endif
}
