#pragma once
// One-pole followers with separate coefficients for rising and falling
// input: c = rise when input > state, else fall;
// state := (1 - c) input + c state.
//
// Written for any lane type with +, *, MulAdd(a, b, c) = a b + c and
// SelectGreater(a, b, x, y) = a > b ? x : y; ScalarLane is the portable one.
#include "dsp/ScalarLane.h"

// The coefficients of one follower, with their complements.
template <class Lane>
struct FollowerCoefficients
{
  FollowerCoefficients(double rise, double fall)
    : rise(rise), riseRest(1.0 - rise), fall(fall), fallRest(1.0 - fall)
  {
  }
  Lane rise, riseRest, fall, fallRest;
};

// Both candidates are computed and one is selected without a branch: which
// one applies changes unpredictably on noisy material.
template <class Lane>
inline Lane Follow(Lane state, Lane input, const FollowerCoefficients<Lane>& c)
{
  const Lane up = MulAdd(c.rise, state, c.riseRest * input);
  const Lane down = MulAdd(c.fall, state, c.fallRest * input);
  return SelectGreater(input, state, up, down);
}

// Follow on the input a g (a, g >= 0) with the products of a and the
// coefficient complements formed first, so a g enters the new state
// through one multiply-add: for loops in which g arrives last.
template <class Lane>
inline Lane FollowScaled(Lane state, Lane a, Lane g, const FollowerCoefficients<Lane>& c)
{
  const Lane up = MulAdd(c.riseRest * a, g, c.rise * state);
  const Lane down = MulAdd(c.fallRest * a, g, c.fall * state);
  return SelectGreater(a * g, state, up, down);
}
