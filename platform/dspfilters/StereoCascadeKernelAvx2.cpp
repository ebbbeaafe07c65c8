// The AVX2 and FMA forms of the stereo cascade kernels. This file alone is
// compiled with those instructions enabled and is called only on processors
// that have them; its helpers stay local to it.
#include "platform/dspfilters/StereoCascadeKernel.h"
#include "platform/dspfilters/StereoCascadeLanes.h"

#include <immintrin.h>

namespace Dsp {

void RunStereoCascadeAvx2(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                          double* frames);
void RunStereoCascadePairAvx2(const BiquadCoefficients* stages, int numStages, int nFrames,
                              StereoSectionState* stateA, double* framesA, StereoSectionState* stateB,
                              double* framesB);
void RunStereoCascadePairHeldAvx2(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                  StereoSectionState* stateA, const double* inA, double* outA,
                                  StereoSectionState* stateB, const double* inB, double* outB);

namespace {

// One stereo frame (two lanes) through N sections.
template <int N>
void RunTwoLanes(const BiquadCoefficients* c, StereoSectionState* s, int nFrames, double* frames)
{
  __m128d b0[N], b1[N], b2[N], na1[N], na2[N], x1[N], x2[N], y1[N], y2[N];
  for (int k = 0; k < N; ++k) {
    b0[k] = _mm_set1_pd(c[k].b0);
    b1[k] = _mm_set1_pd(c[k].b1);
    b2[k] = _mm_set1_pd(c[k].b2);
    na1[k] = _mm_set1_pd(-c[k].a1);
    na2[k] = _mm_set1_pd(-c[k].a2);
    x1[k] = _mm_loadu_pd(s[k].x1);
    x2[k] = _mm_loadu_pd(s[k].x2);
    y1[k] = _mm_loadu_pd(s[k].y1);
    y2[k] = _mm_loadu_pd(s[k].y2);
  }
  for (int i = 0; i < nFrames; ++i) {
    __m128d x = _mm_loadu_pd(frames + 2 * i);
    for (int k = 0; k < N; ++k) {
      const __m128d y = SectionOutput(b0[k], b1[k], b2[k], na1[k], na2[k], x, x1[k], x2[k], y1[k], y2[k]);
      x2[k] = x1[k];
      x1[k] = x;
      y2[k] = y1[k];
      y1[k] = y;
      x = y;
    }
    _mm_storeu_pd(frames + 2 * i, x);
  }
  for (int k = 0; k < N; ++k) {
    _mm_storeu_pd(s[k].x1, x1[k]);
    _mm_storeu_pd(s[k].x2, x2[k]);
    _mm_storeu_pd(s[k].y1, y1[k]);
    _mm_storeu_pd(s[k].y2, y2[k]);
  }
}

// The first two sections of a pipelined cascade side by side in four lanes:
// the first section's frame t in the low lanes, the second's frame t - kLag
// in the high ones. Pipeline supplies Step (one step of the whole cascade)
// and Drain<Rest> (its last frames after Rest leftover steps).
template <class Pipeline>
class PairedSections
{
protected:
  PairedSections(const BiquadCoefficients* c, StereoSectionState* s) : mState(s), s0(c[0], s[0]), s1(c[1], s[1]) {}

  // The two sections' coefficients and memories into the four lanes.
  void PackSections()
  {
    b0 = Pack(s0.b0, s1.b0), b1 = Pack(s0.b1, s1.b1), b2 = Pack(s0.b2, s1.b2);
    na1 = Pack(s0.na1, s1.na1), na2 = Pack(s0.na2, s1.na2);
    x1 = Pack(s0.x1, s1.x1), x2 = Pack(s0.x2, s1.x2), y1 = Pack(s0.y1, s1.y1), y2 = Pack(s0.y2, s1.y2);
  }

