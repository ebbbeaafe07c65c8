#pragma once
// The sequential detector loops of the models, written once for any lane
// type (see Follow.h) so they can be built for the portable lanes and for
// the fused multiply-add lanes of AVX2 processors.
#include "dsp/FastTanh.h"
#include "dsp/FetGainTable.h"
#include "dsp/Follow.h"

#include <cmath>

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
// and the envelopes overwrite them. One loop runs a chunk's mean squares
// beside the previous chunk's envelopes, so the two recursions are always
// in flight together. The chunks are short so that a short block, too,
// spends most of its frames in that loop.
constexpr int kDetectorChunk = 16;

template <class Lane, class Wide, int Width, bool EqualRms>
void RunRmsDetectorLoop(const double* sidechain, int nFrames, double* envelopes, double state[2],
                        const double coefficients[4])
{
  const FollowerCoefficients<Lane> rms(coefficients[0], coefficients[1]);
  const FollowerCoefficients<Lane> env(coefficients[2], coefficients[3]);
  const Wide scale(1.41);
  Lane level(state[0]), envelope(state[1]);
  auto levelStep = [&](int i) {
    const Lane sum = Lane::Load(sidechain + 2 * i) + Lane::Load(sidechain + 2 * i + 1);
    const Lane square = Abs(sum * sum);
    level = EqualRms ? MulAdd(rms.rise, level, rms.riseRest * square) : Follow(level, square, rms);
    level.Store(envelopes + i);
  };
  auto envelopeStep = [&](int i) {
    envelope = Follow(envelope, Lane::Load(envelopes + i), env);
    envelope.Store(envelopes + i);
  };
  int previous = 0, previousCount = 0; // the chunk whose envelopes are due
  for (int first = 0; first < nFrames; first += kDetectorChunk) {
    const int m = nFrames - first < kDetectorChunk ? nFrames - first : kDetectorChunk;
    const int both = m < previousCount ? m : previousCount;
    int i = 0;
    for (; i < both; ++i) {
      levelStep(first + i);
      envelopeStep(previous + i);
    }
    for (int j = i; j < m; ++j)
      levelStep(first + j);
    for (int j = i; j < previousCount; ++j)
      envelopeStep(previous + j);
    double* out = envelopes + first;
    for (i = 0; i + Width <= m; i += Width)
      Abs(Sqrt(Wide::Load(out + i)) * scale).Store(out + i);
    for (; i < m; ++i)
      Abs(Sqrt(Lane::Load(out + i)) * Lane(1.41)).Store(out + i);
    previous = first;
    previousCount = m;
  }
  for (int i = 0; i < previousCount; ++i)
    envelopeStep(previous + i);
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
// - g comes from FetGainTable, in u = env depth kStepsPerUnit: the node
//   nearest to the previous frame's u (rounded by adding kRoundMagic, the
//   node in the low bits) is found and its coefficients loaded while the
//   previous gain is still being computed, so the chain holds only
//   r = u - node and the polynomial (Estrin's scheme). The envelope moves
//   less than a step per frame but in a fast attack; where it moved more
//   (|r| > 1), the frame takes its own nearest node. The polynomials hold
//   their accuracy out to |r| = 1.
template <class Lane>
struct FetNode
{
  Lane negative; // -node
  const double* c;
};

template <class Lane>
inline FetNode<Lane> NearestFetNode(Lane u, Lane magic, const double* table)
{
  const Lane rounded = u + magic;
  return FetNode<Lane>{magic - rounded, table + FetGainTable::kCoefficients * LowWord(rounded)};
}

template <class Lane, bool External>
double RunFetLoop(double* frames, const double* sidechain, int nFrames, double state[2], double attack,
                  double release, double depth, double makeup, double floor)
{
  using namespace FastTanhDetail;
  static_assert(FetGainTable::kCoefficients == 8, "the loop evaluates polynomials of degree 7");
  const double* table = FetGainTable::Coefficients();
  const FollowerCoefficients<Lane> coefficients(attack, release);
  const Lane m(makeup), half(0.5), lowestGain(floor), magic(kRoundMagic), zero(0.0);
  const Lane scale(depth * FetGainTable::kStepsPerUnit), end(FetGainTable::kEnd * FetGainTable::kStepsPerUnit);
  Lane env(state[0]), gain(state[1]), lowest(1.0);
  // u within the table whatever env is (NaN takes the end).
  FetNode<Lane> node = NearestFetNode(Max(Min(env * scale, end), zero), magic, table);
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
    Lane r = MulAdd(env, scale, node.negative);
    const Lane u = Max(Min(env * scale, end), zero);
    const FetNode<Lane> nearest = NearestFetNode(u, magic, table);
    if (!(std::fabs(r.Value()) <= 1.0)) {
      node = nearest;
      r = u + node.negative;
    }
    const double* c = node.c;
    const Lane r2 = r * r, r4 = r2 * r2;
    const Lane p01 = MulAdd(Lane::Load(c + 1), r, Lane::Load(c)), p23 = MulAdd(Lane::Load(c + 3), r, Lane::Load(c + 2));
    const Lane p45 = MulAdd(Lane::Load(c + 5), r, Lane::Load(c + 4)), p67 = MulAdd(Lane::Load(c + 7), r, Lane::Load(c + 6));
    gain = Max(MulAdd(r4, MulAdd(p67, r2, p45), MulAdd(p23, r2, p01)), lowestGain);
    lowest = Min(lowest, gain);
    node = nearest;
  }
  state[0] = env.Value();
  state[1] = gain.Value();
  return lowest.Value();
}
