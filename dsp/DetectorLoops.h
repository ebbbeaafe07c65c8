#pragma once
// The sequential detector loops of the models, written once for any lane
// type (see Follow.h) so they can be built for the portable lanes and for
// the fused multiply-add lanes of AVX2 processors.
#include "dsp/Follow.h"

// The VCA and expander detector: a mean-square follower of (sL + sR)^2
// feeding an attack/release follower of 1.41 x its square root. state holds
// {mean square, envelope}; coefficients {rms rise, rms fall, attack, release}.
// Writes the envelope of every frame.
template <class Lane>
void RunRmsDetector(const double* sidechain, int nFrames, double* envelopes, double state[2],
                    const double coefficients[4])
{
  const FollowerCoefficients<Lane> rms(coefficients[0], coefficients[1]);
  const FollowerCoefficients<Lane> env(coefficients[2], coefficients[3]);
  const Lane scale(1.41);
  Lane level(state[0]), envelope(state[1]);
  for (int i = 0; i < nFrames; ++i) {
    const Lane sum = Lane::Load(sidechain + 2 * i) + Lane::Load(sidechain + 2 * i + 1);
    level = Follow(level, Abs(sum * sum), rms);
    envelope = Follow(envelope, Abs(Sqrt(level) * scale), env);
    envelope.Store(envelopes + i);
  }
  state[0] = level.Value();
  state[1] = envelope.Value();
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