  // Both sections on one four-lane input.
  __m256d StepPair(__m256d x)
  {
    const __m256d y = SectionOutput(b0, b1, b2, na1, na2, x, x1, x2, y1, y2);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

  // Steps t .. nFrames - 1, kLag at a time, then the memories back into the
  // two sections and the pipeline's drain. back[t % kLag] holds step t.
  void RunFrom(int t, double* frames, int nFrames, __m256d* back)
  {
    Pipeline& p = static_cast<Pipeline&>(*this);
    for (; t + kLag <= nFrames; t += kLag) {
#pragma GCC unroll 8
      for (int j = 0; j < kLag; ++j)
        p.Step(frames, t + j, back[j]);
    }
    // The last steps, fewer than kLag.
    const int rest = nFrames - t;
#pragma GCC unroll 8
    for (int j = 0; j < kLag - 1; ++j)
      if (j < rest)
        p.Step(frames, t + j, back[j]);

    s0.x1 = Low(x1), s0.x2 = Low(x2), s0.y1 = Low(y1), s0.y2 = Low(y2);
    s1.x1 = High(x1), s1.x2 = High(x2), s1.y1 = High(y1), s1.y2 = High(y2);
    static_assert(kLag == 4, "the drain covers kLag - 1 leftover steps");
    switch (rest) {
      case 0: p.template Drain<0>(frames, nFrames, back); break;
      case 1: p.template Drain<1>(frames, nFrames, back); break;
      case 2: p.template Drain<2>(frames, nFrames, back); break;
      default: p.template Drain<3>(frames, nFrames, back); break;
    }
    s0.Save(mState[0]);
    s1.Save(mState[1]);
  }

  StereoSectionState* mState;
  Section s0, s1;
  __m256d b0, b1, b2, na1, na2, x1, x2, y1, y2;
};

// Three sections on two lanes, pipelined: each step runs the first section
// on frame t and the second on frame t - kLag in four lanes, and the third
// on frame t - 2 kLag in two. Every section sees its own inputs in order,
// so the samples are those of RunTwoLanes<3>. nFrames >= 2 kLag.
class ThreeSectionsPipelined : public PairedSections<ThreeSectionsPipelined>
{
public:
  ThreeSectionsPipelined(const BiquadCoefficients* c, StereoSectionState* s) : PairedSections(c, s), s2(c[2], s[2]) {}

  void Run(double* frames, int nFrames)
  {
    // Fill: frames 0 .. 2 kLag - 1 through the first section, 0 .. kLag - 1
    // through the second.
    __m256d back[kLag];
    __m128d first[2 * kLag];
    for (int i = 0; i < 2 * kLag; ++i)
      first[i] = s0.Step(_mm_loadu_pd(frames + 2 * i));
    for (int i = 0; i < kLag; ++i)
      back[i] = Pack(first[kLag + i], s1.Step(first[i]));
    PackSections();
    RunFrom(2 * kLag, frames, nFrames, back);
    s2.Save(mState[2]);
  }

private:
  friend class PairedSections<ThreeSectionsPipelined>;

  // Step t: the new frame and the first section's output of step t - kLag
  // into the four lanes; the third section takes the second's output of
  // that step (frame t - 2 kLag).
  void Step(double* frames, int t, __m256d& back)
  {
    const __m256d x = Pack(_mm_loadu_pd(frames + 2 * t), Low(back));
    const __m128d x3 = High(back);
    const __m256d y = StepPair(x);
    _mm_storeu_pd(frames + 2 * (t - 2 * kLag), s2.Step(x3));
    back = y;
  }

  // The step of frame nFrames - kLag + k is back[(Rest + k) % kLag]: its low
  // lanes hold that frame after the first section, its high lanes frame
  // nFrames - 2 kLag + k after the second.
  template <int Rest>
  void Drain(double* frames, int nFrames, const __m256d* back)
  {
    __m128d second[kLag];
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      second[k] = s1.Step(Low(back[(Rest + k) % kLag]));
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      _mm_storeu_pd(frames + 2 * (nFrames - 2 * kLag + k), s2.Step(High(back[(Rest + k) % kLag])));
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      _mm_storeu_pd(frames + 2 * (nFrames - kLag + k), s2.Step(second[k]));
  }

  Section s2;
};

// Two sections on two lanes, pipelined: each step runs the first section
// on frame t and the second on frame t - kLag, in four lanes. The samples
// are those of RunTwoLanes<2>. nFrames >= 2 kLag.
class TwoSectionsPipelined : public PairedSections<TwoSectionsPipelined>
{
public:
  TwoSectionsPipelined(const BiquadCoefficients* c, StereoSectionState* s) : PairedSections(c, s) {}

  void Run(double* frames, int nFrames)
  {
    // Fill: frames 0 .. kLag - 1 through the first section.
    __m256d back[kLag];
    for (int i = 0; i < kLag; ++i)
      back[i] = Pack(s0.Step(_mm_loadu_pd(frames + 2 * i)), _mm_setzero_pd());
    PackSections();
    RunFrom(kLag, frames, nFrames, back);
  }

private:
  friend class PairedSections<TwoSectionsPipelined>;

  // Step t: the new frame and the first section's output of step t - kLag
  // into the four lanes; the high lanes give frame t - kLag.
  void Step(double* frames, int t, __m256d& back)
  {
    const __m256d x = Pack(_mm_loadu_pd(frames + 2 * t), Low(back));
    back = StepPair(x);
    _mm_storeu_pd(frames + 2 * (t - kLag), High(back));
  }

