// The AVX-512 forms of the three-section stereo cascades: the sections of a
// cascade pipelined side by side in the eight lanes of a vector. Every lane
// does the arithmetic of the AVX2 form in the same order, so the samples are
// the same to the bit. This file alone is compiled with AVX-512 enabled and
// is called only on processors (and systems) that support it; its helpers
// stay local to it.
#include "platform/dspfilters/StereoCascadeKernel.h"
#include "platform/dspfilters/StereoCascadeLanes.h"

#include <immintrin.h>

namespace Dsp {

void RunStereoCascadeAvx512(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                            double* frames);
void RunStereoCascadePairHeldAvx512(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                    StereoSectionState* stateA, const double* inA, double* outA,
                                    StereoSectionState* stateB, const double* inB, double* outB);

namespace {

// One section's output on eight lanes, in the order of the two- and
// four-lane forms.
inline __m512d SectionOutput(__m512d b0, __m512d b1, __m512d b2, __m512d na1, __m512d na2, __m512d x, __m512d x1,
                             __m512d x2, __m512d y1, __m512d y2)
{
  const __m512d forward = _mm512_fmadd_pd(b0, x, _mm512_fmadd_pd(b1, x1, _mm512_mul_pd(b2, x2)));
  return _mm512_fmadd_pd(na1, y1, _mm512_fmadd_pd(na2, y2, forward));
}

// One section on the four lanes of two streams.
struct Section4
{
  __m256d b0, b1, b2, na1, na2, x1, x2, y1, y2;

  Section4(const BiquadCoefficients& c, const StereoSectionState& sa, const StereoSectionState& sb)
    : b0(_mm256_set1_pd(c.b0)), b1(_mm256_set1_pd(c.b1)), b2(_mm256_set1_pd(c.b2)), na1(_mm256_set1_pd(-c.a1)),
      na2(_mm256_set1_pd(-c.a2)), x1(Join(sa.x1, sb.x1)), x2(Join(sa.x2, sb.x2)), y1(Join(sa.y1, sb.y1)),
      y2(Join(sa.y2, sb.y2))
  {
  }
  __m256d Step(__m256d x)
  {
    const __m256d y = SectionOutput(b0, b1, b2, na1, na2, x, x1, x2, y1, y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  void Save(StereoSectionState& sa, StereoSectionState& sb) const
  {
    Split(x1, sa.x1, sb.x1);
    Split(x2, sa.x2, sb.x2);
    Split(y1, sa.y1, sb.y1);
    Split(y2, sa.y2, sb.y2);
  }
};

// Eight lanes made of lane groups; the lanes past the groups stay zero.
__m512d Lanes(__m128d s0, __m128d s1, __m128d s2)
{
  const __m256d low = _mm256_set_m128d(s1, s0);
  return _mm512_insertf64x4(_mm512_castpd256_pd512(low), _mm256_set_m128d(_mm_setzero_pd(), s2), 1);
}
__m512d Lanes(__m256d low, __m256d high) { return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1); }
__m128d Lanes01(__m512d v) { return _mm512_castpd512_pd128(v); }
__m128d Lanes23(__m512d v) { return _mm512_extractf64x2_pd(v, 1); }
__m128d Lanes45(__m512d v) { return _mm512_extractf64x2_pd(v, 2); }
__m256d LowHalf(__m512d v) { return _mm512_castpd512_pd256(v); }
__m256d HighHalf(__m512d v) { return _mm512_extractf64x4_pd(v, 1); }

// The coefficients and memory of several sections in one vector of eight lanes.
struct Sections8
{
  __m512d b0, b1, b2, na1, na2, x1, x2, y1, y2;

