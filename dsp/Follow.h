#pragma once
// One-pole followers with separate coefficients for rising and falling
// input: c = rise when input > state, else fall;
// state := (1 - c) input + c state.
#include "dsp/ScalarLane.h"

// The coefficients of one follower, with their complements.
struct FollowerCoefficients
{
  FollowerCoefficients(double rise, double fall)
    : rise(rise), riseRest(1.0 - rise), fall(fall), fallRest(1.0 - fall)
  {
  }
  ScalarLane rise, riseRest, fall, fallRest;
};

// Both candidates are computed and one is selected without a branch: which
// one applies changes unpredictably on noisy material.
inline ScalarLane Follow(ScalarLane state, ScalarLane input, const FollowerCoefficients& c)
{
  const ScalarLane up = c.riseRest * input + c.rise * state;
  const ScalarLane down = c.fallRest * input + c.fall * state;
  return SelectGreater(input, state, up, down);
}

inline double Follow(double state, double input, double rise, double fall)
{
  return Follow(ScalarLane(state), ScalarLane(input), FollowerCoefficients(rise, fall)).Value();
}
