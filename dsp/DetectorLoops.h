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
//
// Each follower is a recursion of its own, and the square roots between
// them are not: chunk by chunk, the mean squares go into the output, the
// square roots are taken Width at a time (Wide: Load, Store, *, Abs, Sqrt),
// and the envelopes overwrite them. The processor overlaps one chunk's
// envelope recursion with the next chunk's mean squares.
constexpr int kDetectorChunk = 64;

template <class Lane, class Wide, int Width, bool EqualRms>
void RunRmsDetectorLoop(const double* sidechain, int nFrames, double* envelopes, double state[2],
                        const double coefficients[4])
{
  const FollowerCoefficients<Lane> rms(coefficients[0], coefficients[1]);
  const FollowerCoefficients<Lane> env(coefficients[2], coefficients[3]);
  const Wide scale(1.41);
  Lane level(state[0]), envelope(state[1]);
  for (int first = 0; first < nFrames; first += kDetectorChunk) {
    const int m = nFrames - first < kDetectorChunk ? nFrames - first : kDetectorChunk;
    const double* s = sidechain + 2 * first;
    double* out = envelopes + first;
    for (int i = 0; i < m; ++i) {
      const Lane sum = Lane::Load(s + 2 * i) + Lane::Load(s + 2 * i + 1);
      const Lane square = Abs(sum * sum);
      level = EqualRms ? MulAdd(rms.rise, level, rms.riseRest * square) : Follow(level, square, rms);
      level.Store(out + i);
    }
    int i = 0;
    for (; i + Width <= m; i += Width)
      Abs(Sqrt(Wide::Load(out + i)) * scale).Store(out + i);
    for (; i < m; ++i)
      Abs(Sqrt(Lane::Load(out + i)) * Lane(1.41)).Store(out + i);
    for (i = 0; i < m; ++i) {
      envelope = Follow(envelope, Lane::Load(out + i), env);
      envelope.Store(out + i);
    }
  }
  state[0] = level.Value();
  state[1] = envelope.Value();
}

template <class Lane, class Wide, int Width>
void RunRmsDetector(const double* sidechain, int nFrames, double* envelopes, double state[2],
                    const double coefficients[4])
{
  if (coefficients[0] == coefficients[1])
    RunRmsDetectorLoop<Lane, Wide, Width, true>(sidechain, nFrames, envelopes, state, coefficients);
  else
    RunRmsDetectorLoop<Lane, Wide, Width, false>(sidechain, nFrames, envelopes, state, coefficients);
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
//
// The loop runs as fast as its chain from one gain to the next, so that
// chain is kept short:
// - the detector input is |xL + xR| m times the gain, the first factor
//   formed off the chain (FollowScaled);
// - with x = env depth (at most sqrt(10), where the gain is far below any
//   floor) and y = 4 x^2, 1 - tanh(y / 2) = 2 / (e^y + 1);
// - e^y = 2^n e^r with n from x directly (it may be off by one next to a
//   half-way point: r then stays within the polynomial's range), and
//   r = y - n ln2 in two parts, r1 = y - n ln2hi for the polynomial and
//   e^(-n ln2lo) = 1 - n ln2lo (to 1e-16) folded into 2^n off the chain.
template <class Lane, bool External>
double RunFetLoop(double* frames, const double* sidechain, int nFrames, double state[2], double attack,
                  double release, double depth, double makeup, double floor)
{
  using namespace FastTanhDetail;
  const FollowerCoefficients<Lane> coefficients(attack, release);
  const Lane m(makeup), half(0.5), one(1.0), two(2.0), lowestGain(floor), magic(kRoundMagic);
  // x, 4 x (exactly) and 4 x log2(e), each from env in one step.
  const double xLimit = 3.1622776601683795;
  const Lane scale(depth), scale4(4.0 * depth), scaleLog(4.0 * kLog2e * depth);
  const Lane limit(xLimit), limit4(4.0 * xLimit), limitLog(4.0 * kLog2e * xLimit);
  const Lane ln2Hi(-kLn2Hi), ln2Lo(-kLn2Lo);
  Lane env(state[0]), gain(state[1]), lowest(1.0);
  for (int i = 0; i < nFrames; ++i) {
    const Lane inL = Lane::Load(frames + 2 * i), inR = Lane::Load(frames + 2 * i + 1);
    const Lane g = gain * m;
    (inL * g).Store(frames + 2 * i);
    (inR * g).Store(frames + 2 * i + 1);
    if (External) {
      const Lane d = (Lane::Load(sidechain + 2 * i) + Lane::Load(sidechain + 2 * i + 1)) * half;
      env = Follow(env, Abs(d), coefficients);
    } else {
      env = FollowScaled(env, Abs(inL + inR) * m, gain, coefficients);
    }
    const Lane x = Min(env * scale, limit), x4 = Min(env * scale4, limit4), xLog = Min(env * scaleLog, limitLog);
    const Lane rounded = MulAdd(x, xLog, magic);
    const Lane n = rounded - magic;
    const Lane r1 = MulAdd(n, ln2Hi, x * x4);
    const Lane p2 = Pow2FromRounded(rounded);
    const Lane scaled = MulAdd(p2, n * ln2Lo, p2); // 2^n e^(-n ln2lo)
    gain = Max(two / MulAdd(scaled * r1, ExpPolynomial(r1), scaled + one), lowestGain);
    lowest = Min(lowest, gain);
  }
  state[0] = env.Value();
  state[1] = gain.Value();
  return lowest.Value();
}
