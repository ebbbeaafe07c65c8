// The AVX2 and FMA forms of the stereo cascade kernels. This file alone is
// compiled with those instructions enabled and is called only on processors
// that have them; its helpers stay local to it.
#include "platform/dspfilters/StereoCascadeKernel.h"

#include <immintrin.h>

namespace Dsp {

void RunStereoCascadeAvx2(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                          double* frames);
void RunStereoCascadePairAvx2(const BiquadCoefficients* stages, int numStages, int nFrames,
                              StereoSectionState* stateA, double* framesA, StereoSectionState* stateB,
                              double* framesB);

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
      const __m128d rest = _mm_fmadd_pd(b0[k], x, _mm_fmadd_pd(b1[k], x1[k], _mm_fmadd_pd(b2[k], x2[k], _mm_mul_pd(na2[k], y2[k]))));
      const __m128d y = _mm_fmadd_pd(na1[k], y1[k], rest);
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

// Two stereo streams side by side in four lanes: A left, A right, B left, B right.
__m256d Join(const double* a, const double* b) { return _mm256_set_m128d(_mm_loadu_pd(b), _mm_loadu_pd(a)); }
void Split(__m256d v, double* a, double* b)
{
  _mm_storeu_pd(a, _mm256_castpd256_pd128(v));
  _mm_storeu_pd(b, _mm256_extractf128_pd(v, 1));
}

template <int N>
void RunFourLanes(const BiquadCoefficients* c, int nFrames, StereoSectionState* sa, double* fa, StereoSectionState* sb,
                  double* fb)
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
    __m256d x = Join(fa + 2 * i, fb + 2 * i);
    for (int k = 0; k < N; ++k) {
      const __m256d rest =
        _mm256_fmadd_pd(b0[k], x, _mm256_fmadd_pd(b1[k], x1[k], _mm256_fmadd_pd(b2[k], x2[k], _mm256_mul_pd(na2[k], y2[k]))));
      const __m256d y = _mm256_fmadd_pd(na1[k], y1[k], rest);
      x2[k] = x1[k];
      x1[k] = x;
      y2[k] = y1[k];
      y1[k] = y;
      x = y;
    }
    Split(x, fa + 2 * i, fb + 2 * i);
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
    case 2: RunTwoLanes<2>(stages, state, nFrames, frames); break;
    default: RunTwoLanes<3>(stages, state, nFrames, frames); break;
  }
}

void RunStereoCascadePairAvx2(const BiquadCoefficients* stages, int numStages, int nFrames,
                              StereoSectionState* stateA, double* framesA, StereoSectionState* stateB,
                              double* framesB)
{
  switch (numStages) {
    case 1: RunFourLanes<1>(stages, nFrames, stateA, framesA, stateB, framesB); break;
    case 2: RunFourLanes<2>(stages, nFrames, stateA, framesA, stateB, framesB); break;
    default: RunFourLanes<3>(stages, nFrames, stateA, framesA, stateB, framesB); break;
  }
}

} // namespace Dsp
