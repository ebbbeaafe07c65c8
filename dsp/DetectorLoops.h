#pragma once
// The sequential detector loops of the models, written once for any lane
// type (see Follow.h) so they can be built for the portable lanes and for
// the fused multiply-add lanes of AVX2 processors.
#include "dsp/FastTanh.h"
#include "dsp/Follow.h"

// The VCA and expander detector: a mean-square follower of (sL + sR)^2
// feeding an attack/release follower of 1.41 x its square root. state holds
// {mean square, envelope}; coefficients {rms rise, rms fall, attack, release}.
// Writes the envelope of every frame.
// With equal rise and fall the mean-square follower needs one candidate
// (the same arithmetic as Follow's).
template <class Lane, bool EqualRms>
void RunRmsDetectorLoop(const double* sidechain, int nFrames, double* envelopes, double state[2],
                        const double coefficients[4])
{
  const FollowerCoefficients<Lane> rms(coefficients[0], coefficients[1]);
  const FollowerCoefficients<Lane> env(coefficients[2], coefficients[3]);
  const Lane scale(1.41);
  Lane level(state[0]), envelope(state[1]);
  for (int i = 0; i < nFrames; ++i) {
    const Lane sum = Lane::Load(sidechain + 2 * i) + Lane::Load(sidechain + 2 * i + 1);
    const Lane square = Abs(sum * sum);
    level = EqualRms ? MulAdd(rms.rise, level, rms.riseRest * square) : Follow(level, square, rms);
    envelope = Follow(envelope, Abs(Sqrt(level) * scale), env);
    envelope.Store(envelopes + i);
  }
  state[0] = level.Value();
  state[1] = envelope.Value();
}

template <class Lane>
void RunRmsDetector(const double* sidechain, int nFrames, double* envelopes, double state[2],
                    const double coefficients[4])
{
  if (coefficients[0] == coefficients[1])
    RunRmsDetectorLoop<Lane, true>(sidechain, nFrames, envelopes, state, coefficients);
  else
    RunRmsDetectorLoop<Lane, false>(sidechain, nFrames, envelopes, state, coefficients);
}

// The OPTO detector: fast and slow envelopes of |(sL + sR) / 2|. state holds
// {fast, slow}; coefficients {fast attack, fast release, slow attack, slow
// release}. Writes (0.9 slow + 0.1 fast) x depth for every frame.
template <class Lane>
void RunOptoDetector(const double* sidechain, int nFrames, double* drive, double state[2],
                     const double coefficients[4], double depth)
{
  const FollowerCoefficients<Lane> fastCoefficients(coefficients[0], coefficients[1]);
  const FollowerCoefficients<Lane> slowCoefficients(coefficients[2], coefficients[3]);
  const Lane half(0.5), fastShare(0.1), slowShare(0.9), scale(depth);
  Lane fast(state[0]), slow(state[1]);
  for (int i = 0; i < nFrames; ++i) {
    const Lane v = Abs((Lane::Load(sidechain + 2 * i) + Lane::Load(sidechain + 2 * i + 1)) * half);
    fast = Follow(fast, v, fastCoefficients);
    slow = Follow(slow, v, slowCoefficients);
    (MulAdd(slowShare, slow, fastShare * fast) * scale).Store(drive + i);
  }
  state[0] = fast.Value();
  state[1] = slow.Value();
}

// The FET gain computer, a feedback loop: each frame is scaled by the gain
// of the previous one (times the make-up), the detector follows the scaled
// output (or the external sidechain), and g = 1 - tanh(2 (env depth)^2),
// at least floor. state holds {envelope, gain}; returns the lowest gain.
template <class Lane, bool External>
double RunFetLoop(double* frames, const double* sidechain, int nFrames, double state[2], double attack,
                  double release, double depth, double makeup, double floor)
{
  const FollowerCoefficients<Lane> coefficients(attack, release);
  const Lane scale(depth), m(makeup), half(0.5), one(1.0), two(2.0), lowestGain(floor);
  Lane env(state[0]), gain(state[1]), lowest(1.0);
  for (int i = 0; i < nFrames; ++i) {
    const Lane g = gain * m;
    const Lane left = Lane::Load(frames + 2 * i) * g;
    const Lane right = Lane::Load(frames + 2 * i + 1) * g;
    left.Store(frames + 2 * i);
    right.Store(frames + 2 * i + 1);
    const Lane d = External ? (Lane::Load(sidechain + 2 * i) + Lane::Load(sidechain + 2 * i + 1)) * half : left + right;
    env = Follow(env, Abs(d), coefficients);
    const Lane x = env * scale;
    gain = Max(one - FastTanhLanes(two * (x * x)), lowestGain);
    lowest = Min(lowest, gain);
  }
  state[0] = env.Value();
  state[1] = gain.Value();
  return lowest.Value();
}
