/*
 * Runs the two-channel biquad cascades, either through a portable template that keeps every
 * section's coefficients and memory in StereoVector locals, or through the AVX2 or AVX-512 forms
 * when they are built in and the processor supports them. The best form is detected once and
 * cached by StereoCascadeIsa, and the ...In entry points lower a requested form to it through
 * Usable. Each kernel loads section memory from StereoSectionState before a block and stores it
 * back afterwards, so consecutive calls continue one filter. Pair calls without a vector form run
 * stream A and then stream B through the portable kernel.
 */
#include "platform/dspfilters/StereoCascadeKernel.h"

#include "platform/dspfilters/StereoVector.h"

#include <cassert>

namespace Dsp {

#if defined(ORV_CASCADE_AVX2)
// StereoCascadeKernelAvx2.cpp, built with -mavx2 -mfma.
void RunStereoCascadeAvx2(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                          double* frames);
void RunStereoCascadePairAvx2(const BiquadCoefficients* stages, int numStages, int nFrames,
                              StereoSectionState* stateA, double* framesA, StereoSectionState* stateB,
                              double* framesB);
void RunStereoCascadePairHeldAvx2(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                  StereoSectionState* stateA, const double* inA, double* outA,
                                  StereoSectionState* stateB, const double* inB, double* outB);
#endif
#if defined(ORV_CASCADE_AVX512)
// StereoCascadeKernelAvx512.cpp, built with AVX-512 enabled.
void RunStereoCascadeAvx512(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                            double* frames);
void RunStereoCascadePairHeldAvx512(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                                    StereoSectionState* stateA, const double* inA, double* outA,
                                    StereoSectionState* stateB, const double* inB, double* outB);
#endif

namespace {

// nFrames frames of in, each held factor times, filtered into out (which
// may be in when factor is 1).
template <int N>
void Run(const BiquadCoefficients* c, StereoSectionState* s, int nFrames, int factor, const double* in, double* out)
{
  // Coefficients are broadcast to both channels, while the memories are loaded per channel, so the
  // frame loop works on locals and touches the state only before and after it.
  StereoVector b0[N], b1[N], b2[N], a1[N], a2[N];
  StereoVector x1[N], x2[N], y1[N], y2[N];
  for (int k = 0; k < N; ++k) {
    b0[k] = StereoVector(c[k].b0);
    b1[k] = StereoVector(c[k].b1);
    b2[k] = StereoVector(c[k].b2);
    a1[k] = StereoVector(c[k].a1);
    a2[k] = StereoVector(c[k].a2);
    x1[k] = StereoVector::Load(s[k].x1);
    x2[k] = StereoVector::Load(s[k].x2);
    y1[k] = StereoVector::Load(s[k].y1);
    y2[k] = StereoVector::Load(s[k].y2);
  }
  for (int i = 0; i < nFrames; ++i) {
    // The held frame is read before any of its copies is written, so with factor 1 and out equal
    // to in each frame is overwritten only after it has been read.
    const StereoVector held = StereoVector::Load(in + 2 * i);
    for (int j = 0; j < factor; ++j) {
      StereoVector x = held;
      for (int k = 0; k < N; ++k) {
        // The feedback term of the previous output last: it is the recursion.
        const StereoVector y = ((b0[k] * x + b1[k] * x1[k]) + (b2[k] * x2[k] - a2[k] * y2[k])) - a1[k] * y1[k];
        x2[k] = x1[k];
        x1[k] = x;
        y2[k] = y1[k];
        y1[k] = y;
        x = y;
      }
      // Repeat j of input frame i lands at output frame i * factor + j; for example, factor 4, i =
      // 2 and j = 1 give frame 9.
      x.Store(out + 2 * (i * factor + j));
    }
  }
  // Storing the memories back lets the next block carry on where this one stopped.
  for (int k = 0; k < N; ++k) {
    x1[k].Store(s[k].x1);
    x2[k].Store(s[k].x2);
    y1[k].Store(s[k].y1);
    y2[k].Store(s[k].y2);
  }
}

void RunHeldPortable(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                     int factor, const double* in, double* out)
{
  // The template makes the section count a compile-time constant for the arrays and loops. Any
  // other count reaches only the assert, so with assertions off no frame is processed.
  switch (numStages) {
    case 1: Run<1>(stages, state, nFrames, factor, in, out); break;
    case 2: Run<2>(stages, state, nFrames, factor, in, out); break;
    case 3: Run<3>(stages, state, nFrames, factor, in, out); break;
    default: assert(!"1 to 3 sections"); break;
  }
}

} // namespace

void RunStereoCascadePortable(const BiquadCoefficients* stages, StereoSectionState* state, int numStages,
                              int nFrames, double* frames)
{
  RunHeldPortable(stages, state, numStages, nFrames, 1, frames, frames);
}

namespace {

// AVX-512 is tested only after AVX2 and FMA pass, so a processor without FMA is given the portable
// form even if it reports AVX-512.
CascadeIsa DetectIsa()
{
#if defined(ORV_CASCADE_AVX2)
  // The compiler's processor check also asks the system whether it saves
  // the wider registers.
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
    return CascadeIsa::Portable;
#if defined(ORV_CASCADE_AVX512)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512vl"))
    return CascadeIsa::Avx512;
#endif
  return CascadeIsa::Avx2;
#else
  return CascadeIsa::Portable;
#endif
}

// The requested form, or the widest below it that runs here.
CascadeIsa Usable(CascadeIsa isa)
{
  const CascadeIsa best = StereoCascadeIsa();
  // The enum is ordered Portable, Avx2, Avx512, so this takes the smaller of the two; for example,
  // requesting Avx512 where only Avx2 is detected gives Avx2.
  return static_cast<int>(isa) < static_cast<int>(best) ? isa : best;
}

} // namespace

CascadeIsa StereoCascadeIsa()
{
  // A function-local static runs detection once, and C++ guarantees its initialisation is
  // thread-safe.
  static const CascadeIsa isa = DetectIsa();
  return isa;
}

bool StereoCascadeUsesAvx2()
{
  // This is also true for Avx512, since both vector forms use fused multiply-adds.
  return StereoCascadeIsa() != CascadeIsa::Portable;
}

void RunStereoCascadeIn(CascadeIsa isa, const BiquadCoefficients* stages, StereoSectionState* state, int numStages,
                        int nFrames, double* frames)
{
  // Cases exist only for the forms compiled in, and DetectIsa never reports a form that was left
  // out, so the default case handles Portable.
  switch (Usable(isa)) {
#if defined(ORV_CASCADE_AVX512)
    case CascadeIsa::Avx512: RunStereoCascadeAvx512(stages, state, numStages, nFrames, frames); return;
#endif
#if defined(ORV_CASCADE_AVX2)
    case CascadeIsa::Avx2: RunStereoCascadeAvx2(stages, state, numStages, nFrames, frames); return;
#endif
    default: RunStereoCascadePortable(stages, state, numStages, nFrames, frames); return;
  }
}

void RunStereoCascade(const BiquadCoefficients* stages, StereoSectionState* state, int numStages, int nFrames,
                      double* frames)
{
  RunStereoCascadeIn(StereoCascadeIsa(), stages, state, numStages, nFrames, frames);
}

void RunStereoCascadePair(const BiquadCoefficients* stages, int numStages, int nFrames, StereoSectionState* stateA,
                          double* framesA, StereoSectionState* stateB, double* framesB)
{
#if defined(ORV_CASCADE_AVX2)
  // There is no AVX-512 pair form, so under Avx512 this uses the AVX2 four-lane kernel.
  if (StereoCascadeUsesAvx2()) {
    RunStereoCascadePairAvx2(stages, numStages, nFrames, stateA, framesA, stateB, framesB);
    return;
  }
#endif
  RunStereoCascadePortable(stages, stateA, numStages, nFrames, framesA);
  RunStereoCascadePortable(stages, stateB, numStages, nFrames, framesB);
}

void RunStereoCascadePairHeldIn(CascadeIsa isa, const BiquadCoefficients* stages, int numStages, int nFrames,
                                int factor, StereoSectionState* stateA, const double* inA, double* outA,
                                StereoSectionState* stateB, const double* inB, double* outB)
{
  // The vector forms are instantiated only for these hold factors.
  assert(factor == 1 || factor == 2 || factor == 4);
  switch (Usable(isa)) {
#if defined(ORV_CASCADE_AVX512)
    case CascadeIsa::Avx512:
      RunStereoCascadePairHeldAvx512(stages, numStages, nFrames, factor, stateA, inA, outA, stateB, inB, outB);
      return;
#endif
#if defined(ORV_CASCADE_AVX2)
    case CascadeIsa::Avx2:
      RunStereoCascadePairHeldAvx2(stages, numStages, nFrames, factor, stateA, inA, outA, stateB, inB, outB);
      return;
#endif
    default:
      // Each stream keeps its own state, so running them one after the other gives the same
      // samples as running them side by side in the portable form.
      RunHeldPortable(stages, stateA, numStages, nFrames, factor, inA, outA);
      RunHeldPortable(stages, stateB, numStages, nFrames, factor, inB, outB);
      return;
  }
}

void RunStereoCascadePairHeld(const BiquadCoefficients* stages, int numStages, int nFrames, int factor,
                              StereoSectionState* stateA, const double* inA, double* outA,
                              StereoSectionState* stateB, const double* inB, double* outB)
{
  RunStereoCascadePairHeldIn(StereoCascadeIsa(), stages, numStages, nFrames, factor, stateA, inA, outA, stateB, inB,
                             outB);
}

} // namespace Dsp