  __m512d Step(__m512d x)
  {
    const __m512d y = SectionOutput(b0, b1, b2, na1, na2, x, x1, x2, y1, y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Three sections on one stereo stream, pipelined in lanes 0-1 (first
// section, frame t), 2-3 (second, frame t - kLag) and 4-5 (third, frame
// t - 2 kLag); lanes 6-7 have zero coefficients. Every section sees its own
// inputs in order, so the samples are those of the two-lane form.
// nFrames >= 2 kLag.
class StereoPipeline
{
public:
  StereoPipeline(const BiquadCoefficients* c, StereoSectionState* s)
    : mState(s), s0(c[0], s[0]), s1(c[1], s[1]), s2(c[2], s[2])
  {
  }

  void Run(double* frames, int nFrames)
  {
    // Fill: frames 0 .. 2 kLag - 1 through the first section, 0 .. kLag - 1
    // through the second. back[t % kLag] holds the vector of step t.
    __m512d back[kLag];
    __m128d first[2 * kLag];
    for (int i = 0; i < 2 * kLag; ++i)
      first[i] = s0.Step(_mm_loadu_pd(frames + 2 * i));
    for (int i = 0; i < kLag; ++i)
      back[i] = Lanes(first[kLag + i], s1.Step(first[i]), _mm_setzero_pd());

    p.b0 = Lanes(s0.b0, s1.b0, s2.b0);
    p.b1 = Lanes(s0.b1, s1.b1, s2.b1);
    p.b2 = Lanes(s0.b2, s1.b2, s2.b2);
    p.na1 = Lanes(s0.na1, s1.na1, s2.na1);
    p.na2 = Lanes(s0.na2, s1.na2, s2.na2);
    p.x1 = Lanes(s0.x1, s1.x1, s2.x1);
    p.x2 = Lanes(s0.x2, s1.x2, s2.x2);
    p.y1 = Lanes(s0.y1, s1.y1, s2.y1);
    p.y2 = Lanes(s0.y2, s1.y2, s2.y2);

    int t = 2 * kLag;
    for (; t + kLag <= nFrames; t += kLag) {
#pragma GCC unroll 8
      for (int j = 0; j < kLag; ++j)
        Step(frames, t + j, back[j]);
    }
    // The last steps, fewer than kLag.
    const int rest = nFrames - t;
#pragma GCC unroll 8
    for (int j = 0; j < kLag - 1; ++j)
      if (j < rest)
        Step(frames, t + j, back[j]);

    s0.x1 = Lanes01(p.x1), s0.x2 = Lanes01(p.x2), s0.y1 = Lanes01(p.y1), s0.y2 = Lanes01(p.y2);
    s1.x1 = Lanes23(p.x1), s1.x2 = Lanes23(p.x2), s1.y1 = Lanes23(p.y1), s1.y2 = Lanes23(p.y2);
    s2.x1 = Lanes45(p.x1), s2.x2 = Lanes45(p.x2), s2.y1 = Lanes45(p.y1), s2.y2 = Lanes45(p.y2);
    switch (rest) {
      case 0: Drain<0>(frames, nFrames, back); break;
      case 1: Drain<1>(frames, nFrames, back); break;
      case 2: Drain<2>(frames, nFrames, back); break;
      default: Drain<3>(frames, nFrames, back); break;
    }
    s0.Save(mState[0]);
    s1.Save(mState[1]);
    s2.Save(mState[2]);
  }

private:
  static_assert(kLag == 4, "Drain covers kLag - 1 leftover steps");

  // Step t: the new frame into lanes 0-1, the outputs of lanes 0-3 from
  // step t - kLag into lanes 2-5; lanes 4-5 give frame t - 2 kLag.
  void Step(double* frames, int t, __m512d& back)
  {
    // Lanes 6-7 take the new frame too: finite, and their coefficients are zero.
    const __m512i shift = _mm512_set_epi64(1, 0, 11, 10, 9, 8, 1, 0);
    const __m512d in = _mm512_castpd128_pd512(_mm_loadu_pd(frames + 2 * t));
    const __m512d y = p.Step(_mm512_permutex2var_pd(in, shift, back));
    _mm_storeu_pd(frames + 2 * (t - 2 * kLag), Lanes45(y));
    back = y;
  }

  // The step of frame nFrames - kLag + k is back[(Rest + k) % kLag]: its
  // lanes 0-1 hold that frame after the first section and its lanes 2-3
  // frame nFrames - 2 kLag + k after the second.
  template <int Rest>
  void Drain(double* frames, int nFrames, const __m512d* back)
  {
    __m128d second[kLag];
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      second[k] = s1.Step(Lanes01(back[(Rest + k) % kLag]));
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      _mm_storeu_pd(frames + 2 * (nFrames - 2 * kLag + k), s2.Step(Lanes23(back[(Rest + k) % kLag])));
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      _mm_storeu_pd(frames + 2 * (nFrames - kLag + k), s2.Step(second[k]));
  }

  StereoSectionState* mState;
  Section s0, s1, s2;
  Sections8 p;
};

// Three sections on the zero-order hold of two stereo streams: the first
// two sections of all four channels pipelined in eight lanes (lanes 0-3 the
// first section at frame t, lanes 4-7 the second at frame t - kLag), the
// third in four lanes after them. Factor x nFrames >= kLag.
template <int Factor>
class HeldPairPipeline
{
public:
  HeldPairPipeline(const BiquadCoefficients* c, StereoSectionState* sa, StereoSectionState* sb)
    : mA(sa), mB(sb), s0(c[0], sa[0], sb[0]), s1(c[1], sa[1], sb[1]), s2(c[2], sa[2], sb[2])
  {
  }

  void Run(int nFrames, const double* inA, double* outA, const double* inB, double* outB)
  {
    static_assert(kLag % Factor == 0, "whole input frames in kLag steps");
    constexpr int kGroup = kLag / Factor; // input frames per kLag steps

    // Fill: the first kLag steps through the first section. back[t % kLag]
    // holds the first section's output of step t.
    __m256d back[kLag];
    for (int t = 0; t < kLag; ++t)
      back[t] = s0.Step(Join(inA + 2 * (t / Factor), inB + 2 * (t / Factor)));

    p.b0 = Lanes(s0.b0, s1.b0);
    p.b1 = Lanes(s0.b1, s1.b1);
    p.b2 = Lanes(s0.b2, s1.b2);
    p.na1 = Lanes(s0.na1, s1.na1);
    p.na2 = Lanes(s0.na2, s1.na2);
    p.x1 = Lanes(s0.x1, s1.x1);
    p.x2 = Lanes(s0.x2, s1.x2);
    p.y1 = Lanes(s0.y1, s1.y1);
    p.y2 = Lanes(s0.y2, s1.y2);

    int i = kGroup; // the next input frame
    for (; i + kGroup <= nFrames; i += kGroup) {
#pragma GCC unroll 8
      for (int g = 0; g < kGroup; ++g)
        Frame(inA, inB, i + g, outA, outB, back + g * Factor);
    }
    // The last input frames, fewer than a group.
    const int rest = nFrames - i;
#pragma GCC unroll 8
    for (int g = 0; g < kGroup - 1; ++g)
      if (g < rest)
        Frame(inA, inB, i + g, outA, outB, back + g * Factor);

    s0.x1 = LowHalf(p.x1), s0.x2 = LowHalf(p.x2), s0.y1 = LowHalf(p.y1), s0.y2 = LowHalf(p.y2);
    s1.x1 = HighHalf(p.x1), s1.x2 = HighHalf(p.x2), s1.y1 = HighHalf(p.y1), s1.y2 = HighHalf(p.y2);
    const int total = nFrames * Factor;
    switch (rest * Factor) {
      case 0: Drain<0>(total, outA, outB, back); break;
      case 1: Drain<1>(total, outA, outB, back); break;
      case 2: Drain<2>(total, outA, outB, back); break;
      default: Drain<3>(total, outA, outB, back); break;
    }
    s0.Save(mA[0], mB[0]);
    s1.Save(mA[1], mB[1]);
    s2.Save(mA[2], mB[2]);
  }

private:
  static_assert(kLag == 4, "Drain covers kLag - 1 leftover steps");

  // The Factor steps of input frame i. Step t: the held frame into lanes
  // 0-3, the first section's output of step t - kLag into lanes 4-7; the
  // third section takes the second's output (frame t - kLag) at once.
  void Frame(const double* inA, const double* inB, int i, double* outA, double* outB, __m256d* back)
  {
    const __m512d held = _mm512_castpd256_pd512(Join(inA + 2 * i, inB + 2 * i));
#pragma GCC unroll 8
    for (int j = 0; j < Factor; ++j) {
      const __m512d y = p.Step(_mm512_insertf64x4(held, back[j], 1));
      back[j] = LowHalf(y);
      const int frame = i * Factor + j - kLag;
      Split(s2.Step(HighHalf(y)), outA + 2 * frame, outB + 2 * frame);
    }
  }

  // The last kLag steps through the second and third sections; step
  // total - kLag + k is back[(Rest + k) % kLag].
  template <int Rest>
  void Drain(int total, double* outA, double* outB, const __m256d* back)
  {
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k) {
      const int frame = total - kLag + k;
      Split(s2.Step(s1.Step(back[(Rest + k) % kLag])), outA + 2 * frame, outB + 2 * frame);
    }
  }

  StereoSectionState* mA;
  StereoSectionState* mB;
  Section4 s0, s1, s2;
  Sections8 p;
};

// The held pair at factor 4, where every input frame is held four steps:
// the first section in four lanes, the second (frame t) and third (frame
// t - kLag) of all four channels pipelined in eight. In a group of four
// steps the first section's feed-forward sum b0 x + (b1 x1 + b2 x2) repeats
// terms: with p the previous frame, the first step's inner sum is that of
// the previous group's third step, the second step's b2 x2 is that step's
// b2 p, and the fourth step's sum is the third's. Reusing them leaves the
// arithmetic of every sample as it is. nFrames >= 2.
class HeldQuadPipeline
{
public:
  HeldQuadPipeline(const BiquadCoefficients* c, StereoSectionState* sa, StereoSectionState* sb)
    : mA(sa), mB(sb), s0(c[0], sa[0], sb[0]), s1(c[1], sa[1], sb[1]), s2(c[2], sa[2], sb[2])
  {
  }

  void Run(int nFrames, const double* inA, double* outA, const double* inB, double* outB)
  {
    // Fill: the first frame's four steps through the first two sections, in
    // full. back[j] holds the second section's output of step j of the
    // last group.
    const __m256d first = Join(inA, inB);
    __m256d back[kLag];
    for (int j = 0; j < kLag; ++j)
      back[j] = s1.Step(s0.Step(first));
    __m256d b2p = _mm256_mul_pd(s0.b2, first);
    __m256d innerP = _mm256_fmadd_pd(s0.b1, first, b2p);

    p.b0 = Lanes(s1.b0, s2.b0);
    p.b1 = Lanes(s1.b1, s2.b1);
    p.b2 = Lanes(s1.b2, s2.b2);
    p.na1 = Lanes(s1.na1, s2.na1);
    p.na2 = Lanes(s1.na2, s2.na2);
    p.x1 = Lanes(s1.x1, s2.x1);
    p.x2 = Lanes(s1.x2, s2.x2);
    p.y1 = Lanes(s1.y1, s2.y1);
    p.y2 = Lanes(s1.y2, s2.y2);

    __m256d x = first;
    for (int i = 1; i < nFrames; ++i) {
      x = Join(inA + 2 * i, inB + 2 * i);
      const __m256d b2x = _mm256_mul_pd(s0.b2, x);
      const __m256d inner = _mm256_fmadd_pd(s0.b1, x, b2x);
      const __m256d forward[kLag] = {_mm256_fmadd_pd(s0.b0, x, innerP),
                                     _mm256_fmadd_pd(s0.b0, x, _mm256_fmadd_pd(s0.b1, x, b2p)),
                                     _mm256_fmadd_pd(s0.b0, x, inner), _mm256_fmadd_pd(s0.b0, x, inner)};
      b2p = b2x;
      innerP = inner;
#pragma GCC unroll 8
      for (int j = 0; j < kLag; ++j) {
        const __m256d y0 = _mm256_fmadd_pd(s0.na1, s0.y1, _mm256_fmadd_pd(s0.na2, s0.y2, forward[j]));
        s0.y2 = s0.y1;
        s0.y1 = y0;
        const __m512d y = p.Step(Lanes(y0, back[j]));
        back[j] = LowHalf(y);
        const int frame = 4 * i + j - kLag;
        Split(HighHalf(y), outA + 2 * frame, outB + 2 * frame);
      }
    }
    s0.x1 = x;
    s0.x2 = x;
    s1.x1 = LowHalf(p.x1), s1.x2 = LowHalf(p.x2), s1.y1 = LowHalf(p.y1), s1.y2 = LowHalf(p.y2);
    s2.x1 = HighHalf(p.x1), s2.x2 = HighHalf(p.x2), s2.y1 = HighHalf(p.y1), s2.y2 = HighHalf(p.y2);

    // Drain: the last frame's four steps through the third section.
    for (int j = 0; j < kLag; ++j) {
      const int frame = 4 * nFrames - kLag + j;
      Split(s2.Step(back[j]), outA + 2 * frame, outB + 2 * frame);
    }
    s0.Save(mA[0], mB[0]);
    s1.Save(mA[1], mB[1]);
    s2.Save(mA[2], mB[2]);
  }

private:
  static_assert(kLag == 4, "a group of four steps is one held frame");

  StereoSectionState* mA;
  StereoSectionState* mB;
  Section4 s0, s1, s2;
  Sections8 p;
};

} // namespace

// StereoCascadeKernelAvx2.cpp: what the pipelines here do not take (fewer
// sections, or too few frames to fill them).
void RunStereoCascadeAvx2(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                          double* frames);
void RunStereoCascadePairHeldAvx2(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                  StereoSectionState* stateA, const double* inA, double* outA,
                                  StereoSectionState* stateB, const double* inB, double* outB);

void RunStereoCascadeAvx512(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                            double* frames)
{
  if (numStages == 3 && nFrames >= 2 * kLag) {
    StereoPipeline(stages, state).Run(frames, nFrames);
    return;
  }
  RunStereoCascadeAvx2(stages, state, numStages, nFrames, frames);
}

void RunStereoCascadePairHeldAvx512(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                    StereoSectionState* stateA, const double* inA, double* outA,
                                    StereoSectionState* stateB, const double* inB, double* outB)
{
  if (numStages == 3 && nFrames * factor >= kLag) {
    switch (factor) {
      case 1: HeldPairPipeline<1>(stages, stateA, stateB).Run(nFrames, inA, outA, inB, outB); return;
      case 2: HeldPairPipeline<2>(stages, stateA, stateB).Run(nFrames, inA, outA, inB, outB); return;
      case 4:
        if (nFrames >= 2) {
          HeldQuadPipeline(stages, stateA, stateB).Run(nFrames, inA, outA, inB, outB);
          return;
        }
        break;
      default: break;
    }
  }
  RunStereoCascadePairHeldAvx2(stages, numStages, nFrames, factor, stateA, inA, outA, stateB, inB, outB);
}

} // namespace Dsp