  // The second section's last kLag frames: the step of frame
  // nFrames - kLag + k is back[(Rest + k) % kLag].
  template <int Rest>
  void Drain(double* frames, int nFrames, const __m256d* back)
  {
#pragma GCC unroll 8
    for (int k = 0; k < kLag; ++k)
      _mm_storeu_pd(frames + 2 * (nFrames - kLag + k), s1.Step(Low(back[(Rest + k) % kLag])));
  }
};

// nFrames frames of inA and inB, each held Factor times, filtered into outA
// and outB (which may be the inputs when Factor is 1).
template <int N, int Factor>
void RunFourLanes(const BiquadCoefficients* c, int nFrames, StereoSectionState* sa, const double* inA, double* outA,
                  StereoSectionState* sb, const double* inB, double* outB)
{
  __m256d b0[N], b1[N], b2[N], na1[N], na2[N], x1[N], x2[N], y1[N], y2[N];
  for (int k = 0; k < N; ++k) {
    b0[k] = _mm256_set1_pd(c[k].b0);
    b1[k] = _mm256_set1_pd(c[k].b1);
    b2[k] = _mm256_set1_pd(c[k].b2);
    na1[k] = _mm256_set1_pd(-c[k].a1);
    na2[k] = _mm256_set1_pd(-c[k].a2);
    x1[k] = Join(sa[k].x1, sb[k].x1);
    x2[k] = Join(sa[k].x2, sb[k].x2);
    y1[k] = Join(sa[k].y1, sb[k].y1);
    y2[k] = Join(sa[k].y2, sb[k].y2);
  }
  for (int i = 0; i < nFrames; ++i) {
    const __m256d held = Join(inA + 2 * i, inB + 2 * i);
    for (int j = 0; j < Factor; ++j) {
      __m256d x = held;
      for (int k = 0; k < N; ++k) {
        const __m256d y = SectionOutput(b0[k], b1[k], b2[k], na1[k], na2[k], x, x1[k], x2[k], y1[k], y2[k]);
        x2[k] = x1[k];
        x1[k] = x;
        y2[k] = y1[k];
        y1[k] = y;
        x = y;
      }
      Split(x, outA + 2 * (i * Factor + j), outB + 2 * (i * Factor + j));
    }
  }
  for (int k = 0; k < N; ++k) {
    Split(x1[k], sa[k].x1, sb[k].x1);
    Split(x2[k], sa[k].x2, sb[k].x2);
    Split(y1[k], sa[k].y1, sb[k].y1);
    Split(y2[k], sa[k].y2, sb[k].y2);
  }
}

} // namespace

void RunStereoCascadeAvx2(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                          double* frames)
{
  switch (numStages) {
    case 1: RunTwoLanes<1>(stages, state, nFrames, frames); break;
    case 2:
      if (nFrames >= 2 * kLag)
        TwoSectionsPipelined(stages, state).Run(frames, nFrames);
      else
        RunTwoLanes<2>(stages, state, nFrames, frames);
      break;
    default:
      if (nFrames >= 2 * kLag)
        ThreeSectionsPipelined(stages, state).Run(frames, nFrames);
      else
        RunTwoLanes<3>(stages, state, nFrames, frames);
      break;
  }
}

void RunStereoCascadePairAvx2(const BiquadCoefficients* stages, int numStages, int nFrames,
                              StereoSectionState* stateA, double* framesA, StereoSectionState* stateB,
                              double* framesB)
{
  switch (numStages) {
    case 1: RunFourLanes<1, 1>(stages, nFrames, stateA, framesA, framesA, stateB, framesB, framesB); break;
    case 2: RunFourLanes<2, 1>(stages, nFrames, stateA, framesA, framesA, stateB, framesB, framesB); break;
    default: RunFourLanes<3, 1>(stages, nFrames, stateA, framesA, framesA, stateB, framesB, framesB); break;
  }
}

namespace {

template <int N>
void RunFourLanesHeld(const BiquadCoefficients* c, int nFrames, int factor, StereoSectionState* sa, const double* inA,
                      double* outA, StereoSectionState* sb, const double* inB, double* outB)
{
  switch (factor) {
    case 1: RunFourLanes<N, 1>(c, nFrames, sa, inA, outA, sb, inB, outB); break;
    case 2: RunFourLanes<N, 2>(c, nFrames, sa, inA, outA, sb, inB, outB); break;
    default: RunFourLanes<N, 4>(c, nFrames, sa, inA, outA, sb, inB, outB); break;
  }
}

} // namespace

void RunStereoCascadePairHeldAvx2(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                  StereoSectionState* stateA, const double* inA, double* outA,
                                  StereoSectionState* stateB, const double* inB, double* outB)
{
  switch (numStages) {
    case 1: RunFourLanesHeld<1>(stages, nFrames, factor, stateA, inA, outA, stateB, inB, outB); break;
    case 2: RunFourLanesHeld<2>(stages, nFrames, factor, stateA, inA, outA, stateB, inB, outB); break;
    default: RunFourLanesHeld<3>(stages, nFrames, factor, stateA, inA, outA, stateB, inB, outB); break;
  }
}

} // namespace Dsp
